#include "app/wall_properties_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "app/wall_hole_form.h"
#include "app/wall_edits.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/length_entry.h"
#include "dialogs/sample_combo.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "editors/wall_dialog_values.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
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

TFormWallProp::TFormWallProp(TForm1& window) : QDialog(&window)
{
    setObjectName(QStringLiteral("FormWallProp"));
    setWindowTitle(QStringLiteral("Wall Properties"));
    auto* grid = new QGridLayout(this);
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
    m_wallEdits =
        std::make_unique<CPlWallEdits>(CPlWallEdits::SEdits{EdFromX, EdFromY, EdToX, EdToY, EdLength, EdRotation,
                                                            EdThick, EdFromZHeight, EdToZHeight, Radio},
                                       window.Core().m_project);
    m_wallEdits->muted = true;
    for (QLabel*& unit : m_units)
        unit = new QLabel(QStringLiteral("cm"));
    int row = 0;
    grid->addWidget(m_lbFrom = new QLabel(QStringLiteral("From")), row, 0);
    grid->addWidget(EdFromX, row, 1);
    grid->addWidget(EdFromY, row, 2);
    ++row;
    grid->addWidget(m_lbTo = new QLabel(QStringLiteral("To")), row, 0);
    grid->addWidget(EdToX, row, 1);
    grid->addWidget(EdToY, row, 2);
    ++row;
    grid->addWidget(m_lbLength = new QLabel(QStringLiteral("Length:")), row, 0);
    grid->addWidget(EdLength, row, 1);
    grid->addWidget(m_units[3], row, 2);
    ++row;
    grid->addWidget(m_lbRotation = new QLabel(QStringLiteral("Rotation:")), row, 0);
    grid->addWidget(EdRotation, row, 1);
    grid->addWidget(ImgRot, row, 2);
    ++row;
    grid->addWidget(m_lbAlign = new QLabel(QStringLiteral("Alignment:")), row, 0);
    for (int i = 0; i < 3; ++i) {
        Radio[i] = new QRadioButton(QString::number(i + 1));
        grid->addWidget(Radio[i], row, 1 + i);
    }
    Radio[0]->setChecked(true);
    ++row;
    const struct {
        const char* text;
        QLineEdit* edit;
        QLabel* unit;
        QLabel*& label;
    } sized[] = {{"Thickness:", EdThick, m_units[0], m_lbThickness},
                 {"Height (From):", EdFromZHeight, m_units[1], m_lbFromZHeight},
                 {"Height (To):", EdToZHeight, m_units[2], m_lbToZHeight}};
    for (const auto& item : sized) {
        grid->addWidget(item.label = new QLabel(QString::fromLatin1(item.text)), row, 0);
        grid->addWidget(item.edit, row, 1);
        grid->addWidget(item.unit, row, 2);
        ++row;
    }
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
    ++row;
    auto* buttons = m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, row, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        CPlWall probe;
        probe.Init();
        if (AcceptNumberEntries(*this) && SaveWall(probe))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QLineEdit* point : {EdFromX, EdFromY, EdToX, EdToY})
        connect(point, &QLineEdit::textChanged, this, [this] { EdFromXChange(); });
    for (QLineEdit* polar : {EdLength, EdRotation})
        connect(polar, &QLineEdit::textChanged, this, [this] { EdRotationChange(); });
    resize(300, 310);
    m_wallEdits->muted = false;
    WireLengthEdits(this, {EdFromX, EdFromY, EdToX, EdToY, EdLength, EdThick, EdFromZHeight, EdToZHeight});
    MarkNumberFields({EdRotation}, EPlNumberField::Number);
}

TFormWallProp::~TFormWallProp() = default;

void TFormWallProp::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (texts.WallPropertiesDlgSection < 0)
        return;
    // Each text keeps what it shows when its section or item is missing.
    const auto set = [&texts](QLabel* label, int section, int item) {
        label->setText(QtText(texts.GetText(section, item, PlText(label->text()))));
    };
    setWindowTitle(QtText(texts.GetText(texts.WallPropertiesDlgSection, 1, PlText(windowTitle()))));
    const int walls = texts.EditWallsDlgSection;
    set(m_lbFrom, walls, 3);
    set(m_lbTo, walls, 4);
    set(m_lbAlign, walls, 5);
    set(m_lbThickness, walls, 6);
    set(m_lbLength, walls, 16);
    m_lbFromZHeight->setText(QtText(WallHeightLabel(texts, walls, 3)));
    m_lbToZHeight->setText(QtText(WallHeightLabel(texts, walls, 4)));
    const int object = texts.ObjectPropertiesDlgSection;
    set(m_lbRotation, object, 8);
    set(m_lbLineStyle, object, 42);
    set(m_lbFillStyle, object, 43);
    for (const auto& [which, item] : {std::pair{QDialogButtonBox::Ok, 1}, std::pair{QDialogButtonBox::Cancel, 2}}) {
        QPushButton* button = m_buttons->button(which);
        button->setText(QtText(texts.GetMessageText(item, PlText(button->text()))));
    }
}

void TFormWallProp::LoadWall(const CPlWall& wall, const CPlStringA& unitText)
{
    for (QLabel* unit : m_units)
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
