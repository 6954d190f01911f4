#include <algorithm>
#include <gtest/gtest.h>
#include <type_traits>
#include <utility>

#include "drawing/pic_buf.h"
#include "objects/part.h"
#include "tests/objects/objects_test_support.h"

namespace {

using mirvale_test::FakeNames;
using mirvale_test::PartTest;

class PartModelTest : public PartTest { };

CPlPart Member(double x, double rotation = 0.0)
{
    CPlPart part;
    part.Present = true;
    part.PosX = x;
    part.Rotation = rotation;
    return part;
}

TEST_F(PartModelTest, ResetToDefaultsLetsGoOfMembersFontPicturesAndPolygon)
{
    CPlOptions::GetInstance()->DefFillColor = 0x123456;
    CPlPart part;
    part.Type = EPlPartType::Complex;
    part.SubParts.push_back(Member(5));
    part.Font = std::make_unique<CPlFont>();
    part.Picture.Adopt(CreatePicBuf());
    part.SetOverlayPicture(CreatePicBuf());
    part.SetSidePicture(CreatePicBuf());
    part.Polygon.Points.emplace_back(1, 2);
    part.Present = true;
    part.Opened = false;
    part.HandleType = 5;
    part.Lib3DImgIdx = 3;
    part.WallLink = 7;
    part.LoadedSection = "Part1";

    part.ResetToDefaults();

    EXPECT_TRUE(part.SubParts.empty());
    EXPECT_EQ(part.Font, nullptr);
    EXPECT_EQ(part.Picture, nullptr);
    EXPECT_EQ(part.OverlayPicture, nullptr);
    EXPECT_EQ(part.GetSidePicture(), nullptr);
    EXPECT_EQ(part.Polygon.Count(), 0);
    EXPECT_FALSE(part.Present);
    EXPECT_TRUE(part.Opened);
    EXPECT_EQ(part.HandleType, 1);
    EXPECT_EQ(part.Lib3DImgIdx, -1);
    EXPECT_EQ(part.WallLink, -1);
    EXPECT_EQ(part.AppearFill.color, 0x123456u);
    EXPECT_EQ(part.AppearFront->color, 0xEF123456u);
    EXPECT_EQ(part.BaseAppearFill->color, 0x123456u);
    EXPECT_EQ(part.Type, EPlPartType::Rectangle);
    EXPECT_TRUE(part.LoadedSection.IsEmpty());
}

TEST_F(PartModelTest, NewObjectHasTheTableDefaults)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.DefLineColor = 0x0000FF;
    options.DefTextColor = 0x00FF00;
    options.DefFillStyle = 3;
    options.DefMeasLineEnds = 2;
    CPlPart part;
    EXPECT_EQ(part.PosX, 100.0);
    EXPECT_EQ(part.PosY, 100.0);
    EXPECT_EQ(part.PosZ, 0.0);
    EXPECT_EQ(part.Width, 100.0);
    EXPECT_EQ(part.Height, 100.0);
    EXPECT_EQ(part.ZHeight, 100.0);
    EXPECT_EQ(part.Angle, 90.0);
    EXPECT_EQ(part.LineColor, 0x0000FFu);
    EXPECT_EQ(part.BaseLineColor, 0x0000FFu);
    EXPECT_EQ(part.TextColor, 0x00FF00u);
    EXPECT_EQ(part.FillStyle, 3);
    EXPECT_EQ(part.BaseFillStyle, 3);
    EXPECT_EQ(part.LineEnds, 2);
    EXPECT_EQ(part.WrlProtoWidth, 1.0);
    EXPECT_EQ(part.CachedZoom, 0.0);
    EXPECT_EQ(part.LibraryPageTypes, 0u);
}

