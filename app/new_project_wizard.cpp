#include "app/new_project_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/new_room_form.h"
#include "app/program_icons.h"
#include "dialogs/dialog_text.h"
#include "drawing/qt_text.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"

namespace {

// Lengths formatted and read in the unit chosen in the wizard, whatever unit the live
// project has, for as long as it lives.
class CChosenUnitLengths final : public IPlLengthUnitProvider {
public:
    explicit CChosenUnitLengths(int unit) : m_unit(unit), m_previous(CurrentLengthUnitProvider())
    {
        SetLengthUnitProvider(this);
    }
    ~CChosenUnitLengths() { SetLengthUnitProvider(m_previous); }
    CChosenUnitLengths(const CChosenUnitLengths&) = delete;
    CChosenUnitLengths& operator=(const CChosenUnitLengths&) = delete;

    int GetLengthUnit() override { return m_unit; }
    int GetInchesPrecision() override { return m_previous ? m_previous->GetInchesPrecision() : 3; }

private:
    int m_unit;
    IPlLengthUnitProvider* m_previous;
};

// A typed size, or the default when it is no length or not above zero.
double PositiveLength(const QLineEdit& edit, double def)
{
    bool ok = false;
    const double value = GetEditLength(CPlLineEditText(edit), def, &ok);
    return ok && value > 0.0 ? value : def;
}

int SectionIndex()
{
    return CPlLocalize::GetInstance()->FindSection("NewProjectWizard");
}

}  // namespace

TWizNewProject::TWizNewProject(TFormNewRoom& newRoom, QWidget* parent) : QDialog(parent), m_newRoom(newRoom)
{
    setObjectName("WizNewProject");
    setWindowTitle("New Project Wizard");
    resize(290, 186);

    LbMainCaption = new QLabel("Select type of the project", this);
    QFont bold = LbMainCaption->font();
    bold.setBold(true);
    LbMainCaption->setFont(bold);
    Rd1OneRoom = new QRadioButton("One room", this);
    Rd1OneRoom->setChecked(true);
    Rd1Apartment = new QRadioButton("Apartment (more rooms)", this);
    Lb1UnitText = new QLabel("Unit name:", this);
    Cb1UnitText = new QComboBox(this);
    Lb2ProjectSize = new QLabel("Project size:", this);
    Lb2Width = new QLabel("Width:", this);
    Ed2Width = new QLineEdit(this);
    Lb2Unit1 = new QLabel(this);
    Lb2Height = new QLabel("Height:", this);
    Ed2Height = new QLineEdit(this);
    Lb2Unit2 = new QLabel(this);
    MarkNumberFields({Ed2Width, Ed2Height}, EPlNumberField::Length);
    Chk2OpenWallEdit = new QCheckBox("Open wall editor", this);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    BtnBack = new QPushButton("< Back", this);
    BtnBack->setObjectName(QStringLiteral("BtnBack"));
    connect(BtnBack, &QPushButton::clicked, this, &TWizNewProject::BtnBackClick);
    BtnNext = new QPushButton("Next >", this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    BtnNext->setDefault(true);
    connect(BtnNext, &QPushButton::clicked, this, &TWizNewProject::BtnNextClick);

    auto* page = new QGridLayout;
    page->addWidget(Rd1OneRoom, 0, 0, 1, 3);
    page->addWidget(Rd1Apartment, 1, 0, 1, 3);
    page->addWidget(Lb1UnitText, 2, 0);
    page->addWidget(Cb1UnitText, 2, 1, 1, 2);
    page->addWidget(Lb2ProjectSize, 3, 0, 1, 3);
    page->addWidget(Lb2Width, 4, 0);
    page->addWidget(Ed2Width, 4, 1);
    page->addWidget(Lb2Unit1, 4, 2);
    page->addWidget(Lb2Height, 5, 0);
    page->addWidget(Ed2Height, 5, 1);
    page->addWidget(Lb2Unit2, 5, 2);
    page->addWidget(Chk2OpenWallEdit, 6, 0, 1, 3);
    auto* bevelTop = new QFrame(this);
    bevelTop->setFrameShape(QFrame::HLine);
    auto* bevelBottom = new QFrame(this);
    bevelBottom->setFrameShape(QFrame::HLine);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnBack);
    buttons->addWidget(BtnNext);
    buttons->addWidget(BtnCancel);
    ImgIcon = new QLabel(this);
    ImgIcon->setObjectName(QStringLiteral("ImgIcon"));
    ImgIcon->setFixedSize(32, 32);
    QImage icon = ProgramIconPicture(PlanEditorIcon(), qRound(32 * devicePixelRatioF()));
    icon.setDevicePixelRatio(devicePixelRatioF());
    ImgIcon->setPixmap(QPixmap::fromImage(icon));
    auto* heading = new QHBoxLayout;
    heading->addWidget(ImgIcon);
    heading->addWidget(LbMainCaption, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(bevelTop);
    layout->addLayout(page);
    layout->addWidget(bevelBottom);
    layout->addLayout(buttons);

    LogPrintf("TWizNewProject\n");
}

void TWizNewProject::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = SectionIndex();
    if (section < 0)
        return;
    CPlStringW text;
    const auto found = [&](int sectionIndex, int item) {
        return texts.LookupText(sectionIndex, item, text) && !text.empty();
    };
    if (found(section, 1))
        setWindowTitle(QtText(text));
    if (found(section, 3))
        Rd1OneRoom->setText(QtText(text));
    if (found(section, 4))
        Rd1Apartment->setText(QtText(text));
    if (found(section, 6))
        Lb2ProjectSize->setText(QtText(text));
    if (found(section, 7))
        Chk2OpenWallEdit->setText(QtText(text));
    const int room = texts.FindSection("RoomPropertiesDlg");
    if (found(room, 2))
        Lb2Width->setText(QtText(text));
    if (found(room, 3))
        Lb2Height->setText(QtText(text));
    if (found(room, 10))
        Lb1UnitText->setText(QtText(text));
    if (found(texts.MessagesSection, 88))
        BtnBack->setText(QtText(text));
    if (found(texts.MessagesSection, 2))
        BtnCancel->setText(QtText(text));
    ShowPage(m_page);
}

