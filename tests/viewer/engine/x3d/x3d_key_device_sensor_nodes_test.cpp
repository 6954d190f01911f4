#include "viewer/engine/x3d/nodes/x3d_key_device_sensor_nodes.h"

#include "x3d_event_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace x3d_test;

namespace {

constexpr TX3DTime Now{2, 0};

using TLines = std::vector<std::string>;

TEventLog* LogAll(TKeySensorNode& sensor)
{
    return new TEventLog{sensor.EventActionKeyPress, sensor.EventActionKeyRelease, sensor.EventAltKey,
                         sensor.EventControlKey,     sensor.EventKeyPress,         sensor.EventKeyRelease,
                         sensor.EventShiftKey,       sensor.EventIsActive};
}

}  // namespace

TEST(X3DKeySensor, AHeldModifierIsPressedOnceAndReleasedOnce)
{
    struct TCase {
        TKey Key;
        const char* Event;
    };
    const TCase cases[] = {{K_Shift, "shiftKey"}, {K_Ctrl, "controlKey"}, {K_Alt, "altKey"}};
    for (const TCase& c : cases) {
        TKeySensorNode sensor;
        std::unique_ptr<TEventLog> log(LogAll(sensor));
        sensor.KeyDown(c.Key, 0, Now);
        sensor.KeyDown(c.Key, 0, Now);  // the key repeats while held
        EXPECT_EQ(log->Take(), (TLines{std::string(c.Event) + " TRUE", "isActive TRUE"})) << c.Event;
        sensor.KeyUp(c.Key, 0, Now);
        sensor.KeyUp(c.Key, 0, Now);
        EXPECT_EQ(log->Take(), (TLines{std::string(c.Event) + " FALSE", "isActive FALSE"})) << c.Event;
    }
}

TEST(X3DKeySensor, ActionKeysSendTheirNumbers)
{
    struct TCase {
        TKey Key;
        int Action;
    };
    const TCase cases[] = {{K_F1, 1},        {K_F5, 5},  {K_F12, 12},  {K_Home, 13}, {K_End, 14},  {K_PageUp, 15},
                           {K_PageDown, 16}, {K_Up, 17}, {K_Down, 18}, {K_Left, 19}, {K_Right, 20}};
    for (const TCase& c : cases) {
        TKeySensorNode sensor;
        std::unique_ptr<TEventLog> log(LogAll(sensor));
        sensor.KeyDown(c.Key, 0, Now);
        sensor.KeyUp(c.Key, 0, Now);
        const std::string n = std::to_string(c.Action);
        EXPECT_EQ(log->Take(),
                  (TLines{"actionKeyPress " + n, "isActive TRUE", "actionKeyRelease " + n, "isActive FALSE"}))
            << c.Key;
    }
    EXPECT_EQ(X3DActionKey(K_A), 0);
    EXPECT_EQ(X3DActionKey(K_Enter), 0);
}

TEST(X3DKeySensor, CharactersAreKeyPressesAndDisabledSensorsHearNothing)
{
    TKeySensorNode sensor;
    std::unique_ptr<TEventLog> log(LogAll(sensor));
    sensor.KeyDown(K_A, 'a', Now);
    sensor.KeyUp(K_A, 'a', Now);
    EXPECT_EQ(log->Take(), (TLines{"keyPress \"a\"", "isActive TRUE", "keyRelease \"a\"", "isActive FALSE"}));

    sensor.FdEnabled->SetValue(false);
    sensor.KeyDown(K_Shift, 0, Now);
    sensor.KeyDown(K_F5, 0, Now);
    EXPECT_EQ(log->Take(), TLines{});
    // The press it did not hear leaves no held Shift behind.
    sensor.FdEnabled->SetValue(true);
    sensor.KeyUp(K_Shift, 0, Now);
    EXPECT_EQ(log->Take(), TLines{});
}

TEST(X3DStringSensor, CollectsTextUntilEnter)
{
    TStringSensorNode sensor;
    TEventLog log{sensor.EventIsActive, sensor.EventEnteredText, sensor.EventFinalText};
    sensor.KeyDown(K_A, 'a', Now);
    sensor.KeyDown(K_B, 'b', Now);
    sensor.KeyDown(K_BackSpace, 0, Now);
    sensor.KeyDown(K_C, 'c', Now);
    sensor.KeyDown(K_Enter, 0, Now);
    EXPECT_EQ(log.Take(),
              (TLines{"isActive TRUE", "enteredText \"a\"", "enteredText \"ab\"", "enteredText \"a\"",
                      "enteredText \"ac\"", "finalText \"ac\"", "isActive FALSE"}));
    // Typed as characters, the two control keys act alike.
    sensor.KeyDown(K_None, 'x', Now);
    sensor.KeyDown(K_None, 8, Now);
    sensor.KeyDown(K_None, 13, Now);
    EXPECT_EQ(log.Take(),
              (TLines{"isActive TRUE", "enteredText \"x\"", "enteredText \"\"", "finalText \"\"", "isActive FALSE"}));
}

TEST(X3DStringSensor, EdgeCasesOfEmptyTextDeletionAndSilentKeys)
{
    TStringSensorNode sensor;
    TEventLog log{sensor.EventIsActive, sensor.EventEnteredText, sensor.EventFinalText};
    // A key without a character that is neither Backspace nor Enter does nothing.
    sensor.KeyDown(K_Shift, 0, Now);
    sensor.KeyUp(K_A, 'a', Now);
    EXPECT_EQ(log.Take(), TLines{});
    sensor.KeyDown(K_Enter, 0, Now);
    EXPECT_EQ(log.Take(), (TLines{"isActive TRUE", "finalText \"\"", "isActive FALSE"}));

    sensor.FdDeletionAllowed->SetValue(false);
    sensor.KeyDown(K_BackSpace, 0, Now);
    EXPECT_EQ(log.Take(), (TLines{"isActive TRUE"}));
    sensor.KeyDown(K_Q, 'q', Now);
    sensor.KeyDown(K_BackSpace, 0, Now);
    EXPECT_EQ(log.Take(), (TLines{"enteredText \"q\""}));

    sensor.FdEnabled->SetValue(false);
    sensor.KeyDown(K_Enter, 0, Now);
    EXPECT_EQ(log.Take(), TLines{});
}
