#include "app/help_topics.h"

#include <algorithm>
#include <cstdio>

// The rule a language file's page names follow, shared with the texture list.
#include "app/program_version.h"
#include "libraries/texture_updater.h"
#include "foundation/file_helpers.h"

namespace {

struct SHelpTopic {
    int context;
    const char16_t* anchor;
};

constexpr SHelpTopic kHelpTopics[] = {{2, u"#installation"},
                                      {3, u"#upgrade"},
                                      {4, u"#gettingstarted"},
                                      {5, u"#addingobjects"},
                                      {6, u"#catalogue"},
                                      {7, u"#saving"},
                                      {8, u"#labels"},
                                      {9, u"#localization"},
                                      {10, u"#explore3D"},
                                      {11, u"#layers"},
                                      {12, u"#walleditor"},
                                      {13, u"#sideeditor"},
                                      {20, u"#RoomPropertiesDlg"},
                                      {21, u"#EditWallsDlg"},
                                      {22, u"#LibraryDlg"},
                                      {23, u"#ObjectPropertiesDlg"},
                                      {24, u"#LabelPropertiesDlg"},
                                      {25, u"#PartsListDlg"},
                                      {26, u"#Explore3DDlg"},
                                      {27, u"#LocalCoordDlg"},
                                      {28, u"#PrintDlg"},
                                      {29, u"#OptionsDlg"},
                                      {30, u"#MergeRoomsDlg"},
                                      {31, u"#TransformDlg"},
                                      {32, u"#EditRoomsDlg"},
                                      {33, u"#selections"},
                                      {34, u"#ExportHTMLDlg"},
                                      {35, u"#NewProjectWizard"},
                                      {36, u"#EditWallsDlg"},
                                      {37, u"#AdditionalLibraryDlg"},
                                      {38, u"#ImportObjectsDlg"}};

}  // namespace

CPlStringW HelpPagePath(const CPlStringW& programFolder, const CPlStringW& languageHelpFile)
{
    return FileInAnyCase(programFolder,
                         IsPlainFileName(languageHelpFile) ? languageHelpFile : CPlStringW(u"Mirval.html"));
}

CPlStringW HelpTopicAnchor(int context)
{
    for (const SHelpTopic& topic : kHelpTopics) {
        if (topic.context == context)
            return topic.anchor;
    }
    return CPlStringW();
}

CPlStringW HelpModeAnchor(bool wallEditor, bool sideEditor, bool polygonEditor)
{
    CPlStringW anchor;
    if (wallEditor)
        anchor = u"#EditWallsDlg";
    if (sideEditor)
        anchor = u"#sideeditor";
    if (polygonEditor)
        anchor = u"#polygons";
    return anchor;
}

std::vector<CPlStringW> EveryHelpAnchor()
{
    std::vector<CPlStringW> anchors;
    const auto add = [&anchors](const CPlStringW& anchor) {
        if (!anchor.IsEmpty() && std::find(anchors.begin(), anchors.end(), anchor) == anchors.end())
            anchors.push_back(anchor);
    };
    for (const SHelpTopic& topic : kHelpTopics)
        add(topic.anchor);
    for (int modes = 0; modes < 8; ++modes)
        add(HelpModeAnchor(modes & 1, modes & 2, modes & 4));
    return anchors;
}

CPlStringW AboutBoxText(const CPlStringW& versionWord, const unsigned* version, const CPlStringW& credits)
{
    CPlStringW text = CPlStringW(u"Mirvale, ") + versionWord + u" " + kPlVersionText;
    if (version != nullptr) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "  (%u.%u.%u.%u)", version[0], version[1], version[2], version[3]);
        for (const char* c = numbers; *c != '\0'; ++c)
            text += static_cast<char16_t>(*c);
    } else {
        text += u"   ";
    }
    text += u"\nHome interior planning for Linux\n";
    if (!credits.IsEmpty())
        text += credits + u"\n";
    text += u"\n";
    return text;
}
