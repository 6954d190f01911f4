// Short text messages over the 3D view: at most MaxMessages lines, each
// gone Timeout milliseconds after it came, optionally all collected in a
// history. Long lines are broken to the container's width.
#pragma once

#include "viewer/engine/base/timing.h"
#include "viewer/engine/ui/fonts.h"
#include "viewer/engine/ui/ui_controls.h"

#include <cstdint>
#include <deque>
#include <string>

enum THorizontalPosition : std::uint8_t { hpLeft, hpMiddle, hpRight };
enum TVerticalPosition : std::uint8_t { vpDown, vpMiddle, vpUp };

class TNotification {
public:
    std::string Text;
    // The tick count when the line came.
    TMilisecTime Time = 0;
};

class TZidariNotifications : public TUIControl {
public:
    explicit TZidariNotifications(TComponent* owner);

    std::int32_t MaxMessages = 4;
    TMilisecTime Timeout = 5000;
    THorizontalPosition HorizontalPosition = hpMiddle;
    TVerticalPosition VerticalPosition = vpDown;
    std::int32_t HorizontalMargin = 10;
    std::int32_t VerticalMargin = 1;
    bool CollectHistory = false;
    TZidariColor Color{1, 1, 0, 1};

    // Oldest first.
    const std::deque<TNotification>& Messages() const { return m_messages; }
    const TZidariStringList& History() const { return m_history; }

    // Split at line breaks, then shown.
    void ShowText(const std::string& s);
    void Show(const TZidariStringList& strings);

    void Idle(float secondsPassed, bool& handleInput) override;
    // Only while there is a message.
    bool GetExists() override;
    void Draw() override;

protected:
    // The millisecond tick count messages are stamped and expired by.
    virtual TMilisecTime Now() { return GetTickCount(); }

private:
    void AddLine(const std::string& line);

    std::deque<TNotification> m_messages;
    TZidariStringList m_history;
};