TEST_F(PartModelTest, CopyOfComplexObjectIsDeepAndSharesThePicture)
{
    CPlPart source;
    source.Type = EPlPartType::Complex;
    source.SubParts.push_back(Member(10));
    source.SubParts.front().SubParts.push_back(Member(20));
    source.Font = std::make_unique<CPlFont>();
    source.Font->Face = u"Arial";
    source.Font->Angle = 30;
    source.Picture.Adopt(CreatePicBuf());
    source.Corners[2] = CPlDPoint(4, 5);
    source.CachedZoom = 2.0;
    source.ScreenCorners[1].x = 99;
    CPlPicBuf* picture = source.Picture;

    {
        CPlPart copy(source);
        EXPECT_EQ(picture->RefCount(), 2);
        EXPECT_EQ(copy.Picture, picture);
        ASSERT_NE(copy.Font, nullptr);
        EXPECT_NE(copy.Font.get(), source.Font.get());
        EXPECT_EQ(copy.Font->Face, u"Arial");
        EXPECT_EQ(copy.Font->Angle, 30.0);
        EXPECT_EQ(copy.Corners[2].x, 4.0);
        EXPECT_EQ(copy.CachedZoom, 2.0);
        EXPECT_EQ(copy.ScreenCorners[1].x, 99);

        copy.SubParts.front().PosX = 77;
        copy.SubParts.front().SubParts.front().PosX = 88;
        copy.Font->Size = 30;
        EXPECT_EQ(source.SubParts.front().PosX, 10.0);
        EXPECT_EQ(source.SubParts.front().SubParts.front().PosX, 20.0);
        EXPECT_EQ(source.Font->Size, 11.0);
    }
    // The copy's end left the source's picture alive.
    EXPECT_EQ(picture->RefCount(), 1);
    EXPECT_EQ(source.Picture, picture);
}

TEST_F(PartModelTest, AssignmentSharesPicturesAndReplacesTheFont)
{
    CPlPart a;
    a.Picture.Adopt(CreatePicBuf());
    a.SetOverlayPicture(CreatePicBuf());
    CPlPart b;
    b.Picture.Adopt(CreatePicBuf());
    b.Font = std::make_unique<CPlFont>();
    CPlPicBuf* own = b.Picture;
    own->AddRef();  // kept by the test to see it let go

    b = a;
    EXPECT_EQ(b.Picture, a.Picture);
    EXPECT_EQ(b.OverlayPicture, a.OverlayPicture);
    EXPECT_EQ(a.Picture->RefCount(), 2);
    EXPECT_EQ(own->RefCount(), 1);
    EXPECT_EQ(b.Font, nullptr);
    own->Release();

    const CPlPart& itself = b;  // through a reference, so that the self-assignment is meant
    b = itself;
    EXPECT_EQ(a.Picture->RefCount(), 2);
}

TEST_F(PartModelTest, AssigningAnObjectItsOwnMemberKeepsTheMember)
{
    CPlPart part;
    part.Type = EPlPartType::Complex;
    part.SubParts.push_back(Member(10));
    part.SubParts.front().SubParts.push_back(Member(20));
    part = part.SubParts.front();
    EXPECT_EQ(part.PosX, 10.0);
    ASSERT_EQ(part.SubParts.size(), 1u);
    EXPECT_EQ(part.SubParts.front().PosX, 20.0);

    part = std::move(part.SubParts.front());
    EXPECT_EQ(part.PosX, 20.0);
    EXPECT_TRUE(part.SubParts.empty());
}

TEST_F(PartModelTest, SharePicturesFromTheSameObjectOrPictureKeepsCounts)
{
    CPlPart a;
    a.Picture.Adopt(CreatePicBuf());
    a.SharePicturesFrom(a);
    EXPECT_EQ(a.Picture->RefCount(), 1);
    CPlPart b(a);
    b.SharePicturesFrom(a);
    EXPECT_EQ(a.Picture->RefCount(), 2);
    CPlPart none;
    b.SharePicturesFrom(none);
    EXPECT_EQ(b.Picture, nullptr);
    EXPECT_EQ(a.Picture->RefCount(), 1);
}

