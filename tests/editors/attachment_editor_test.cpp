// The attachments mode: the list and its panel, adding files, reordering, captions, the
// pins' hit test, drag and turn, their painting and the thumbnails.

#include <fstream>

#include "core/command_ids.h"
#include "project/project.h"
#include "drawing/device_context.h"
#include "drawing/pic_buf.h"
#include "tests/drawing/recording_dc.h"
#include "tests/editors/tour_editors_fixture.h"

namespace mirvale_test {
namespace {

// The main window's list as the mode sees it.
class FakePanel : public IPlAttachmentPanel {
public:
    struct SEntry {
        std::string caption;
        int data;
        int thumbWidth;
    };
    void ClearEntries() override { entries.clear(); }
    void AddEntry(const CPlStringW& caption, int data, const CPlBitmap& thumbnail) override
    {
        entries.push_back({Narrow(caption), data, thumbnail.Image().width()});
    }
    int SelectedEntryData() override { return selected; }
    void SelectEntryWithData(int data) override
    {
        selected = -1;
        for (const SEntry& entry : entries) {
            if (entry.data == data)
                selected = data;
        }
    }
    void SetRemoveEnabled(bool enabled) override { removeEnabled = enabled; }

    std::vector<SEntry> entries;
    int selected = -1;
    bool removeEnabled = false;
};

class AttachmentEditorTest : public TourEditorTest {
protected:
    CPlAttachmentEditor& Editor() { return static_cast<CPlAttachmentEditor&>(*core->m_attachmentEditor); }
    std::vector<CPlAttachments::CPlAttachItem>& Items() { return core->m_project.Attachments.Items; }

    // Attachments with loadable pictures, captions "1", "2", ... at the places given.
    void Attach(std::vector<CPlDPoint> places, std::vector<int> floors = {})
    {
        for (size_t i = 0; i < places.size(); ++i) {
            CPlAttachments::CPlAttachItem item;
            item.File = Wide(WritePicture("picture" + std::to_string(Items().size()) + ".png"));
            item.Caption = Wide(std::to_string(Items().size() + 1));
            item.Position = places[i];
            item.Floor = i < floors.size() ? floors[i] : 0;
            Items().push_back(item);
        }
    }
    void Enter()
    {
        Editor().SetPanel(&panel);
        ASSERT_EQ(core->SetAttachmentEditorMode(true, false), 1);
        tools.calls.clear();
    }
    std::string Order()
    {
        std::string text;
        for (const auto& item : Items())
            text += Narrow(item.Caption);
        return text;
    }
    void Press(double x, double y)
    {
        tools.leftDown = true;
        core->OnMouseDown(kPlButtonLeft, 0, x, y);
    }
    void Move(double x, double y, int shift = 0) { core->OnMouseMove(shift, x, y); }
    void Release(double x, double y)
    {
        tools.leftDown = false;
        core->OnMouseUp(kPlButtonLeft, 0, x, y);
    }

