#include "app/wall_vertex_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "drawing/qt_text.h"
#include "dialogs/dialog_text.h"
#include "dialogs/length_entry.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "walls/plan_graph.h"

TFormWallVertex::TFormWallVertex(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWallVertex"));
    setWindowTitle(QStringLiteral("Control Point Properties"));
    auto* grid = new QGridLayout(this);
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
    grid->addWidget(LbUnit2, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 2, 0, 1, 5);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (AcceptNumberEntries(*this))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(267, 87);
    WireLengthEdits(this, {EdFromX, EdFromY, EdFromZHeight});
}

void TFormWallVertex::LoadVertex(const CPlPlanVertex& vertex, const CPlStringA& unitText, double height)
{
    EdFromX->setText(QtText(FormatLength(vertex.x, 4, false)));
    EdFromY->setText(QtText(FormatLength(vertex.y, 4, false)));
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
}
