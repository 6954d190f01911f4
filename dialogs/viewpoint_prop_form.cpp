#include "dialogs/viewpoint_prop_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "drawing/button_pictures.h"
#include "core/application_core.h"
#include "core/vrml_scene.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"

namespace {

constexpr int kMaxTextLength = 200;

QToolButton* NavigationButton(QWidget* parent, const char* name, const QString& text, EPlButtonPicture picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(ButtonPicture(picture));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TFormViewpointProp::TFormViewpointProp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormViewpointProp"));
    setWindowTitle(QStringLiteral("Viewpoint - Properties"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setFixedSize(360, 145);

    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Viewpoint"), this);
    auto* grid = new QGridLayout(GroupBox1);
    LbCaption = new QLabel(QStringLiteral("Caption:"), GroupBox1);
    EdCaption = new QLineEdit(GroupBox1);
    EdCaption->setMaxLength(kMaxTextLength);
    grid->addWidget(LbCaption, 0, 0);
    grid->addWidget(EdCaption, 0, 1, 1, 5);

    Label6 = new QLabel(QStringLiteral("z:"), GroupBox1);
    EdPosZ = new QLineEdit(GroupBox1);
    LbUnit2 = new QLabel(QStringLiteral("cm"), GroupBox1);
    ChkAutoZ = new QCheckBox(QStringLiteral("Automatic"), GroupBox1);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(EdPosZ, 1, 1);
    grid->addWidget(LbUnit2, 1, 2);
    grid->addWidget(ChkAutoZ, 1, 3, 1, 3);

    BtnNavWalk = NavigationButton(GroupBox1, "BtnNavWalk", QStringLiteral("Walk"), EPlButtonPicture::Walk);
    BtnNavFly = NavigationButton(GroupBox1, "BtnNavFly", QStringLiteral("Fly"), EPlButtonPicture::Fly);
    BtnNavExamine = NavigationButton(GroupBox1, "BtnNavExamine", QStringLiteral("Examine"), EPlButtonPicture::Examine);
    auto* navigation = new QButtonGroup(this);
    navigation->setExclusive(true);
    for (QToolButton* button : {BtnNavWalk, BtnNavFly, BtnNavExamine})
        navigation->addButton(button);
    BtnNavWalk->setChecked(true);
    LbFloor = new QLabel(QStringLiteral("Floor:"), GroupBox1);
    EdFloor = new QLineEdit(GroupBox1);
    EdFloor->setMaxLength(kMaxTextLength);
    grid->addWidget(BtnNavWalk, 2, 0);
    grid->addWidget(BtnNavFly, 2, 1);
    grid->addWidget(BtnNavExamine, 2, 2);
    grid->addWidget(LbFloor, 2, 3);
    grid->addWidget(EdFloor, 2, 4, 1, 2);
    layout->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout();
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    connect(ChkAutoZ, &QCheckBox::clicked, this, [this] { ChkAutoZClick(); });
    MarkNumberFields({EdPosZ}, EPlNumberField::Length);
    MarkNumberFields({EdFloor}, EPlNumberField::Number);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (!AcceptNumberEntries(*this))
            return;
        BtnOKClick();
        done(kPlViewpointPropOk);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(kPlViewpointPropCancel); });
    connect(this, &QDialog::rejected, this, [this] { setResult(kPlViewpointPropCancel); });
    LogPrintf("TFormViewpointProp\n");
}

CPlProject& TFormViewpointProp::TheProject() const
{
    return Project != nullptr ? *Project : CPlAppCore::Instance()->m_project;
}

void TFormViewpointProp::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const QString group = QtText(texts.GetText(texts.Explore3DDlgSection, 14, u"Viewpoint"));
    GroupBox1->setTitle(group);
    LbCaption->setText(QtText(texts.GetText(texts.ObjectPropertiesDlgSection, 4, u"Caption:")));
    ChkAutoZ->setText(QtText(texts.GetText(texts.Explore3DDlgSection, 15, u"Automatic")));
    LbFloor->setText(QtText(texts.GetMessageText(115, u"Floor") + u": "));
    setWindowTitle(group + QStringLiteral(" - ")
                   + QtText(texts.GetText(texts.ObjectPopupMenuSection, 1, u"Properties")));
    BtnOK->setText(QtText(texts.GetMessageText(1, u"OK")));
    BtnCancel->setText(QtText(texts.GetMessageText(2, u"Cancel")));
}

int TFormViewpointProp::ShowModal()
{
    return exec() == kPlViewpointPropOk ? kPlViewpointPropOk : kPlViewpointPropCancel;
}

void TFormViewpointProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    FitToTexts(this);
}

void TFormViewpointProp::FormShow()
{
    const CPlProject& project = TheProject();
    EdCaption->setText(QtText(Viewpoint.Caption));
    EdPosZ->setText(QtText(FormatLength(Viewpoint.Height, 4, false)));
    ChkAutoZ->setChecked(Viewpoint.AutomaticHeight);
    switch (Viewpoint.NavigationType) {
    case 0: BtnNavFly->setChecked(true); break;
    case 1: BtnNavWalk->setChecked(true); break;
    case 2: BtnNavExamine->setChecked(true); break;
    default: break;
    }
    EdFloor->setText(QString::number(Viewpoint.Floor + 1));
    ChkAutoZClick();
    LbUnit2->setText(QString::fromUtf8(project.UnitName.c_str()));
    const bool floors = project.GetFloorCount() > 1;
    LbFloor->setVisible(floors);
    EdFloor->setVisible(floors);
}

void TFormViewpointProp::ChkAutoZClick()
{
    const bool automatic = ChkAutoZ->isChecked();
    EdPosZ->setEnabled(!automatic);
    LbUnit2->setEnabled(!automatic);
    QPalette palette = EdPosZ->palette();
    palette.setColor(QPalette::Base, this->palette().color(automatic ? QPalette::Button : QPalette::Base));
    EdPosZ->setPalette(palette);
}

void TFormViewpointProp::BtnOKClick()
{
    CPlProject& project = TheProject();
    Viewpoint.Caption = PlText(EdCaption->text());
    if (BtnNavWalk->isChecked())
        Viewpoint.NavigationType = 1;
    else if (BtnNavFly->isChecked())
        Viewpoint.NavigationType = 0;
    else if (BtnNavExamine->isChecked())
        Viewpoint.NavigationType = 2;
    Viewpoint.AutomaticHeight = ChkAutoZ->isChecked();
    if (Viewpoint.AutomaticHeight) {
        CPlFloor* floor = project.GetFloor(Viewpoint.Floor);
        Viewpoint.Height = floor != nullptr ? GetObjectTopAt(Viewpoint.Position.x, Viewpoint.Position.y, *floor) : 0.0;
    } else {
        Viewpoint.Height = EditLength(*EdPosZ, Viewpoint.Height);
    }
    // The floor is read only where it is shown: a project with one floor keeps it.
    if (!EdFloor->isHidden()) {
        const int floor = IntegerOrDefault(std::round(EditDouble(*EdFloor, -100.0)), -100) - 1;
        if (floor >= 0 && floor < project.GetFloorCount())
            Viewpoint.Floor = floor;
    }
}
