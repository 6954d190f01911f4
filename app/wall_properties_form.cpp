#include "app/wall_properties_form.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "app/wall_hole_form.h"
#include "app/wall_edits.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/length_entry.h"
#include "dialogs/sample_combo.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "editors/wall_dialog_values.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "walls/wall.h"

namespace {

// The item's background, then a drawing context on the rectangle less two pixels on
// every side.
void DrawSample(QPainter& painter, const QRect& rect, bool selected,
                const std::function<void(CPlDC&, const CPlIntRect&)>& draw)
{
    const QPalette palette = QApplication::palette();
    painter.save();
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    {
        CPlDeviceContext device(&painter);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        dc->SetBkMode(kPlBkTransparent);
        const CPlIntRect area{rect.left() + 2, rect.top() + 2, rect.left() + rect.width() - 2,
                              rect.top() + rect.height() - 2};
        draw(*dc, area);
    }
    painter.restore();
}

}  // namespace

void TFormWallProp::CbFillStyleDrawItem(QPainter& painter, int index, const QRect& rect, bool selected)
{
    DrawSample(painter, rect, selected, [&](CPlDC& dc, const CPlIntRect& area) {
        dc.PushPen(kPlPenSolid, 0, SampleColour, 255);
        dc.PushFillBrush(SampleColour, index, 255, kPlNoHatchColor);
        dc.Rectangle(area.left, area.top, area.right, area.bottom);
        dc.PopBrush();
        dc.PopPen();
    });
}

void TFormWallProp::CbLineStyleDrawItem(QPainter& painter, int index, const QRect& rect, bool selected)
{
    DrawSample(painter, rect, selected, [&](CPlDC& dc, const CPlIntRect& area) {
        const int style = index == 1 ? kPlPenDot : index == 2 ? kPlPenDashDot : kPlPenSolid;
        dc.PushPen(style, 2, SampleColour, 255);
        const int y = (area.top + area.bottom) / 2;
        dc.Line(area.left, y, area.right, y);
        dc.PopPen();
    });
}

TFormWallProp::TFormWallProp(TForm1& window) : QDialog(&window), m_window(window)
{
    setObjectName(QStringLiteral("FormWallProp"));
    setWindowTitle(QStringLiteral("Wall Properties"));
    auto edit = [] { return new QLineEdit; };
    EdFromX = edit();
    EdFromY = edit();
    EdToX = edit();
    EdToY = edit();
    EdLength = edit();
    EdRotation = edit();
    EdThick = edit();
    EdFromZHeight = edit();
    EdToZHeight = edit();
    ImgRot = new CPlRotationDial(*EdRotation, this);
    const CPlWallEdits::SEdits edits{EdFromX,    EdFromY, EdToX,         EdToY,       EdLength,
                                     EdRotation, EdThick, EdFromZHeight, EdToZHeight, Radio};
    m_wallEdits = std::make_unique<CPlWallEdits>(edits, window.Core().m_project);
    m_wallEdits->muted = true;
    m_group = MakeWallEditsGroup(edits, ImgRot, Radio);
    GroupBox1 = m_group.box;
    BtnSameHeight = m_group.sameHeight;
    QGridLayout* grid = m_group.grid;
    int row = m_group.nextRow;
    CbLineStyle = new CPlSampleComboBox(
        nullptr,
        [this](QPainter& painter, int index, const QRect& rect, bool selected) {
            CbLineStyleDrawItem(painter, index, rect, selected);
        },
        18);
    CbFillStyle = new CPlSampleComboBox(
        nullptr,
        [this](QPainter& painter, int index, const QRect& rect, bool selected) {
            CbFillStyleDrawItem(painter, index, rect, selected);
        },
        18);
    for (int i = 0; i < 3; ++i)
        CbLineStyle->addItem(QString::number(i));
    for (int i = 0; i < 8; ++i)
        CbFillStyle->addItem(QString::number(i));
    grid->addWidget(m_lbLineStyle = new QLabel(QStringLiteral("Style:")), row, 0);
    grid->addWidget(CbLineStyle, row, 1);
    ++row;
    grid->addWidget(m_lbFillStyle = new QLabel(QStringLiteral("Fill style:")), row, 0);
    grid->addWidget(CbFillStyle, row, 1);
    BtnCalc = WireLengthEdits(this, {EdFromX, EdFromY, EdToX, EdToY, EdLength, EdThick, EdFromZHeight, EdToZHeight});
    MarkNumberFields({EdRotation}, EPlNumberField::Number);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeDialogButtonRow(this, BtnCalc, BtnOK, BtnCancel, BtnHelp));
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        CPlWall probe;
        probe.Init();
        if (AcceptNumberEntries(*this) && SaveWall(probe))
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    connect(BtnSameHeight, &QToolButton::clicked, this, [this] { BtnSameHeightClick(); });
    for (QLineEdit* point : {EdFromX, EdFromY, EdToX, EdToY})
        connect(point, &QLineEdit::textChanged, this, [this] { EdFromXChange(); });
    for (QLineEdit* polar : {EdLength, EdRotation})
        connect(polar, &QLineEdit::textChanged, this, [this] { EdRotationChange(); });
    resize(300, 310);
    m_wallEdits->muted = false;
    LogPrintf("TFormWallProp\n");
}

TFormWallProp::~TFormWallProp() = default;

void TFormWallProp::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (texts.WallPropertiesDlgSection < 0)
        return;
    // Each text keeps what it shows when its section or item is missing.
    SetLocalText(texts, texts.WallPropertiesDlgSection, 1, this);
    LocalizeWallEditsGroup(texts, m_group);
    SetLocalText(texts, texts.ObjectPropertiesDlgSection, 42, m_lbLineStyle);
    SetLocalText(texts, texts.ObjectPropertiesDlgSection, 43, m_lbFillStyle);
    LocalizeWallDialogButtons(texts, BtnOK, BtnCancel, BtnHelp, BtnCalc);
}

void TFormWallProp::LoadWall(const CPlWall& wall, const CPlStringA& unitText)
{
    for (QLabel* unit : m_group.units)
        unit->setText(QString::fromLatin1(unitText.CStr(), unitText.Length()));
    m_wallEdits->Show(wall);
    CbLineStyle->setCurrentIndex(wall.lineStyle);
    CbFillStyle->setCurrentIndex(wall.fillStyle);
    EdFromXChange();
}

void TFormWallProp::EdFromXChange()
{
    m_wallEdits->PointsChanged();
}

void TFormWallProp::EdRotationChange()
{
    m_wallEdits->PolarChanged();
}

void TFormWallProp::BtnSameHeightClick()
{
    EdToZHeight->setText(EdFromZHeight->text());
}

void TFormWallProp::BtnHelpClick()
{
    m_window.RequestHelp(m_window.HelpContextOf(this));
}

void TFormWallProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EdFromX->setFocus();
}

bool TFormWallProp::SaveWall(CPlWall& wall)
{
    SPlWallDialogTexts texts = m_wallEdits->Texts();
    texts.lineStyle = CbLineStyle->currentIndex();
    texts.fillStyle = CbFillStyle->currentIndex();
    if (MakeWallFromDialog(texts, wall))
        return true;
    ShowMissingWallValues(this);
    return false;
}
