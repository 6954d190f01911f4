#include "viewer/engine/ui/notifications.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/ui/controls_2d.h"

TZidariNotifications::TZidariNotifications(TComponent* owner) : TUIControl(owner) { }

void TZidariNotifications::ShowText(const std::string& s)
{
    TZidariStringList strings;
    strings.SetText(s);
    Show(strings);
}

void TZidariNotifications::Show(const TZidariStringList& strings)
{
    if (Log())
        WriteLog("Time message", strings.Text());
    if (ContainerSizeKnown() && GLInitialized()) {
        TZidariStringList broken;
        DefaultUIFont()->BreakLines(strings, broken, std::int32_t(ContainerWidth()) - 2 * HorizontalMargin);
        for (std::int32_t i = 0; i < broken.Count(); ++i)
            AddLine(broken[i]);
    } else {
        for (std::int32_t i = 0; i < strings.Count(); ++i)
            AddLine(strings[i]);
    }
    if (CollectHistory)
        m_history.AddList(strings);
    VisibleChange();
}

void TZidariNotifications::AddLine(const std::string& line)
{
    while (!m_messages.empty() && std::int32_t(m_messages.size()) >= MaxMessages)
        m_messages.pop_front();
    if (MaxMessages > 0)
        m_messages.push_back({line, Now()});
}

void TZidariNotifications::Idle(float secondsPassed, bool& handleInput)
{
    TUIControl::Idle(secondsPassed, handleInput);
    const TMilisecTime now = Now();
    // From the newest: the first expired one goes with everything older.
    for (std::size_t i = m_messages.size(); i-- > 0;)
        if (TimeTickSecondLater(m_messages[i].Time, now, Timeout)) {
            m_messages.erase(m_messages.begin(), m_messages.begin() + std::ptrdiff_t(i) + 1);
            VisibleChange();
            return;
        }
}

bool TZidariNotifications::GetExists()
{
    return TUIControl::GetExists() && !m_messages.empty();
}

void TZidariNotifications::Draw()
{
    TZidariFont* font = DefaultUIFont();
    const std::int32_t n = std::int32_t(m_messages.size());
    const std::int32_t width = std::int32_t(ContainerWidth()), height = std::int32_t(ContainerHeight());
    const std::int32_t rowHeight = font->RowHeight();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string& text = m_messages[std::size_t(i)].Text;
        std::int32_t x = 0, y = 0;
        switch (HorizontalPosition) {
        case hpLeft: x = HorizontalMargin; break;
        case hpMiddle: x = (width - font->TextWidth(text)) / 2; break;
        case hpRight: x = width - font->TextWidth(text) - HorizontalMargin; break;
        }
        switch (VerticalPosition) {
        case vpDown: y = (n - 1 - i) * rowHeight + font->Descend() + VerticalMargin; break;
        case vpUp: y = height - (i + 1) * rowHeight - VerticalMargin; break;
        case vpMiddle: y = (height - rowHeight * n) / 2 + i * rowHeight; break;
        }
        font->Print(x, y, Color, text);
    }
}
