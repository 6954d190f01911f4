#include "app/help_topics.h"

#include <algorithm>
#include <cstdio>

// The rule a language file's page names follow, shared with the texture list.
#include "app/program_version.h"
#include "libraries/texture_updater.h"
#include "foundation/help_contexts.h"
#include "foundation/file_helpers.h"

namespace {

struct SHelpTopic {
    int context;
    const char16_t* anchor;
};

#define MIRVALE_HELP_TOPIC_ROW(name, context, anchor) {context, anchor},
constexpr SHelpTopic kHelpTopics[] = {MIRVALE_HELP_TOPICS(MIRVALE_HELP_TOPIC_ROW)};
#undef MIRVALE_HELP_TOPIC_ROW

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
        anchor = HelpTopicAnchor(kPlTopicWallEditor);
    if (sideEditor)
        anchor = HelpTopicAnchor(kPlTopicSideEditor);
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
