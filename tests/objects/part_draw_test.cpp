// Drawing of placed objects, checked through the recording drawing context.
#include <gtest/gtest.h>

#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/app_helper_desktop.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "objects/part_types.h"
#include "tests/drawing/recording_dc.h"

using mirvale_test::CPlRecordingDC;

namespace {

CPlPart Box(EPlPartType type, double width, double height)
{
    CPlPart part;
    part.Type = type;
    part.PosX = 10;
    part.PosY = 20;
    part.Width = width;
    part.Height = height;
    part.ZHeight = 50;
    part.LineColor = 0x000000;
    part.TextColor = 0x000000;
    part.AppearFill.color = 0x00C0C0C0;
    return part;
}

struct SPrinting final : IPlPartCore {
    bool printing = false;
    bool IsPrinting() override { return printing; }
};

// The pushed pen's alpha shows in the first SelectPen after Draw began.
int FirstPenAlpha(const CPlRecordingDC& dc)
{
    for (const std::string& call : dc.Calls()) {
        if (call.rfind("SelectPen(", 0) == 0)
            return std::stoi(call.substr(call.rfind(',') + 1));
    }
    return -1;
}

}  // namespace

TEST(PartDraw, FillAndLayerTransparencyGiveTheStatedAlphas)
{
    struct SCase {
        int fillTransparency;
        int layerTransparency;
        int alpha;
    };
    for (const SCase& c : {SCase{99, 0, 78}, SCase{0, 50, 128}, SCase{0, 0, 255}, SCase{100, 0, 255}}) {
        CPlRecordingDC dc;
        CPlPart part = Box(EPlPartType::Rectangle, 100, 40);
        part.AppearFill.transparency = static_cast<int16_t>(c.fillTransparency);
        part.Draw(dc, 0, 0, 1.0, 0, c.layerTransparency, 1.0);
        EXPECT_EQ(FirstPenAlpha(dc), c.alpha) << c.fillTransparency << " / " << c.layerTransparency;
    }
}

TEST(PartDraw, CircleIgnoresItsDepth)
{
    CPlRecordingDC dc;
    CPlPart part = Box(EPlPartType::Circle, 100, 40);
    part.PosX = 0;
    part.PosY = 0;
    part.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    ASSERT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("Ellipse")[0], "Ellipse(0,-30,100,70)");
}

TEST(PartDraw, MeasurementLineDotsHaveTheScaledRadius)
{
    CPlRecordingDC dc;
    CPlPart part = Box(EPlPartType::MeasLine, 16, 200);
    part.PosX = 0;
    part.PosY = 0;
    part.LineEnds = 3;
    part.Draw(dc, 0, 0, 0.5, 0, 0, 1.0);
    const auto ellipses = dc.CallsNamed("Ellipse");
    ASSERT_EQ(ellipses.size(), 2u);
    // Radius trunc(16 × 0.5 × 0.125) = 1 around H = (4, 0) and I = (4, 100).
    EXPECT_EQ(ellipses[0], "Ellipse(3,-1,5,1)");
    EXPECT_EQ(ellipses[1], "Ellipse(3,99,5,101)");
}

TEST(PartDraw, EmptyLabelIsDottedOnScreenAndAbsentOnPaper)
{
    SPrinting core;
    SetPartCore(&core);
    for (bool printing : {false, true}) {
        core.printing = printing;
        CPlRecordingDC dc;
        CPlPart part = Box(EPlPartType::Label, 100, 40);
        part.AppearFill.color = 0xEF000000;
        part.Draw(dc, 0, 0, 1.0, 1, 0, 1.0);
        const bool dotted = !dc.CallsNamed("Polygon").empty();
        EXPECT_EQ(dotted, !printing);
        if (!printing) {
            bool dotPen = false;
            for (const std::string& call : dc.CallsNamed("SelectPen"))
                dotPen = dotPen || call.rfind("SelectPen(2,1,", 0) == 0;
            EXPECT_TRUE(dotPen);
        }
    }
    SetPartCore(nullptr);
}

TEST(PartDraw, EveryTypeLeavesStacksAndBackgroundAsFound)
{
    for (EPlPartType type : EnumMembers<EPlPartType>()) {
        for (int flags : {0, 1, 2, 4}) {
            for (double tilt : {0.0, 30.0}) {
                CPlRecordingDC dc;
                dc.SetBkMode(kPlBkOpaque);
                dc.SetBkColor(0x123456);
                CPlPart part = Box(type, 80, 60);
                part.Rotation3D = tilt;
                part.Caption = u"Caption";
                part.FileLink = u"http://a.org";
                if (type == EPlPartType::Complex) {
                    part.SubParts.push_back(Box(EPlPartType::Rectangle, 200, 200));
                    part.SubParts.push_back(Box(EPlPartType::Circle, 300, 300));
                }
                part.Draw(dc, 5, 5, 0.7, flags, 0, 1.0);
                EXPECT_TRUE(dc.PenStack().empty()) << EnumNumber(type) << " " << flags << " " << tilt;
                EXPECT_TRUE(dc.BrushStack().empty()) << EnumNumber(type) << " " << flags << " " << tilt;
                EXPECT_TRUE(dc.FontStack().empty()) << EnumNumber(type) << " " << flags << " " << tilt;
                if ((flags & 2) == 0) {
                    EXPECT_EQ(dc.GetBkMode(), kPlBkOpaque) << EnumNumber(type);
                    EXPECT_EQ(dc.GetBkColor(), 0x123456u) << EnumNumber(type);
                }
            }
        }
    }
}

