// The viewer's command line: the scene file, then, from the plan editor,
// its window handle, the language file and whether the five standard views
// end the scene's viewpoint list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TViewerCommandLine {
    std::string SceneURL;
    std::uint64_t EditorWindow = 0;
    std::string LanguageFile;  // as given, empty when none
    bool StdViewsAtEnd = true;
};

// Takes every "--no-sound" out of the arguments, wherever it stands (the
// other parameters keep their places); whether there was one.
bool TakeNoSoundOption(std::vector<std::string>& arguments);
// Parameters counted from the first after the program name.
TViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& parameters);
// Decimal, or hexadecimal after "0x"; 0 for text that is no number.
std::uint64_t ParseWindowHandle(const std::string& text);
