#include "app/align_dock.h"

#include <algorithm>

#include "app/align_buttons.h"
#include "app/main_window.h"
#include "dialogs/wrapping_tool_bar.h"
#include "drawing/button_pictures.h"

namespace {

constexpr QSize kDockedButtonSize(20, 20);

CPlWrappingToolBar* NewBar(QWidget* holder, const char* name)
{
    auto* bar = new CPlWrappingToolBar(holder, kDockedButtonSize);
    bar->setObjectName(QString::fromLatin1(name));
    bar->hide();
    return bar;
}

}  // namespace

CPlAlignDock::CPlAlignDock(TForm1& window, QWidget* holder) : QObject(holder), m_window(window)
{
    AlignToolbar1 = NewBar(holder, "AlignToolbar1");
    AlignToolbar2 = NewBar(holder, "AlignToolbar2");
    AlignToolbar3 = NewBar(holder, "AlignToolbar3");
    EPlAlignGroup group = EPlAlignGroup::Align;
    for (const SPlAlignButton& row : AlignButtons()) {
        // The align buttons and Relative to Room above, the others below.
        CPlWrappingToolBar* bar =
            row.group == EPlAlignGroup::Align || row.group == EPlAlignGroup::Respect ? AlignToolbar1 : AlignToolbar2;
        if (row.group != group && !(row.group == EPlAlignGroup::DistributeSnap && group == EPlAlignGroup::Align))
            bar->AddSeparator();
        group = row.group;
        QAction* button = MakeAlignButton(window, bar, row);
        bar->AddAction(button);
        m_buttons.push_back(button);
    }
    BtnAlignToolbarDock = new QAction(LayerImage(EPlLayerImage::Undock), QStringLiteral("Undock"), AlignToolbar3);
    BtnAlignToolbarDock->setObjectName(QStringLiteral("BtnAlignToolbarDock"));
    QObject::connect(BtnAlignToolbarDock, &QAction::triggered, AlignToolbar3,
                     [this] { m_window.BtnAlignToolbarDockClick(); });
    AlignToolbar3->AddAction(BtnAlignToolbarDock);
}

bool CPlAlignDock::IsShown() const
{
    return !AlignToolbar1->isHidden();
}

void CPlAlignDock::SetShown(bool shown)
{
    for (QWidget* bar : {AlignToolbar1, AlignToolbar2, AlignToolbar3})
        bar->setVisible(shown);
    if (shown)
        UpdateButtons();
}

int CPlAlignDock::Height(int width) const
{
    if (!IsShown())
        return 0;
    const int dockWidth = AlignToolbar3->sizeHint().width();
    return std::max(AlignToolbar1->heightForWidth(width - dockWidth), AlignToolbar3->sizeHint().height())
        + AlignToolbar2->heightForWidth(width);
}

void CPlAlignDock::Layout(int width)
{
    const int dockWidth = AlignToolbar3->sizeHint().width();
    const int top = std::max(AlignToolbar1->heightForWidth(width - dockWidth), AlignToolbar3->sizeHint().height());
    AlignToolbar1->setGeometry(0, 0, width - dockWidth, top);
    AlignToolbar3->setGeometry(width - dockWidth, 0, dockWidth, AlignToolbar3->sizeHint().height());
    AlignToolbar2->setGeometry(0, top, width, AlignToolbar2->heightForWidth(width));
}

void CPlAlignDock::UpdateButtons()
{
    CopyAlignButtonStates(m_window, m_buttons);
}

QAction* CPlAlignDock::Button(const QString& name) const
{
    for (QAction* button : m_buttons)
        if (button->objectName() == name)
            return button;
    return nullptr;
}
