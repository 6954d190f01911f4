#include "app/wall_hole_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/wall_edits.h"
#include "dialogs/image_control.h"
#include "drawing/qt_text.h"
#include "dialogs/dialog_text.h"
#include "dialogs/length_entry.h"
#include "drawing/draw_helpers.h"
#include "editors/wall_dialog_values.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "walls/hole_in_floor.h"

CPlRotationDial::CPlRotationDial(QLineEdit& edit, QWidget* parent) : QWidget(parent), m_edit(edit)
{
    setFixedSize(30, 30);
    setCursor(Qt::CrossCursor);
    m_image = std::make_unique<CPlQtImageControl>(*this);
    connect(&m_edit, &QLineEdit::textChanged, this, [this] { update(); });
}

CPlRotationDial::~CPlRotationDial() = default;

void CPlRotationDial::PaintDial()
{
    m_image->Resize(width(), height());
    PaintAngleDial(*m_image, StrToDoubleDef(PlText(m_edit.text()), 0.0));
}

QImage CPlRotationDial::Picture()
{
    PaintDial();
    return m_image->Image();
}

void CPlRotationDial::paintEvent(QPaintEvent*)
{
    PaintDial();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image->Image());
}

void CPlRotationDial::mousePressEvent(QMouseEvent* event)
{
    Follow(event);
}

void CPlRotationDial::mouseMoveEvent(QMouseEvent* event)
{
    Follow(event);
}

void CPlRotationDial::Follow(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const int angle =
        DialAngle(at.x() - width() / 2, at.y() - height() / 2, (event->modifiers() & Qt::ShiftModifier) != 0);
    m_edit.setText(QString::number(angle));
}

TFormWallHoleProp::TFormWallHoleProp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWallHoleProp"));
    setWindowTitle(QStringLiteral("Floor Opening Properties"));
    auto* grid = new QGridLayout;
    m_lbWidth = new QLabel(QStringLiteral("Width:"));
    m_lbHeight = new QLabel(QStringLiteral("Length:"));
    m_lbPos = new QLabel(QStringLiteral("Position"));
    m_lbRotation = new QLabel(QStringLiteral("Rotation:"));
    EdWidth = new QLineEdit;
    EdHeight = new QLineEdit;
    EdPosX = new QLineEdit;
    EdPosY = new QLineEdit;
    EdRotation = new QLineEdit;
    EdRotation->setMaxLength(6);
    ImgRot = new CPlRotationDial(*EdRotation, this);
    for (QLabel*& unit : m_units)
        unit = new QLabel(QStringLiteral("cm"));
    grid->addWidget(m_lbWidth, 0, 0);
    grid->addWidget(EdWidth, 0, 1);
    grid->addWidget(m_units[0], 0, 2);
    grid->addWidget(m_lbHeight, 1, 0);
    grid->addWidget(EdHeight, 1, 1);
    grid->addWidget(m_units[1], 1, 2);
    grid->addWidget(m_lbPos, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("x:")), 0, 4);
    grid->addWidget(EdPosX, 0, 5);
    grid->addWidget(m_units[2], 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("y:")), 1, 4);
    grid->addWidget(EdPosY, 1, 5);
    grid->addWidget(m_units[3], 1, 6);
    grid->addWidget(m_lbRotation, 2, 0);
    grid->addWidget(EdRotation, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("\u00B0")), 2, 2);
    grid->addWidget(ImgRot, 2, 3);
    BtnCalc = WireLengthEdits(this, {EdPosX, EdPosY, EdWidth, EdHeight});
    MarkNumberFields({EdRotation}, EPlNumberField::Number);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(MakeOkCancelRow(this, BtnCalc, BtnOK, BtnCancel));
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (!AcceptNumberEntries(*this))
            return;
        // A value that does not read would be lost: the dialog stays open and says why.
        if (QLineEdit* unread = FirstUnreadField()) {
            const CPlLocalize& texts = *CPlLocalize::GetInstance();
            CurrentAppHelper()->ShowMessageBox(
                u"You must enter the position, the width, the length and the rotation of the opening.",
                texts.GetMessageText(34, u"Error"), kPlMsgIconError | kPlMsgOk, this);
            unread->setFocus();
            unread->selectAll();
            return;
        }
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(362, 102);
    LogPrintf("TFormWallHoleProp\n");
}

void TFormWallHoleProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EdPosX->setFocus();
}

void TFormWallHoleProp::LoadHole(const CPlHoleInFloor& hole, const CPlStringA& unitText)
{
    for (QLabel* unit : m_units)
        unit->setText(QString::fromLatin1(unitText.CStr(), unitText.Length()));
    EdPosX->setText(QtText(FormatLength(hole.position.x, 4, false)));
    EdPosY->setText(QtText(FormatLength(hole.position.y, 4, false)));
    EdWidth->setText(QtText(FormatLength(hole.width, 0, false)));
    EdHeight->setText(QtText(FormatLength(hole.depth, 0, false)));
    EdRotation->setText(QtText(FormatDoubleW(hole.angle)));
}

void TFormWallHoleProp::SaveHole(CPlHoleInFloor& hole) const
{
    hole.position.x = ParseLength(PlText(EdPosX->text()), hole.position.x);
    hole.position.y = ParseLength(PlText(EdPosY->text()), hole.position.y);
    hole.width = ParseLength(PlText(EdWidth->text()), hole.width);
    hole.depth = ParseLength(PlText(EdHeight->text()), hole.depth);
    bool ok = false;
    const double angle = StrToDoubleDef(PlText(EdRotation->text()), hole.angle, &ok);
    if (ok)
        hole.angle = angle;
}

QLineEdit* TFormWallHoleProp::FirstUnreadField() const
{
    for (QLineEdit* edit : {EdWidth, EdHeight, EdPosX, EdPosY}) {
        bool parsed = false;
        ParseLength(PlText(edit->text()), 0.0, &parsed);
        if (!parsed)
            return edit;
    }
    bool parsed = false;
    StrToDoubleDef(PlText(EdRotation->text()), 0.0, &parsed);
    return parsed ? nullptr : EdRotation;
}

bool TFormWallHoleProp::IsComplete() const
{
    return FirstUnreadField() == nullptr;
}

void TFormWallHoleProp::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("WallPropertiesDlg");
    if (section < 0)
        return;
    setWindowTitle(QtText(texts.GetText(section, 7, PlText(windowTitle()))));
    const int objects = texts.FindSection("ObjectPropertiesDlg");
    m_lbWidth->setText(QtText(texts.GetText(objects, 5, PlText(m_lbWidth->text()))));
    m_lbHeight->setText(QtText(texts.GetText(objects, 6, PlText(m_lbHeight->text()))));
    m_lbPos->setText(QtText(texts.GetText(objects, 7, PlText(m_lbPos->text()))));
    m_lbRotation->setText(QtText(texts.GetText(objects, 8, PlText(m_lbRotation->text()))));
    LocalizeWallDialogButtons(texts, BtnOK, BtnCancel, nullptr, BtnCalc);
}
