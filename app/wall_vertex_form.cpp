#include "app/wall_vertex_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/wall_edits.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "dialogs/dialog_text.h"
#include "dialogs/length_entry.h"
#include "drawing/qt_text.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "walls/plan_graph.h"

TFormWallVertex::TFormWallVertex(TForm1& window) : QDialog(&window), m_window(window)
{
    setObjectName(QStringLiteral("FormWallVertex"));
    setWindowTitle(QStringLiteral("Control Point Properties"));
    GroupBox1 = new QGroupBox(QStringLiteral("Control Point"));
    auto* grid = new QGridLayout(GroupBox1);
    m_lbFrom = new QLabel(QStringLiteral("Position"));
    EdFromX = new QLineEdit;
    EdFromY = new QLineEdit;
    m_lbFromZHeight = new QLabel(QStringLiteral("Height:"));
    EdFromZHeight = new QLineEdit;
    LbUnit2 = new QLabel(QStringLiteral("cm"));
    grid->addWidget(m_lbFrom, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("x:")), 0, 1);
    grid->addWidget(EdFromX, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("y:")), 0, 3);
    grid->addWidget(EdFromY, 0, 4);
    grid->addWidget(m_lbFromZHeight, 1, 0);
    grid->addWidget(EdFromZHeight, 1, 2);
    grid->addWidget(LbUnit2, 1, 3, 1, 2);
    BtnCalc = WireLengthEdits(this, {EdFromX, EdFromY, EdFromZHeight});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeOkCancelRow(this, BtnCalc, BtnOK, BtnCancel));
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (AcceptNumberEntries(*this))
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(267, 87);
    LogPrintf("TFormWallVertex\n");
}

void TFormWallVertex::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EdFromX->setFocus();
}

void TFormWallVertex::LoadVertex(const CPlPlanVertex& vertex, const CPlStringA& unitText, double height)
{
    EdFromX->setText(QtText(FormatLength(vertex.x, 4, false)));
    EdFromY->setText(QtText(FormatLength(vertex.y, 4, false)));
    IPlSpecialEditor* polygon = m_window.Core().m_polygonEditor.get();
    const bool withHeight = polygon == nullptr || !polygon->IsActive();
    for (QWidget* shown :
         {static_cast<QWidget*>(EdFromZHeight), static_cast<QWidget*>(m_lbFromZHeight), static_cast<QWidget*>(LbUnit2)})
        shown->setVisible(withHeight);
    if (!withHeight)
        return;
    LbUnit2->setText(QString::fromLatin1(unitText.CStr(), unitText.Length()));
    EdFromZHeight->setText(height < 0 ? QtText(CPlLocalize::GetInstance()->GetMessageText(37, u"differ."))
                                      : QtText(FormatLength(height, 0, false)));
}

void TFormWallVertex::SaveVertex(CPlPlanVertex& vertex, double& height) const
{
    bool ok = false;
    const double x = ParseLength(PlText(EdFromX->text()), vertex.x, &ok);
    vertex.x = ok ? x : vertex.x;
    const double y = ParseLength(PlText(EdFromY->text()), vertex.y, &ok);
    vertex.y = ok ? y : vertex.y;
    const double h = ParseLength(PlText(EdFromZHeight->text()), height, &ok);
    height = ok ? h : height;
}

void TFormWallVertex::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("WallPropertiesDlg");
    if (section < 0)
        return;
    setWindowTitle(QtText(texts.GetText(section, 4, PlText(windowTitle()))));
    m_lbFrom->setText(QtText(texts.GetText(texts.FindSection("ObjectPropertiesDlg"), 7, PlText(m_lbFrom->text()))));
    m_lbFromZHeight->setText(
        QtText(texts.GetText(texts.FindSection("EditWallsDlg"), 13, PlText(m_lbFromZHeight->text()))));
    SetLocalText(texts, section, 5, GroupBox1);
    LocalizeWallDialogButtons(texts, BtnOK, BtnCancel, nullptr, BtnCalc);
}