// An object with a value of its own in every stored field, a font and a member.
CPlPart EveryValueSet()
{
    CPlPart part = Member(12.5, 30);
    part.Type = EPlPartType::Complex;
    part.SubType = 1;
    part.PosY = 7;
    part.PosZ = 3;
    part.Width = 41;
    part.Height = 42;
    part.ZHeight = 43;
    part.Rotation3D = 15;
    part.Caption = u"Box\r\nsecond line";
    part.LineColor = 0x102030;
    part.TextColor = 0x405060;
    part.AppearFill.color = 0x708090;
    part.AppearFill.texture = u"/t/fill.png";
    part.AppearFill.tiles = 1;
    part.AppearFill.tileWidth = 20;
    part.FrontColorEnable = true;
    part.AppearFront.Edit().color = 0x0A0B0C;
    part.AppearFront.Edit().texture2 = u"/t/front2.png";
    part.OverlayTexture = u"/t/over.png";
    part.EmissiveColor = 12;
    part.LineStyle = 2;
    part.FillStyle = 4;
    part.Doorframe = true;
    part.SnapToWall = true;
    part.Layer = 2;
    part.Locked = 1;
    part.FileLink = u"https://example.org/x";
    part.SoundClip = u"/sounds/ding.wav";
    part.AppTag = 1;
    part.Price = 150;
    part.CustomID = u"A-1";
    part.WrlProtoStd = true;
    part.WallRotation = 90;
    part.Font = std::make_unique<CPlFont>();
    part.Font->Face = u"Arial";
    part.Font->Size = 9.5;
    part.SubParts.push_back(Member(3));
    part.SubParts.front().Caption = u"member";
    return part;
}

// The object's sections as a document holds them, written from the object itself.
CPlStringA Text(CPlPart& part)
{
    CPlStringWriter writer;
    part.Save(writer, "Part1", false, nullptr);
    return writer.GetText();
}

TEST_F(PartModelTest, CopiesAndMovesCarryEveryStoredValueAndCountThePictures)
{
    CPlPart source = EveryValueSet();
    CPlPicBuf* picture = CreatePicBuf();
    CPlPicBuf* overlay = CreatePicBuf();
    CPlPicBuf* side = CreatePicBuf();
    for (CPlPicBuf* kept : {picture, overlay, side})
        kept->AddRef();  // the test's own reference, to watch the others come and go
    source.Picture.Adopt(picture);
    source.SetOverlayPicture(overlay);
    source.SetSidePicture(side);
    const CPlStringA text = Text(source);
    ASSERT_NE(text.find("Arial"), std::string::npos);
    ASSERT_NE(text.find("[Part1.1]"), std::string::npos);
    {
        CPlPart copy(source);
        EXPECT_EQ(Text(copy), text);
        EXPECT_EQ(copy.Picture, picture);
        EXPECT_EQ(copy.OverlayPicture, overlay);
        EXPECT_EQ(copy.GetSidePicture(), nullptr) << "drawn for the source alone";
        EXPECT_NE(copy.Font.get(), source.Font.get());
        EXPECT_EQ(picture->RefCount(), 3);
        EXPECT_EQ(side->RefCount(), 2);

        CPlPart moved(std::move(copy));
        EXPECT_EQ(Text(moved), text);
        EXPECT_EQ(copy.Font, nullptr);
        EXPECT_EQ(copy.Picture, nullptr);
        EXPECT_TRUE(copy.SubParts.empty());
        EXPECT_EQ(picture->RefCount(), 3);

        CPlPart assigned;
        assigned.Font = std::make_unique<CPlFont>();
        assigned.Picture.Adopt(CreatePicBuf());
        assigned.SetSidePicture(CreatePicBuf());
        assigned = moved;
        EXPECT_EQ(Text(assigned), text);
        EXPECT_EQ(assigned.GetSidePicture(), nullptr);
        EXPECT_EQ(picture->RefCount(), 4);

        CPlPart moveAssigned = EveryValueSet();
        moveAssigned = std::move(assigned);
        EXPECT_EQ(Text(moveAssigned), text);
        EXPECT_EQ(picture->RefCount(), 4);
        EXPECT_EQ(overlay->RefCount(), 4);
    }
    EXPECT_EQ(picture->RefCount(), 2);
    EXPECT_EQ(overlay->RefCount(), 2);

    // A move takes the side picture along.
    CPlPart taken(std::move(source));
    EXPECT_EQ(taken.GetSidePicture(), side);
    EXPECT_EQ(side->RefCount(), 2);
    taken.ResetToDefaults();
    for (CPlPicBuf* kept : {picture, overlay, side}) {
        EXPECT_EQ(kept->RefCount(), 1);
        kept->Release();
    }
}

