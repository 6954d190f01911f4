#pragma once
// Helpers of the placed-object tests: settings restored after each test, a core with a
// small object library, and the write and read of object sections as a floor does them.

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "drawing/drawing_services.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/options.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace mirvale_test {

inline CPlStringW Wide(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

// A core whose object library holds the heights and prototypes the test gives it.
class FakePartCore : public IPlPartCore {
public:
    bool StartupCompleted() override { return startupDone; }
    double LibraryPartZHeight(int32_t id) override
    {
        auto found = zHeights.find(id);
        return found != zHeights.end() ? found->second : -1.0;
    }
    CPlStringW LibraryPartWrlProto(int32_t id) override
    {
        auto found = protos.find(id);
        return found != protos.end() ? found->second : CPlStringW();
    }
    int32_t FindOrAddLibraryPage(const CPlStringW& name) override
    {
        pagesAsked.push_back(name);
        return IPlPartCore::FindOrAddLibraryPage(name);
    }
    const CPlProjectUnits* CurrentProjectUnits() override { return units; }

    bool startupDone = false;
    std::map<int32_t, double> zHeights;
    std::map<int32_t, CPlStringW> protos;
    std::vector<CPlStringW> pagesAsked;
    const CPlProjectUnits* units = nullptr;
};

// Library item names for the display-name rule.
class FakeNames : public IPlDrawingServices {
public:
    CPlStringW GetLibraryObjectName(int id) override
    {
        auto found = names.find(id);
        return found != names.end() ? found->second : CPlStringW();
    }
    std::map<int, CPlStringW> names;
};

// Installs the desktop services and the fake core, keeps the settings with the colour
// defaults at plain values, and checks that every picture taken was released.
class PartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedOptions = *CPlOptions::GetInstance();
        CPlOptions& options = *CPlOptions::GetInstance();
        options.DefLineColor = 0;
        options.DefTextColor = 0;
        options.DefFillColor = 0xD9FFFF;
        options.DefFillStyle = 0;
        options.DefMeasLineEnds = 0;
        SetAppHelperCallback(&helper);
        SetPartCore(&core);
        m_pictures = CPlPicRepos::Instance().Items().size();
    }
    void TearDown() override
    {
        EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_pictures) << "a picture was not released";
        SetPartCore(nullptr);
        SetDrawingServices(nullptr);
        SetAppHelperCallback(nullptr);
        *CPlOptions::GetInstance() = m_savedOptions;
    }

    CPlAppHelperDesktop helper;
    FakePartCore core;

private:
    CPlOptions m_savedOptions;
    size_t m_pictures = 0;
};

// The objects' sections as the floor writes them: "Part1", "Part2", ... over the present
// objects, into the clipboard text form (no file).
inline CPlStringA WriteParts(std::vector<CPlPart>& parts, bool library = false)
{
    CPlStringWriter writer;
    int number = 0;
    for (CPlPart& part : parts) {
        if (part.Present)
            part.Save(writer, CPlStringA("Part") + CPlStringA(++number), library, nullptr);
    }
    return writer.GetText();
}

// Every "Part" section of the text read into a new slot, the members regrouped and the
// free slots dropped, as a floor reads them.
inline std::vector<CPlPart> ReadParts(const CPlStringA& text, int version = 720,
                                      EPlSourceKind sourceKind = kPlSourceProject,
                                      const CPlStringW& folder = CPlStringW())
{
    CPlStringReader reader(text, kPlCodePageUtf8);
    reader.FileVersion = version;
    reader.SourceKind = sourceKind;
    std::vector<CPlPart> slots;
    reader.ReadFirstSection();
    while (!reader.SectionName.IsEmpty()) {
        if (reader.SectionName.Left(4) == "Part") {
            slots.emplace_back();
            slots.back().LoadFromReader(reader);
        } else {
            reader.ReadSection(nullptr);
        }
    }
    GroupLoadedMembers(slots);
    std::vector<CPlPart> present;
    for (CPlPart& part : slots) {
        if (part.Present)
            present.push_back(std::move(part));
    }
    return present;
}

// One object read from the key lines of one section (no header needed).
inline CPlPart ReadPart(const std::string& keys, int version = 720, EPlSourceKind sourceKind = kPlSourceProject)
{
    std::vector<CPlPart> parts = ReadParts(CPlStringA("[Part1]\r\n" + keys), version, sourceKind);
    return parts.empty() ? CPlPart() : parts.front();
}

// The key names of one section of the text, in order.
inline std::vector<std::string> SectionKeys(const CPlStringA& text, const std::string& section)
{
    std::vector<std::string> keys;
    const std::string header = "[" + section + "]\r\n";
    size_t at = text.find(header);
    if (at == std::string::npos)
        return keys;
    at += header.size();
    while (at < text.size() && text[at] != '[') {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return keys;
}

// The value of one key of one section, or "<none>".
inline std::string SectionValue(const CPlStringA& text, const std::string& section, const std::string& key)
{
    const std::string header = "[" + section + "]\r\n";
    size_t at = text.find(header);
    if (at == std::string::npos)
        return "<none>";
    const size_t end = text.find("\r\n[", at + header.size());
    const std::string body = text.substr(at + header.size(), end == std::string::npos ? std::string::npos : end - at);
    const std::string needle = "\n" + key + "=";
    const size_t found = ("\n" + body).find(needle);
    if (found == std::string::npos)
        return "<none>";
    const size_t start = found + needle.size() - 1;
    return body.substr(start, body.find("\r\n", start) - start);
}

}  // namespace mirvale_test
