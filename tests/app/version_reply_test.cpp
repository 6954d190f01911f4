#include <gtest/gtest.h>

#include <string>

#include "app/version_reply.h"

namespace {

CPlUpdateVersionInfo Read(const std::string& reply, int languageId = 0x409)
{
    CPlUpdateVersionInfo info;
    EXPECT_TRUE(ReadVersionReply(reply, languageId, info));
    return info;
}

TEST(VersionReply, GeneralSectionFillsEveryField)
{
    const CPlUpdateVersionInfo info =
        Read("[Other]\r\nVersionNum=999\r\n"
             "[Version]\r\nVersionNum=752\r\nVersionTxt=7.52\r\nDownload=https://m.example/get\r\n"
             "Description=One\\nTwo\r\nMajorVersionNum=0x320\r\nMajorVersionDesc=Big\\nstep\r\nUnknown=1\r\n");
    EXPECT_EQ(info.VersionNum, 752);
    EXPECT_EQ(info.VersionTxt, CPlStringW(u"7.52"));
    EXPECT_EQ(info.Download, CPlStringA("https://m.example/get"));
    EXPECT_EQ(info.Description, CPlStringW(u"One\r\nTwo"));
    EXPECT_EQ(info.MajorVersionNum, 800);
    EXPECT_EQ(info.MajorVersionDesc, CPlStringW(u"Big\r\nstep"));
}

TEST(VersionReply, LanguageSectionOverridesOnlyWhenItComesLater)
{
    const std::string general = "[Version]\r\nVersionNum=752\r\nDescription=English\r\n";
    const std::string german = "[D-0x0407]\r\nDescription=Deutsch\r\n";
    struct Row {
        std::string reply;
        int languageId;
        const char16_t* description;
    };
    const Row rows[] = {
        {general + german, 1031, u"Deutsch"},
        {german + general, 1031, u"English"},
        {general + german, 1033, u"English"},
        {general + "[D-0x0c0a]\r\nDescription=Espa\xF1ol\r\n", 3082, u"Espa\u00F1ol"},
        {general + "[D-0x0C0A]\r\nDescription=upper case\r\n", 3082, u"English"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Read(row.reply, row.languageId).Description, CPlStringW(row.description)) << row.reply;
    EXPECT_EQ(VersionReplyLanguageSection(1031), CPlStringA("D-0x0407"));
}

TEST(VersionReply, NumbersThatAreNoVersionReadAsZero)
{
    for (const char* value : {"", "soon", "-752", "0"}) {
        const CPlUpdateVersionInfo info =
            Read(std::string("[Version]\r\nVersionNum=") + value + "\r\nMajorVersionNum=" + value + "\r\n");
        EXPECT_EQ(info.VersionNum, 0) << value;
        EXPECT_EQ(info.MajorVersionNum, 0) << value;
    }
    EXPECT_EQ(Read("").VersionNum, 0);
    EXPECT_EQ(Read("VersionNum=752\r\n").VersionNum, 0) << "outside any section";
}

TEST(VersionReply, MarkedTextIsDecodedAndAnsiIsTheDefault)
{
    EXPECT_EQ(Read("\xEF\xBB\xBF[Version]\r\nVersionTxt=7.5 \xC3\xBC\r\n").VersionTxt, CPlStringW(u"7.5 \u00FC"));
    EXPECT_EQ(Read("[Version]\r\nVersionTxt=7.5 \xFC\r\n").VersionTxt, CPlStringW(u"7.5 \u00FC"));
    std::string wide = "\xFF\xFE";
    for (char c : std::string("[Version]\r\nVersionNum=760\r\n")) {
        wide += c;
        wide += '\0';
    }
    EXPECT_EQ(Read(wide).VersionNum, 760);
}

TEST(VersionReply, ReplyLongerThanTheLimitIsRefused)
{
    std::string reply = "[Version]\r\nVersionNum=760\r\nDescription=";
    reply.resize(kPlMaxVersionReplyBytes, 'x');
    EXPECT_EQ(Read(reply).VersionNum, 760) << "exactly the limit";
    reply += 'x';
    CPlUpdateVersionInfo info;
    EXPECT_FALSE(ReadVersionReply(reply, 0x409, info));
    EXPECT_EQ(info.VersionNum, 0);
}

TEST(VersionReply, WebAddresses)
{
    struct Row {
        const char* address;
        bool web;
    };
    const Row rows[] = {{"http://m.example/get", true},    {"HTTPS://m.example", true},
                        {"https://m.example/a?b=c", true}, {"http://", false},
                        {"https:///path", false},          {"ftp://m.example", false},
                        {"file:///etc/passwd", false},     {"m.example/get", false},
                        {"http://m.example/a b", false},   {"http://m.example/\x01", false},
                        {"http://m.example/\xE9", false},  {"", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsWebAddress(row.address), row.web) << row.address;
}

}  // namespace