    FakePanel panel;
};

TEST_F(AttachmentEditorTest, DraggingAnEntryPutsItBeforeOrAfterTheTarget)
{
    struct SCase {
        int from;
        int to;
        bool after;
        const char* order;
    } cases[] = {
        {0, 2, false, "2134"}, {0, 2, true, "2314"},  {3, 1, false, "1423"}, {3, 1, true, "1243"},
        {1, -1, true, "1342"}, {0, 1, false, "1234"}, {2, 1, true, "1234"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.order);
        Items().clear();
        Attach({{10, 10}, {20, 20}, {30, 30}, {40, 40}});
        Enter();
        Editor().MoveItem(c.from, c.to, c.after);
        EXPECT_EQ(Order(), c.order);
        ASSERT_EQ(panel.entries.size(), 4u);
        EXPECT_EQ(panel.entries[0].caption, std::string(1, c.order[0])) << "the list follows the project";
        EXPECT_EQ(panel.entries[3].data, 3);
        core->SetAttachmentEditorMode(false, false);
    }
}

TEST_F(AttachmentEditorTest, TurningTruncatesTheDirectionAndShiftSnapsToEighths)
{
    const CPlDPoint anchor(200, 150);
    struct SCase {
        double pointer;
        int shift;
        double angle;
    } cases[] = {
        {22, kPlShiftBit, 0},  {23.3, kPlShiftBit, 45}, {337, kPlShiftBit, 315},
        {338, kPlShiftBit, 0}, {45.9, 0, 45},           {314.5, 0, 315},
        {90, 0, 90},           {270, 0, 270},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pointer);
        Items().clear();
        Attach({anchor});
        Enter();
        // The turning handle of angle 0 is 24 pixels above the anchor.
        Press(X(anchor.x), Y(anchor.y) - 24);
        Move(XAt(anchor, c.pointer, 50), YAt(anchor, c.pointer, 50), c.shift);
        EXPECT_DOUBLE_EQ(Items()[0].Angle, c.angle);
        Release(0, 0);
        EXPECT_TRUE(DPointEquals(Items()[0].Position, anchor));
        core->SetAttachmentEditorMode(false, false);
    }
    // The pointer back on the anchor itself turns it straight up.
    Items()[0].Angle = 90;
    Enter();
    Press(X(anchor.x) + 24, Y(anchor.y));
    Move(X(anchor.x) + 24, Y(anchor.y) + 5);
    Move(X(anchor.x), Y(anchor.y));
    EXPECT_DOUBLE_EQ(Items()[0].Angle, 0);
}

TEST_F(AttachmentEditorTest, APinMovesFromThreePixelsAndOnlyADragCounts)
{
    Attach({{200, 150}});
    Enter();
    Press(X(200), Y(150));
    EXPECT_EQ(panel.selected, 0) << "a press on a pin selects its entry";
    Move(X(200) + 2.9, Y(150));
    EXPECT_TRUE(DPointEquals(Items()[0].Position, CPlDPoint(200, 150)));
    Release(X(200) + 2.9, Y(150));
    EXPECT_FALSE(core->m_attachmentEditor->IsModified());

    Press(X(200), Y(150));
    Move(X(200) + 3.0, Y(150));
    EXPECT_TRUE(DPointEquals(Items()[0].Position, CPlDPoint(201.5, 150)));
    EXPECT_EQ(Editor().GetCursorKind(0, X(201.5), Y(150)), 4);
    Release(X(200) + 3.0, Y(150));
    EXPECT_TRUE(core->m_attachmentEditor->IsModified());
    core->SetAttachmentEditorMode(false, false);
    EXPECT_TRUE(core->m_project.IsModified());
}

TEST_F(AttachmentEditorTest, HitsTakeTheFirstPlacedPinOfTheCurrentFloor)
{
    core->m_project.AddFloor();
    // 0 unplaced at exactly (0, 0), 1 and 2 on one spot, 3 on the other floor.
    Attach({{0, 0}, {100, 100}, {100, 100}, {300, 300}}, {0, 0, 0, 1});
    Enter();
    int kind = 0;
    EXPECT_EQ(Editor().HitTest(0, 0, kind), -1);
    EXPECT_EQ(Editor().HitTest(200 + 8, 200 - 8, kind), 1);
    EXPECT_EQ(kind, kPlAttachDragAnchor);
    EXPECT_EQ(Editor().HitTest(200, 200 - 24 + 8, kind), 1);
    EXPECT_EQ(kind, kPlAttachDragTurn);
    EXPECT_EQ(Editor().HitTest(200 + 9, 200, kind), -1);
    EXPECT_EQ(Editor().HitTest(600, 600, kind), -1) << "pins of other floors are not hit";
    EXPECT_EQ(Editor().GetCursorKind(0, X(100), Y(100) - 24), 13);
    EXPECT_EQ(Editor().GetCursorKind(0, X(50), Y(50)), 2);
    EXPECT_EQ(panel.entries.size(), 4u) << "every attachment is listed, placed or not";

    CPlRecordingDC dc;
    Editor().PaintAfterObjects(dc, core->m_zoom, core->m_originPx[0], core->m_originPx[1]);
    EXPECT_EQ(dc.CallsNamed("BeginPath").size(), 2u) << "only the placed pins of this floor";

    // Dropping the unplaced one's entry on the plan gives it a pin there.
    panel.selected = 0;
    Editor().PlaceSelectedAt(X(50), Y(60));
    EXPECT_TRUE(DPointEquals(Items()[0].Position, CPlDPoint(50, 60)));
    Move(X(70), Y(70));
    EXPECT_TRUE(DPointEquals(Items()[0].Position, CPlDPoint(50, 60))) << "the button is up: the drop ends";
}

TEST_F(AttachmentEditorTest, APinIsAnArrowHeadOverARoundedStem)
{
    Attach({{100, 100}});
    Enter();
    CPlRecordingDC dc;
    Editor().PaintAfterObjects(dc, 1.0, 0, 0);
    std::vector<std::string> path;
    for (const std::string& call : dc.Calls()) {
        if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0 || call.rfind("PolyBezierTo", 0) == 0)
            path.push_back(call);
    }
    const std::vector<std::string> expected = {
        "MoveTo(98,81)",  "LineTo(92,84)",  "LineTo(100,68)",
        "LineTo(108,84)", "LineTo(102,81)", "PolyBezierTo(106 100;104 108;100 108;96 108;94 100;98 81)"};
    EXPECT_EQ(path, expected);
    EXPECT_FALSE(dc.CallsNamed("StrokeAndFillPath").empty());
    EXPECT_NE(std::find(dc.Calls().begin(), dc.Calls().end(), "SelectBrush(0,0x3746D7,0,255)"), dc.Calls().end());
    EXPECT_NE(std::find(dc.Calls().begin(), dc.Calls().end(), "SelectPen(5,0,0x000000,255)"), dc.Calls().end())
        << "an unselected pin has no outline";