// Codes of the wrong kind do not compile: no number passes for a type or a capability.
static_assert(!std::is_convertible_v<int, EPlPartType>);
static_assert(!std::is_convertible_v<EPlPartType, int>);
static_assert(!std::is_invocable_v<decltype(&CPlPart::HasCapability), const CPlPart&, int>);
static_assert(!std::is_invocable_v<decltype(&CPlPart::TypeKeyword), int>);
static_assert(!std::is_assignable_v<decltype((std::declval<CPlPart&>().Type)), int16_t>);

TEST_F(PartModelTest, TypeKeywordsRoundTripAndUnknownsAreRectangles)
{
    for (EPlPartType type : EnumMembers<EPlPartType>())
        EXPECT_EQ(CPlPart::ParseTypeKeyword(CPlPart::TypeKeyword(type)), type) << EnumNumber(type);
    EXPECT_EQ(CPlPart::ParseTypeKeyword(u"PageArea"), EPlPartType::PageArea);
    EXPECT_EQ(CPlPart::ParseTypeKeyword(u"ComplexObject"), EPlPartType::Complex);
    EXPECT_EQ(CPlPart::ParseTypeKeyword(u"pagearea"), EPlPartType::Rectangle);
    EXPECT_EQ(CPlPart::ParseTypeKeyword(u"Door "), EPlPartType::Rectangle);
    EXPECT_EQ(CPlPart::ParseTypeKeyword(u""), EPlPartType::Rectangle);

    // The keywords that files hold, in the order of the types.
    CPlStringW keywords;
    for (EPlPartType type : EnumMembers<EPlPartType>())
        keywords += CPlPart::TypeKeyword(type) + u" ";
    EXPECT_EQ(keywords,
              u"Rectangle Circle Ellipse Triangle Hexagon Octagon Door Window Arrow Line MeasLine Compass "
              u"Logo Polygon Angle EntrTriangle QRCode Label LibraryObject ComplexObject Imported PageArea ");
}

TEST_F(PartModelTest, DisplayNameTakesTheLibraryNameOnlyOnceTheCoreIsUp)
{
    FakeNames names;
    names.names[5] = u"Sofa";
    SetDrawingServices(&names);
    EXPECT_EQ(CPlPart::TypeDisplayName(EPlPartType::Library, 5), u"From library");
    core.startupDone = true;
    EXPECT_EQ(CPlPart::TypeDisplayName(EPlPartType::Library, 5), u"Sofa");
    EXPECT_EQ(CPlPart::TypeDisplayName(EPlPartType::Library, 0), u"From library");
    EXPECT_EQ(CPlPart::TypeDisplayName(EPlPartType::Library, 6), u"From library");
    EXPECT_EQ(CPlPart::TypeDisplayName(EPlPartType::QrCode, 0), u"QR Code");
    EXPECT_EQ(CPlPart::TypeDisplayName(EPlPartType::MeasLine, 0), u"Measurement line");
}