int TWizNewProject::GetSelectedUnit() const
{
    const int unit = UnitIndexFromLongName(CPlStringA(Cb1UnitText->currentText().toStdString().c_str()));
    return unit >= 0 ? unit : kPlUnitCm;
}

void TWizNewProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_page = 0;
    m_resultKind = 0;
    const CPlStringA& defaultUnit = CPlOptions::GetInstance()->DefaultUnit;
    Cb1UnitText->clear();
    int select = -1;
    for (int unit = 0; unit < kPlUnitCount; ++unit) {
        const bool chosen = defaultUnit == CPlStringA(UnitShortNames[unit]);
        if (unit < 3 || chosen) {
            if (chosen)
                select = Cb1UnitText->count();
            Cb1UnitText->addItem(QString::fromLatin1(UnitLongNames[unit]));
        }
    }
    Cb1UnitText->setCurrentIndex(select >= 0 ? select : 1);
    Ed2Width->clear();
    Ed2Height->clear();
    Chk2OpenWallEdit->setChecked(true);
    ShowPage(0);
}

void TWizNewProject::ShowPage(int page)
{
    m_page = page;
    const bool first = page == 0;
    for (QWidget* control : std::initializer_list<QWidget*>{Rd1OneRoom, Rd1Apartment, Lb1UnitText, Cb1UnitText}) {
        control->setVisible(first);
        control->setEnabled(first);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{Lb2ProjectSize, Lb2Width, Lb2Height, Ed2Width, Ed2Height,
                                                            Lb2Unit1, Lb2Unit2, Chk2OpenWallEdit}) {
        control->setVisible(!first);
        control->setEnabled(!first);
    }
    BtnBack->setEnabled(!first);
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = SectionIndex();
    LbMainCaption->setText(QtText(first ? texts.GetText(section, 2, u"Select type of the project")
                                        : texts.GetText(section, 5, u"New apartment")));
    BtnNext->setText(QtText(first ? texts.GetMessageText(87, u"Next >") : texts.GetMessageText(89, u"Finish")));
    const int unit = GetSelectedUnit();
    Lb2Unit1->setText(QString::fromLatin1(UnitShortNames[unit]));
    Lb2Unit2->setText(QString::fromLatin1(UnitShortNames[unit]));
    if (first)
        return;
    const double scale = UnitDefaultScale(unit);
    const CChosenUnitLengths lengths(unit);
    if (Ed2Width->text().isEmpty())
        Ed2Width->setText(QtText(FormatLength(500.0 / scale, 0, false)));
    if (Ed2Height->text().isEmpty())
        Ed2Height->setText(QtText(FormatLength(300.0 / scale, 0, false)));
}

void TWizNewProject::BtnNextClick()
{
    if (m_page == 1) {
        if (!AcceptNumberEntries(*this))
            return;
        m_resultKind = Chk2OpenWallEdit->isChecked() ? kPlWizardOpenWallEditor : 0;
        accept();
        return;
    }
    if (Rd1Apartment->isChecked()) {
        ShowPage(1);
        return;
    }
    hide();
    m_newRoom.WizardMode = true;
    m_newRoom.UnitIndex = GetSelectedUnit();
    const int result = runDialog ? runDialog(&m_newRoom) : m_newRoom.exec();
    if (result == QDialog::Rejected) {
        reject();
    } else if (result == QDialog::Accepted) {
        m_resultKind = kPlWizardOneRoom;
        accept();
    } else {
        show();
        ShowPage(0);
    }
}

void TWizNewProject::BtnBackClick()
{
    ShowPage(0);
}

void TWizNewProject::ApplyToProject(CPlProject& project)
{
    const int unit = GetSelectedUnit();
    project.UnitIndex = unit;
    project.SetUnit(unit);
    CPlOptions::GetInstance()->DefaultUnit = CPlStringA(UnitShortNames[unit]);
    if (!Rd1Apartment->isChecked())
        return;
    {
        const CChosenUnitLengths lengths(unit);
        project.Width = PositiveLength(*Ed2Width, project.Width);
        project.Height = PositiveLength(*Ed2Height, project.Height);
    }
    CPlFloor& floor = *project.GetCurrentFloor();
    floor.RoomWalls.MakeRectangle(project.Width, project.Height, floor.WallThickness, floor.WallZHeight);
    const double margin = RoundToInt(project.Width * 0.1);
    if (project.SpaceAround[0] < margin)
        for (double& side : project.SpaceAround)
            side = margin;
}
