#include "platform/link_payloads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

namespace {

std::uint32_t Uint32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

float FloatAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t bits = Uint32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(LinkPayloads, TokenIsFourLittleEndianBytes)
{
    EXPECT_EQ(EncodeTokenPayload(0x0A0B0C0Du), std::string("\x0D\x0C\x0B\x0A", 4));
    EXPECT_EQ(DecodeTokenPayload(EncodeTokenPayload(0xFEDCBA98u)), 0xFEDCBA98u);
    for (const std::string& wrong : {std::string(), std::string(3, 'a'), std::string(5, 'a')})
        EXPECT_FALSE(DecodeTokenPayload(wrong)) << wrong.size();
}

TEST(LinkPayloads, ViewpointRecordLayout)
{
    struct Case {
        std::string name;
        std::size_t bytes;  // the whole record
        std::string nameSent;
    };
    const std::vector<Case> cases = {
        {"", 32, ""},
        {"Sal\xC3\xB3n", 38, "Sal\xC3\xB3n"},  // five characters, six bytes
        {std::string("Hall\0way", 8), 36, "Hall"},  // the name ends at a zero byte
    };
    for (const Case& c : cases) {
        SLinkViewpoint viewpoint;
        viewpoint.Position[0] = 1.5f;
        viewpoint.Position[1] = -2.25f;
        viewpoint.Position[2] = 1e6f;
        viewpoint.Direction[0] = 0.0f;
        viewpoint.Direction[1] = -3.0f;  // not normalised
        viewpoint.Direction[2] = 4.0f;
        viewpoint.Navigation = 2;
        viewpoint.Name = c.name;
        const std::string record = EncodeLinkViewpoint(viewpoint);
        ASSERT_EQ(record.size(), c.bytes) << c.nameSent;
        EXPECT_EQ(FloatAt(record, 0), 1.5f);
        EXPECT_EQ(FloatAt(record, 4), -2.25f);
        EXPECT_EQ(FloatAt(record, 8), 1e6f);
        EXPECT_EQ(FloatAt(record, 16), -3.0f);
        EXPECT_EQ(FloatAt(record, 20), 4.0f);
        EXPECT_EQ(Uint32At(record, 24), 2u);
        EXPECT_EQ(Uint32At(record, 28), c.nameSent.size());
        EXPECT_EQ(record.substr(32), c.nameSent);

        std::optional<SLinkViewpoint> back = DecodeLinkViewpoint(record);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Name, c.nameSent);
        EXPECT_EQ(back->Navigation, 2);
        EXPECT_EQ(back->Direction[2], 4.0f);
    }
}

TEST(LinkPayloads, ViewpointRecordThatDoesNotFitIsRefused)
{
    SLinkViewpoint viewpoint;
    viewpoint.Name = "Kitchen";
    const std::string record = EncodeLinkViewpoint(viewpoint);
    std::string huge = record;
    huge.replace(28, 4, "\xFF\xFF\xFF\x7F");  // the largest length, far past the bytes
    const std::vector<std::string> refused = {
        record.substr(0, 31),  // no whole head
        record.substr(0, record.size() - 1),  // the name runs past the end
        huge,
    };
    for (const std::string& bytes : refused)
        EXPECT_FALSE(DecodeLinkViewpoint(bytes)) << bytes.size();
    // Bytes after the name are left alone.
    std::optional<SLinkViewpoint> longer = DecodeLinkViewpoint(record + "tail");
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->Name, "Kitchen");
}

TEST(LinkPayloads, ViewpointRecordWithoutPositiveNameLengthHasNoName)
{
    SLinkViewpoint viewpoint;
    viewpoint.Position[0] = 2.5f;
    viewpoint.Navigation = 1;
    viewpoint.Name = "Hall";
    const std::string record = EncodeLinkViewpoint(viewpoint);
    // Signed lengths of 0 or less, with and without bytes after the head.
    for (const char* length : {"\x00\x00\x00\x00", "\xFC\xFF\xFF\xFF", "\x00\x00\x00\x80"}) {
        for (std::size_t size : {LinkViewpointHeadSize, record.size()}) {
            std::string bytes = record.substr(0, size);
            bytes.replace(28, 4, std::string(length, 4));
            std::optional<SLinkViewpoint> back = DecodeLinkViewpoint(bytes);
            ASSERT_TRUE(back) << size;
            EXPECT_TRUE(back->Name.empty());
            EXPECT_EQ(back->Position[0], 2.5f);
            EXPECT_EQ(back->Navigation, 1);
        }
    }
}