TEST_F(PartModelTest, SubTypeAndHandleCounts)
{
    using T = EPlPartType;
    struct Row {
        T type;
        int32_t lib;
        int subTypes;
        int handles;
    } rows[] = {
        {T::Door, 0, 16, 9},
        {T::Library, 195, 16, 9},
        {T::Library, 266, 16, 9},
        {T::Library, 201, 1, 1},
        {T::Window, 0, 12, 1},
        {T::Compass, 0, 4, 1},
        {T::Library, kPlLibSimpleDoor, 3, 1},
        {T::Library, kPlLibWindowLike, 1, 1},
        {T::Rectangle, 0, 1, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CPlPart::SubTypeCount(row.type, row.lib), row.subTypes) << EnumNumber(row.type) << "/" << row.lib;
        EXPECT_EQ(CPlPart::HandleTypeCount(row.type, row.lib), row.handles) << EnumNumber(row.type) << "/" << row.lib;
    }
    EXPECT_FALSE(CPlPart::HasSubTypePicker(T::Compass, 0));
    EXPECT_TRUE(CPlPart::HasSubTypePicker(T::Door, 0));
}

// (type, library number, the capabilities that hold; every other one does not)
TEST_F(PartModelTest, CapabilityTable)
{
    using T = EPlPartType;
    using C = EPlCapability;
    struct Row {
        T type;
        int32_t lib;
        bool snap;
        std::vector<C> holds;
    } rows[] = {
        {T::Rectangle,
         0,
         false,
         {C::NotLogoOrPage, C::Tiltable, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor,
          C::Fill, C::In3DScene, C::Has3DBody, C::PolygonLike}},
        {T::Library,
         kPlLibSimpleDoor,
         false,
         {C::DoorLike, C::DoorLikeAlso, C::NotLogoOrPage, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable,
          C::LineColor, C::Fill, C::In3DScene, C::Has3DBody}},
        {T::Library,
         kPlLibWindowLike,
         false,
         {C::WindowLike, C::NotLogoOrPage, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor,
          C::Fill, C::In3DScene, C::Has3DBody, C::DoorOrLibraryWindow}},
        {T::Library,
         197,
         false,
         {C::DoorLike, C::DoorLikeAlso, C::NotLogoOrPage, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable,
          C::LineColor, C::Fill, C::In3DScene, C::Has3DBody, C::DoorOrLibraryWindow}},
        {T::Door,
         0,
         true,
         {C::DoorLike, C::DoorLikeAlso, C::NotLogoOrPage, C::Resizable, C::NotPageArea, C::LineColor, C::Fill,
          C::In3DScene, C::Has3DBody, C::DoorOrLibraryWindow}},
        {T::Window,
         0,
         false,
         {C::WindowLike, C::NotLogoOrPage, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor, C::Fill,
          C::In3DScene, C::Has3DBody}},
        {T::Logo, 0, false, {C::Resizable, C::NotPageArea, C::Groupable, C::LineColor, C::PictureBearing}},
        {T::Label, 0, false, {C::NotLogoOrPage, C::Rotatable, C::NotPageArea, C::Groupable, C::Fill}},
        {T::PageArea, 0, false, {C::Resizable, C::LineColor}},
        {T::Angle, 0, false, {C::NotLogoOrPage, C::Rotatable, C::Resizable, C::NotPageArea, C::LineColor}},
        {T::Rectangle,
         kPlLibPolygonBox,
         false,
         {C::NotLogoOrPage, C::Tiltable, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor,
          C::Fill, C::In3DScene, C::Has3DBody, C::PolygonLike}},
        {T::Library,
         kPlLibPolygonShape,
         false,
         {C::NotLogoOrPage, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor, C::Fill,
          C::In3DScene, C::Has3DBody, C::PolygonLike}},
        {T::Library,
         840,
         false,
         {C::NotLogoOrPage, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor, C::Fill,
          C::Library3D, C::In3DScene, C::Has3DBody}},
        {T::Polygon,
         0,
         false,
         {C::NotLogoOrPage, C::Tiltable, C::Rotatable, C::Resizable, C::NotPageArea, C::Groupable, C::LineColor,
          C::Fill, C::In3DScene, C::Has3DBody, C::PolygonLike}},
    };
    for (const Row& row : rows) {
        CPlPart part;
        part.Present = true;
        part.Type = row.type;
        part.LibObjID = row.lib;
        part.SnapToWall = row.snap;
        for (C cap : EnumMembers<C>()) {
            bool expected = std::find(row.holds.begin(), row.holds.end(), cap) != row.holds.end();
            EXPECT_EQ(part.HasCapability(cap), expected)
                << "type " << EnumNumber(row.type) << " lib " << row.lib << " capability " << EnumNumber(cap);
        }
    }
}