    // Turned by 90 degrees the tip points right.
    SPlWindowPoint turned[10];
    AttachmentPinOutline(CPlDPoint(100, 100), 90, turned);
    EXPECT_EQ(turned[1].x, 132);
    EXPECT_EQ(turned[1].y, 100);
}

TEST_F(AttachmentEditorTest, ThumbnailsKeepThePictureAspectInsideTheFrame)
{
    struct SCase {
        int width;
        int height;
        const char* picture;
    } cases[] = {
        {400, 300, "DrawPicture(3,2,160,120,0,1)"},
        {300, 400, "DrawPicture(38,2,90,120,0,1)"},
        {1000, 100, "DrawPicture(2,54,162,16,0,1)"},
    };
    for (const SCase& c : cases) {
        CPlPicBuf* picture = CreatePicBuf();
        picture->Allocate(c.width, c.height);
        CPlRecordingDC dc;
        DrawAttachmentThumbnail(dc, *picture, kPlAttachThumbWidth, kPlAttachThumbHeight);
        picture->Release();
        EXPECT_EQ(dc.CallsNamed("DrawPicture"), std::vector<std::string>{c.picture});
        EXPECT_EQ(dc.CallsNamed("Rectangle").front(), "Rectangle(-1,-1,-1,-1)");
    }
}

TEST_F(AttachmentEditorTest, CaptionsEmptyOrPlaceholderLeaveNone)
{
    Attach({{10, 10}});
    Enter();
    EXPECT_EQ(Narrow(Editor().Placeholder()), "<Caption>");
    struct SCase {
        const char16_t* typed;
        const char* shown;
        const char* stored;
    } cases[] = {{u"Hall", "Hall", "Hall"}, {u"", "<Caption>", ""}, {u"<Caption>", "<Caption>", ""}};
    for (const SCase& c : cases) {
        CPlStringW text = c.typed;
        Editor().SetCaption(0, text);
        EXPECT_EQ(Narrow(text), c.shown);
        EXPECT_EQ(Narrow(Items()[0].Caption), c.stored);
    }
    Editor().RefreshList();
    EXPECT_EQ(panel.entries[0].caption, "<Caption>");
}

TEST_F(AttachmentEditorTest, AFileIsCopiedOnlyOnceItsPictureLoads)
{
    Enter();
    const std::string bad = root / "broken.jpg";
    std::ofstream(bad) << "not a picture";
    Editor().AddFile(Wide(bad));
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(panel.entries.empty());
    ASSERT_EQ(tools.boxes.size(), 1u);
    EXPECT_NE(tools.boxes[0].text.find("Cannot open file"), std::string::npos);
    EXPECT_NE(tools.boxes[0].text.find("broken.jpg"), std::string::npos);

    const std::string good = WritePicture("photo.png");
    Editor().AddFile(Wide(good));
    ASSERT_EQ(Items().size(), 1u);
    const std::string copy = Narrow(Items()[0].File);
    EXPECT_NE(copy, good) << "the project keeps a copy of its own";
    EXPECT_TRUE(CurrentAppHelper()->FileExists(Items()[0].File));
    EXPECT_TRUE(DPointEquals(Items()[0].Position, CPlDPoint(0, 0)));
    ASSERT_EQ(panel.entries.size(), 1u);
    EXPECT_EQ(panel.entries[0].caption, "<Caption>");
    EXPECT_EQ(panel.entries[0].thumbWidth, kPlAttachThumbWidth);
}

TEST_F(AttachmentEditorTest, DiscardGivesBackTheListAndRemoveNeedsASelection)
{
    Attach({{10, 10}, {20, 20}, {30, 30}});
    Enter();
    Editor().RemoveSelected();
    EXPECT_EQ(Order(), "123") << "no selected entry: nothing removed";
    EXPECT_FALSE(panel.removeEnabled);
    panel.selected = 1;
    Editor().OnListSelectionChanged();
    EXPECT_TRUE(panel.removeEnabled);
    core->ExecuteCommand(kPlCmdRemoveAttachment);
    EXPECT_EQ(Order(), "13");
    Editor().MoveItem(0, -1, true);
    Editor().AddFile(Wide(WritePicture("more.png")));
    EXPECT_EQ(Items().size(), 3u);

    core->SetAttachmentEditorMode(false, true);
    EXPECT_EQ(Order(), "123");
    EXPECT_TRUE(DPointEquals(Items()[1].Position, CPlDPoint(20, 20)));
    EXPECT_TRUE(panel.entries.empty()) << "leaving empties the panel";
    EXPECT_FALSE(core->m_project.IsModified());
}

}  // namespace
}  // namespace mirvale_test
