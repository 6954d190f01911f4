#include "tests/viewer/engine/ui/ui_test_support.h"
#include "viewer/engine/ui/controls_2d.h"
#include "viewer/engine/ui/notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notifications on a clock the test sets.
class TClockedNotifications : public TZidariNotifications {
public:
    TClockedNotifications() : TZidariNotifications(nullptr) { }
    TMilisecTime Clock = 1000;
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TNotification& n : Messages())
            texts.push_back(n.Text);
        return texts;
    }

protected:
    TMilisecTime Now() override { return Clock; }
};

void Idle(TZidariNotifications& n)
{
    bool handleInput = true;
    n.Idle(0.01f, handleInput);
}

TEST(Notifications, KeepTheLastMaxMessagesLines)
{
    TClockedNotifications n;
    n.ShowText("one\ntwo\nthree\r\nfour\nfive\nsix");
    EXPECT_EQ(n.Texts(), (std::vector<std::string>{"three", "four", "five", "six"}));
    n.MaxMessages = 2;
    n.ShowText("seven");
    EXPECT_EQ(n.Texts(), (std::vector<std::string>{"six", "seven"}));
    // Nothing is kept when no message may be.
    n.MaxMessages = 0;
    n.ShowText("eight");
    EXPECT_TRUE(n.Texts().empty());
}

TEST(Notifications, ExpireAfterTheTimeoutWithEverythingOlder)
{
    struct TCase {
        const char* Rule;
        std::vector<TMilisecTime> Shown;  // the clock at each line
        TMilisecTime IdleAt;
        std::vector<std::string> Left;
    };
    const TCase cases[] = {
        {"younger than the timeout", {1000}, 5999, {"0"}},
        {"exactly the timeout", {1000}, 6000, {}},
        {"only the expired older one", {1000, 3000}, 6000, {"1"}},
        // A newer message stamped earlier (the clock went back) takes the older ones with it.
        {"expired newer one", {9000, 1000, 9500}, 6000, {"2"}},
        {"across the wrap of the tick counter", {4294967000u}, 4800, {}},
        {"before the wrap, not yet", {4294967000u}, 4000, {"0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Rule);
        TClockedNotifications n;
        for (std::size_t i = 0; i < c.Shown.size(); ++i) {
            n.Clock = c.Shown[i];
            n.ShowText(std::to_string(i));
        }
        n.Clock = c.IdleAt;
        Idle(n);
        EXPECT_EQ(n.Texts(), c.Left);
    }
}

TEST(Notifications, ExistOnlyWithMessagesAndCollectTheirHistory)
{
    TClockedNotifications n;
    EXPECT_FALSE(n.GetExists());
    n.CollectHistory = true;
    n.ShowText("picked up a key\nand a lamp");
    EXPECT_TRUE(n.GetExists());
    n.Clock += n.Timeout;
    Idle(n);
    EXPECT_FALSE(n.GetExists());
    EXPECT_EQ(n.History().ToVector(), (std::vector<std::string>{"picked up a key", "and a lamp"}));
    // Without CollectHistory nothing more is collected.
    n.CollectHistory = false;
    n.ShowText("dropped the lamp");
    EXPECT_EQ(n.History().Count(), 2);
}

TEST(Notifications, LongLinesAreBrokenToTheContainerOnceItsSizeIsKnown)
{
    TFakeContainer container;
    container.W = 120;
    TClockedNotifications n;
    n.CollectHistory = true;
    const std::string line = "the quick brown fox jumps over the lazy dog";
    // Outside a container the line stays whole.
    n.ShowText(line);
    EXPECT_EQ(n.Texts(), std::vector<std::string>{line});

    container.Controls().Add(&n);
    n.MaxMessages = 100;
    n.ShowText(line);
    const std::vector<std::string> texts = n.Texts();
    ASSERT_GT(texts.size(), 2u);
    TZidariFont* font = DefaultUIFont();
    std::string joined;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_LE(font->TextWidth(texts[i]), 120 - 2 * n.HorizontalMargin) << texts[i];
        joined += (i > 1 ? " " : "") + texts[i];
    }
    EXPECT_EQ(joined, line);
    // The history keeps the line as it was given.
    EXPECT_EQ(n.History().ToVector(), (std::vector<std::string>{line, line}));

    // Each broken part counts against MaxMessages.
    n.MaxMessages = 2;
    n.ShowText(line);
    EXPECT_EQ(n.Texts(), (std::vector<std::string>(texts.end() - 2, texts.end())));
    container.Controls().Remove(&n);
}

}  // namespace