TEST_F(PartModelTest, CapabilitiesThatDependOnState)
{
    CPlPart part;
    part.Type = EPlPartType::Rectangle;
    EXPECT_FALSE(part.HasCapability(EPlCapability::In3DScene)) << "not present";
    part.Present = true;
    EXPECT_TRUE(part.HasCapability(EPlCapability::In3DScene));
    part.AppearFill.color = 0xEF00FF00;
    EXPECT_FALSE(part.HasCapability(EPlCapability::In3DScene)) << "hollow fill";
    EXPECT_FALSE(part.HasCapability(EPlCapability::Count));

    CPlPart picture;
    picture.Type = EPlPartType::Library;
    picture.LibObjID = kPlLibPicture;
    EXPECT_TRUE(picture.HasCapability(EPlCapability::LineColor));
    picture.Picture.Adopt(CreatePicBuf());
    EXPECT_FALSE(picture.HasCapability(EPlCapability::LineColor));
    picture.LibObjID = kPlLibOverlayPicture;
    EXPECT_TRUE(picture.HasCapability(EPlCapability::LineColor));
}

TEST_F(PartModelTest, EffectiveTypeFollowsTheLibraryShape)
{
    CPlPart part;
    part.Type = EPlPartType::Library;
    part.LibObjID = 26;
    EXPECT_EQ(part.EffectiveType(false), EPlPartType::Circle);
    EXPECT_EQ(part.EffectiveType(true), EPlPartType::Rectangle);
    part.LibObjID = 0;
    EXPECT_EQ(part.EffectiveType(false), EPlPartType::Library);
    part.Type = EPlPartType::Complex;
    EXPECT_EQ(part.EffectiveType(false), EPlPartType::Complex);
    EXPECT_EQ(part.EffectiveType(true), EPlPartType::Rectangle);
}

TEST_F(PartModelTest, AspectRatioRules)
{
    CPlPart circle;
    circle.Type = EPlPartType::Circle;
    EXPECT_TRUE(circle.KeepsAspectRatio());
    CPlPart box;
    EXPECT_FALSE(box.KeepsAspectRatio());

    CPlPart complex;
    complex.Type = EPlPartType::Complex;
    complex.SubParts = {Member(0, 0.0), Member(0, 180.0)};
    EXPECT_FALSE(complex.KeepsAspectRatio());
    complex.SubParts.push_back(Member(0, 90.0));
    EXPECT_TRUE(complex.KeepsAspectRatio());
    complex.SubParts.pop_back();
    complex.SubParts.push_back(circle);
    EXPECT_TRUE(complex.KeepsAspectRatio());

    CPlPart picture;
    picture.Type = EPlPartType::Library;
    picture.LibObjID = 172;
    EXPECT_FALSE(picture.KeepsAspectRatio());
    picture.AppearFill.texture = u"/a.png";
    EXPECT_TRUE(picture.KeepsAspectRatio());

    CPlPart upright;
    upright.LibObjID = 93;
    EXPECT_FALSE(upright.KeepsUprightAspectRatio());
    upright.AppearFill.texture = u"/a.png";
    EXPECT_TRUE(upright.KeepsUprightAspectRatio());
}

