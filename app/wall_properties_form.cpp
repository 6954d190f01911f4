#include "app/wall_properties_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/wall_hole_form.h"
#include "core/application_core.h"
#include "editors/wall_dialog_values.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "walls/wall.h"

namespace {

// The end of the wall the edits give, or false when a point does not parse.
bool ReadPoint(const QLineEdit* x, const QLineEdit* y, CPlDPoint& point)
{
    bool okX = false;
    bool okY = false;
    point.x = ParseLength(PlText(x->text()), 0.0, &okX);
    point.y = ParseLength(PlText(y->text()), 0.0, &okY);
    return okX && okY;
}

}  // namespace

TFormWallProp::TFormWallProp(TForm1& window) : QDialog(&window), m_window(window)
{
    m_muted = true;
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
    for (QLabel*& unit : m_units)
        unit = new QLabel(QStringLiteral("cm"));
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("From")), row, 0);
    grid->addWidget(EdFromX, row, 1);
    grid->addWidget(EdFromY, row, 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("To")), row, 0);
    grid->addWidget(EdToX, row, 1);
    grid->addWidget(EdToY, row, 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Length:")), row, 0);
    grid->addWidget(EdLength, row, 1);
    grid->addWidget(m_units[3], row, 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Rotation:")), row, 0);
    grid->addWidget(EdRotation, row, 1);
    grid->addWidget(ImgRot, row, 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Alignment:")), row, 0);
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
    } sized[] = {{"Thickness:", EdThick, m_units[0]}, {"Height (From):", EdFromZHeight, m_units[1]},
        {"Height (To):", EdToZHeight, m_units[2]}};
    for (const auto& item : sized) {
        grid->addWidget(new QLabel(QString::fromLatin1(item.text)), row, 0);
        grid->addWidget(item.edit, row, 1);
        grid->addWidget(item.unit, row, 2);
        ++row;
    }
    CbLineStyle = new QComboBox;
    CbFillStyle = new QComboBox;
    for (int i = 0; i < 3; ++i)
        CbLineStyle->addItem(QString::number(i));
    for (int i = 0; i < 8; ++i)
        CbFillStyle->addItem(QString::number(i));
    grid->addWidget(new QLabel(QStringLiteral("Style:")), row, 0);
    grid->addWidget(CbLineStyle, row, 1);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Fill style:")), row, 0);
    grid->addWidget(CbFillStyle, row, 1);
    ++row;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, row, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        CPlWall probe;
        probe.Init();
        if (SaveWall(probe))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QLineEdit* point : {EdFromX, EdFromY, EdToX, EdToY})
        connect(point, &QLineEdit::textChanged, this, [this] { EdFromXChange(); });
    for (QLineEdit* polar : {EdLength, EdRotation})
        connect(polar, &QLineEdit::textChanged, this, [this] { EdRotationChange(); });
    resize(300, 310);
    m_muted = false;
}

void TFormWallProp::LoadWall(const CPlWall& wall, const CPlStringA& unitText)
{
    for (QLabel* unit : m_units)
        unit->setText(QString::fromLatin1(unitText.CStr(), unitText.Length()));
    const bool muted = m_muted;
    m_muted = true;
    EdFromX->setText(QtText(FormatLength(wall.start.x, 4, false)));
    EdFromY->setText(QtText(FormatLength(wall.start.y, 4, false)));
    EdToX->setText(QtText(FormatLength(wall.end.x, 4, false)));
    EdToY->setText(QtText(FormatLength(wall.end.y, 4, false)));
    EdThick->setText(QtText(FormatLength(wall.thickness, 2, false)));
    EdFromZHeight->setText(QtText(FormatLength(wall.startHeight, 0, false)));
    EdToZHeight->setText(QtText(FormatLength(wall.endHeight, 0, false)));
    Radio[wall.alignment == 0 ? 0 : wall.alignment == 1 ? 1 : 2]->setChecked(true);
    CbLineStyle->setCurrentIndex(wall.lineStyle);
    CbFillStyle->setCurrentIndex(wall.fillStyle);
    m_muted = muted;
    EdFromXChange();
}

void TFormWallProp::EdFromXChange()
{
    if (m_muted)
        return;
    CPlDPoint from;
    CPlDPoint to;
    if (!ReadPoint(EdFromX, EdFromY, from) || !ReadPoint(EdToX, EdToY, to))
        return;
    double length = 0.0;
    double rotation = 0.0;
    WallLengthAndRotation(from, to, length, rotation);
    m_muted = true;
    EdLength->setText(QtText(FormatLength(length, 0, false)));
    EdRotation->setText(QtText(FormatDoubleW(rotation)));
    m_muted = false;
}

void TFormWallProp::EdRotationChange()
{
    if (m_muted)
        return;
    CPlDPoint from;
    bool okLength = false;
    bool okRotation = false;
    const double length = ParseLength(PlText(EdLength->text()), 0.0, &okLength);
    const double rotation = StrToDoubleDef(PlText(EdRotation->text()), 0.0, &okRotation);
    if (!ReadPoint(EdFromX, EdFromY, from) || !okLength || !okRotation)
        return;
    CPlDPoint to = WallEndFromLength(from, length, rotation);
    m_window.Core().m_project.RoundPoint(to.x, to.y, kPlRoundPosition);
    m_muted = true;
    EdToX->setText(QtText(FormatLength(to.x, 4, false)));
    EdToY->setText(QtText(FormatLength(to.y, 4, false)));
    m_muted = false;
}

bool TFormWallProp::SaveWall(CPlWall& wall)
{
    SPlWallDialogTexts texts;
    texts.fromX = PlText(EdFromX->text());
    texts.fromY = PlText(EdFromY->text());
    texts.toX = PlText(EdToX->text());
    texts.toY = PlText(EdToY->text());
    texts.thickness = PlText(EdThick->text());
    texts.fromHeight = PlText(EdFromZHeight->text());
    texts.toHeight = PlText(EdToZHeight->text());
    texts.alignment = Radio[1]->isChecked() ? 1 : Radio[2]->isChecked() ? 2 : 0;
    texts.lineStyle = CbLineStyle->currentIndex();
    texts.fillStyle = CbFillStyle->currentIndex();
    if (MakeWallFromDialog(texts, wall))
        return true;
    const CPlLocalize& localize = *CPlLocalize::GetInstance();
    CurrentAppHelper()->ShowMessageBox(
        localize.GetMessageText(36, u"You must enter both wall coordinates and its thickness."),
        localize.GetMessageText(34, u"Error"), kPlMsgIconError | kPlMsgOk, this);
    return false;
}
