#include "viewer/engine/base/data_uri.h"

#include "viewer/engine/base/logging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_warnings;

void RecordWarning(int, const std::string& category, const std::string& message)
{
    g_warnings.push_back(category + ": " + message);
}

// Records the warnings given while it lives.
class WarningRecorder {
public:
    WarningRecorder() : m_previous(SetOnWarning(&RecordWarning)) { g_warnings.clear(); }
    ~WarningRecorder() { SetOnWarning(m_previous); }
    const std::vector<std::string>& Warnings() const { return g_warnings; }

private:
    TWarningProc m_previous;
};

std::string ReadAll(TStream& stream)
{
    std::string result;
    char buffer[7];
    for (;;) {
        std::int64_t n = stream.Read(buffer, sizeof buffer);
        if (n <= 0)
            return result;
        result.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string Payload(const std::string& uri, bool forceMemoryStream = false)
{
    TDataURI data;
    data.SetForceMemoryStream(forceMemoryStream);
    data.SetURI(uri);
    TStream* stream = data.Stream();
    return stream ? ReadAll(*stream) : "<none>";
}

struct HeaderRow {
    const char* Uri;
    bool Valid;
    const char* MimeType;
    bool Base64;
    const char* Charset;
    const char* Prefix;
    std::vector<std::string> Warnings;
};

TEST(DataUriTest, HeaderIsParsedIntoTypeParametersAndPrefix)
{
    const HeaderRow rows[] = {
        {"data:,abc", true, "text/plain", false, "US-ASCII", "data:", {}},
        {"data:model/vrml;base64,AAAA", true, "model/vrml", true, "US-ASCII", "data:model/vrml;base64", {}},
        {"DATA:text/html;charset=UTF-8,x", true, "text/html", false, "UTF-8", "DATA:text/html;charset=UTF-8", {}},
        {"data:;CHARSET=utf-8,x", true, "text/plain", false, "utf-8", "data:;CHARSET=utf-8", {}},
        {"data:a/b;BASE64,x",
         true,
         "a/b",
         false,
         "US-ASCII",
         "data:a/b;BASE64",
         {"Data URI: Invalid part \"BASE64\" (expected \"base64\" or \"charset=...\")"}},
        {"data:text/plain abc",
         true,
         "text/plain",
         false,
         "US-ASCII",
         "data:text/plain",
         {"Data URI: Header terminated by space, which is invalid (you should terminate with a comma)"}},
        {"data:text/plain;base64",
         false,
         "text/plain",
         false,
         "US-ASCII",
         "",
         {"Data URI: Unexpected end (expected \",\")"}},
        {"http://a/b,c", false, "text/plain", false, "US-ASCII", "", {"Data URI: Not a data URI scheme"}},
    };
    for (const HeaderRow& row : rows) {
        WarningRecorder recorder;
        TDataURI data;
        data.SetURI(row.Uri);
        EXPECT_EQ(data.Valid(), row.Valid) << row.Uri;
        EXPECT_EQ(data.MimeType(), row.MimeType) << row.Uri;
        EXPECT_EQ(data.Base64(), row.Base64) << row.Uri;
        EXPECT_EQ(data.Charset(), row.Charset) << row.Uri;
        EXPECT_EQ(data.URIPrefix(), row.Prefix) << row.Uri;
        EXPECT_EQ(recorder.Warnings(), row.Warnings) << row.Uri;
        EXPECT_EQ(data.Stream() != nullptr, row.Valid) << row.Uri;
    }
}

TEST(DataUriTest, PayloadIsTakenByteForByteWithoutPercentDecoding)
{
    EXPECT_EQ(Payload("data:,a%20b,c"), "a%20b,c");
    EXPECT_EQ(Payload("data:,"), "");
    EXPECT_EQ(Payload("data:text/plain x y"), "x y");
    EXPECT_EQ(Payload("data:a/b;BASE64,YWJj"), "YWJj");
}

TEST(DataUriTest, Base64PayloadInLinesOf76CharactersDecodes)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>(i * 7 % 256);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        std::uint32_t bits = std::uint32_t(std::uint8_t(text[i])) << 16;
        std::size_t n = std::min<std::size_t>(3, text.size() - i);
        if (n > 1)
            bits |= std::uint32_t(std::uint8_t(text[i + 1])) << 8;
        if (n > 2)
            bits |= std::uint8_t(text[i + 2]);
        for (std::size_t k = 0; k < 4; ++k)
            encoded += k <= n ? alphabet[(bits >> (18 - 6 * k)) & 63] : '=';
    }
    std::string lines;
    for (std::size_t i = 0; i < encoded.size(); i += 76)
        lines += encoded.substr(i, 76) + "\r\n";
    ASSERT_GT(lines.size(), 76u * 3);
    EXPECT_EQ(Payload("data:application/octet-stream;base64," + lines), text);
    EXPECT_EQ(Payload("data:application/octet-stream;base64," + lines, true), text);
}

TEST(DataUriTest, Base64EndsAtPaddingAndKeepsPartialGroups)
{
    EXPECT_EQ(Payload("data:;base64,YWJjZA==ignored"), "abcd");
    EXPECT_EQ(Payload("data:;base64,YW Jj ZGU"), "abcde");
    EXPECT_EQ(Payload("data:;base64,"), "");
}

TEST(DataUriTest, ForceMemoryStreamGivesPlainMemoryStream)
{
    TDataURI data;
    data.SetForceMemoryStream(true);
    data.SetURI("data:;base64,YWJj");
    EXPECT_NE(dynamic_cast<TMemoryStream*>(data.Stream()), nullptr);
    std::unique_ptr<TStream> owned = data.ExtractStream();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->Size(), 3);
    EXPECT_EQ(ReadAll(*owned), "abc");
    // The object forgot the extracted stream and makes a new one.
    ASSERT_NE(data.Stream(), nullptr);
    EXPECT_NE(data.Stream(), owned.get());
}

TEST(DataUriTest, DecodingStreamKnowsItsSizeAndSeeksBothWays)
{
    TDataURI data;
    data.SetURI("data:;base64,MDEy\nMzQ1\nNjc4OQ==");
    TStream* stream = data.Stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(dynamic_cast<TMemoryStream*>(stream), nullptr);
    EXPECT_EQ(stream->Size(), 10);
    EXPECT_EQ(stream->Seek(7, TSeekOrigin::soBeginning), 7);
    EXPECT_EQ(ReadAll(*stream), "789");
    EXPECT_EQ(stream->Seek(-8, TSeekOrigin::soEnd), 2);
    char two[2];
    ASSERT_EQ(stream->Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "23");
    EXPECT_EQ(stream->Position(), 4);
}

TEST(DataUriTest, NewUrlDiscardsThePreviousPayload)
{
    TDataURI data;
    data.SetURI("data:,first");
    ASSERT_NE(data.Stream(), nullptr);
    data.SetURI("data:,second");
    EXPECT_EQ(ReadAll(*data.Stream()), "second");
    EXPECT_TRUE(TDataURI::IsDataURI(" Data:x"));
    EXPECT_FALSE(TDataURI::IsDataURI("file:///data:x"));
}

}  // namespace