TEST(PartDraw, WindowOfSubTypeThreeDrawsFourBlocksAndThreePanes)
{
    CPlPart window = Box(EPlPartType::Window, 100, 20);
    window.SubType = 3;
    double sashes[8];
    int count = 0;
    window.GetWindowSashes(sashes, count);
    EXPECT_EQ(count, 8);
    CPlRecordingDC dc;
    window.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    // The wall gap, the glass pane and the four blocks.
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 6u);
    dc.ClearCalls();
    window.DrawPreview(dc, 0, 0, 1.0, false);
    // The frame, then the three panes between the blocks.
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 4u);
}

TEST(PartDraw, DoubleDoorHasTwoLeavesAndFacingHandles)
{
    CPlPart door = Box(EPlPartType::Library, 200, 10);
    door.LibObjID = 200;
    door.ZHeight = 200;
    door.SubType = 0;
    door.HandleType = 5;
    CPlRecordingDC dc;
    door.DrawPreview(dc, 0, 0, 1.0, false);
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 2u);
    const auto bars = dc.CallsNamed("Line");
    ASSERT_EQ(bars.size(), 2u);
    // Near the left edge of the right leaf (x = 100 + 10) and the right edge of the left one (x = 90).
    EXPECT_EQ(bars[0], "Line(110,100,110,120)");
    EXPECT_EQ(bars[1], "Line(90,100,90,120)");
}

TEST(PartDraw, CompassOutsideTheSubTypesDrawsTheDefaultRose)
{
    auto rose = [](int subType) {
        CPlPart compass = Box(EPlPartType::Compass, 60, 60);
        compass.SubType = static_cast<int16_t>(subType);
        CPlRecordingDC dc;
        compass.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
        std::vector<std::string> shapes;
        for (const std::string& call : dc.Calls()) {
            if (call.rfind("Select", 0) != 0)
                shapes.push_back(call);
        }
        return shapes;
    };
    EXPECT_EQ(rose(5), rose(0));
    EXPECT_NE(rose(1), rose(0));
}

TEST(PartTexts, CaptionTooTallDropsToOneLineThenToEllipsis)
{
    CPlPart part = Box(EPlPartType::Rectangle, 100, 10);
    part.Caption = u"one two three four five six seven";
    CPlRecordingDC dc;
    CPlIntRect rect{0, 0, 40, 10};
    part.DrawCaption(dc, rect);
    const auto texts = dc.CallsNamed("DrawTextInRect");
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("..."), std::string::npos);
    EXPECT_NE(texts.back().find(",0x000125,"), std::string::npos) << texts.back();
}

namespace {

struct SClockHelper final : IPlAppHelperCallback {
    CPlStringW FormatCurrentDateTime(const CPlStringW& pattern) override
    {
        return pattern == u"ddddd" ? CPlStringW(u"1.2.2026") : CPlStringW(u"10:00");
    }
};

}  // namespace

TEST(PartTexts, LabelReplacesOnlyTheFirstDate)
{
    SClockHelper helper;
    IPlAppHelperCallback* previous = CurrentAppHelper();
    SetAppHelperCallback(&helper);
    CPlPart label = Box(EPlPartType::Label, 200, 40);
    label.Caption = u"%DATE% / %DATE%";
    CPlRecordingDC dc;
    label.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    SetAppHelperCallback(previous);
    const auto texts = dc.CallsNamed("DrawTextInRect");
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("(1.2.2026 / %DATE%,"), std::string::npos) << texts.back();
}

TEST(PartTexts, AngleCaptionShowsTheRoundedValue)
{
    CPlPart angle = Box(EPlPartType::Angle, 100, 100);
    angle.Angle = 89.5;
    angle.Caption = u"~";
    CPlRecordingDC dc;
    angle.Draw(dc, 0, 0, 1.0, 1, 0, 1.0);
    const auto texts = dc.CallsNamed("TextOutAt");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("TextOutAt(90\u00B0,", 0), 0u) << texts[0];
}

namespace {

// Makes a small picture per QR text and remembers the texts asked for.
struct SQrHelper final : CPlAppHelperDesktop {
    CPlPicBuf* MakeQrCodePicture(const CPlStringW& text) override
    {
        encoded.push_back(text);
        CPlPicBuf* picture = CreatePicBuf();
        picture->Allocate(9, 9);
        return picture;
    }
    std::vector<CPlStringW> encoded;
};

}  // namespace

TEST(PartDraw, QrPictureIsMadeAgainWhenItsTextChanges)
{
    SQrHelper helper;
    IPlAppHelperCallback* previous = CurrentAppHelper();
    SetAppHelperCallback(&helper);
    CPlPart qr = Box(EPlPartType::QrCode, 40, 40);
    qr.Caption = u"first";
    CPlRecordingDC dc;
    qr.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    qr.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    ASSERT_EQ(helper.encoded.size(), 1u);  // kept while the text stays
    qr.Caption = u"second";
    qr.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    // A copy shares the picture of the same text.
    CPlPart copy(qr);
    copy.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    qr.FileLink = u"https://example.invalid/";  // the link wins over the caption
    qr.Draw(dc, 0, 0, 1.0, 0, 0, 1.0);
    SetAppHelperCallback(previous);
    ASSERT_EQ(helper.encoded.size(), 3u);
    EXPECT_EQ(helper.encoded[1], CPlStringW(u"second"));
    EXPECT_EQ(helper.encoded[2], CPlStringW(u"https://example.invalid/"));
    EXPECT_EQ(dc.CallsNamed("DrawPicture").size(), 5u);
}