TEST_F(PartModelTest, MembersFollowTheComplexObjectOnlyWhereTheyHeldItsValue)
{
    CPlPart complex;
    complex.Type = EPlPartType::Complex;
    complex.LineColor = 0x111111;
    complex.TextColor = 0x222222;
    complex.LineStyle = 1;
    complex.AppearFill.color = 0x333333;
    complex.PropagateDefaultsToSubParts();

    CPlPart same = Member(0);
    same.LineColor = 0x111111;
    same.AppearFill = complex.AppearFill;
    same.TextColor = 0x222222;
    same.LineStyle = 1;
    CPlPart own = Member(1);
    own.LineColor = 0x0000FF;
    own.AppearFill.color = 0x00FF00;
    own.TextColor = 0x0000AA;
    own.LineStyle = 2;
    CPlPart unset = Member(2);
    unset.LineColor = kPlPartUnset;
    unset.AppearFill.color = kPlPartUnset;
    unset.TextColor = kPlPartUnset;
    unset.LineStyle = kPlPartUnsetStyle;
    unset.FillStyle = kPlPartUnsetStyle;
    complex.SubParts = {same, own, unset};

    complex.LineColor = 0x444444;
    complex.AppearFill.color = 0x555555;
    complex.TextColor = 0x666666;
    complex.LineStyle = 3;
    complex.PropagateDefaultsToSubParts();

    const CPlPart& a = complex.SubParts[0];
    EXPECT_EQ(a.LineColor, 0x444444u);
    EXPECT_EQ(a.AppearFill.color, 0x555555u);
    EXPECT_EQ(a.TextColor, 0x666666u);
    EXPECT_EQ(a.LineStyle, 3);
    const CPlPart& b = complex.SubParts[1];
    EXPECT_EQ(b.LineColor, 0x0000FFu);
    EXPECT_EQ(b.AppearFill.color, 0x00FF00u);
    EXPECT_EQ(b.TextColor, 0x0000AAu);
    EXPECT_EQ(b.LineStyle, 2);
    const CPlPart& c = complex.SubParts[2];
    EXPECT_EQ(c.LineColor, 0x444444u);
    EXPECT_EQ(c.AppearFill.color, 0x555555u);
    EXPECT_EQ(c.TextColor, 0x666666u);
    EXPECT_EQ(c.LineStyle, 3);
    EXPECT_EQ(c.FillStyle, complex.FillStyle);
    EXPECT_EQ(complex.BaseLineColor, 0x444444u);
    EXPECT_EQ(complex.BaseAppearFill->color, 0x555555u);
}

TEST_F(PartModelTest, HandDownDoesNotReachMembersOfMembers)
{
    CPlPart inner = Member(0);
    inner.Type = EPlPartType::Complex;
    CPlPart deep = Member(0);
    deep.LineColor = kPlPartUnset;
    inner.SubParts.push_back(deep);
    CPlPart outer;
    outer.Type = EPlPartType::Complex;
    outer.LineColor = 0x123456;
    outer.SubParts.push_back(inner);
    outer.PropagateDefaultsToSubParts();
    EXPECT_EQ(outer.SubParts[0].SubParts[0].LineColor, kPlPartUnset);
}

TEST_F(PartModelTest, SymbolInterfaceReadsTheFields)
{
    CPlPart part;
    part.LibObjID = 42;
    part.AppearFill.color = 0x010203;
    part.AppearFront.Edit().color = 0x040506;
    part.FileLink = u"http://x";
    part.AppearFill.texture = u"/t.png";
    IPlSymbolPart& symbol = part;
    EXPECT_EQ(symbol.GetLibObjID(), 42);
    EXPECT_EQ(symbol.GetFillColor(), 0x010203u);
    EXPECT_EQ(symbol.GetFrontColor(), 0x040506u);
    EXPECT_EQ(symbol.GetFileLink(), u"http://x");
    EXPECT_EQ(symbol.GetFillTextureFile(), u"/t.png");
    symbol.SetCaption(u"Chair");
    EXPECT_EQ(part.Caption, u"Chair");

    CPlPicBuf* overlay = CreatePicBuf();
    symbol.SetOverlayPicture(overlay);
    symbol.SetOverlayPicture(overlay);  // the same reference handed again
    EXPECT_EQ(overlay->RefCount(), 1);
    EXPECT_EQ(symbol.GetOverlayPicture(), overlay);
}

}  // namespace
