// Small helpers shared by the readers of other model formats: node names
// from free text, the ambient intensity of a material given as a colour,
// textures found beside a model under a name of another letter case or
// folder, and the trimming and line splitting of the text formats.
#pragma once

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/vectors.h"

#include <string>
#include <string_view>
#include <vector>

// The text with every character other than an ASCII letter or digit
// replaced by "_" (one for one, bytes above 127 too).
std::string MakeX3DName(std::string_view text);

// The sum of a[i] / b[i] over the components whose b[i] is not zero,
// divided by 3 whatever was skipped.
float AverageComponentRatio(const TVector3Single& a, const TVector3Single& b);
// The same over the first three components of two colours.
float AverageColorRatio(const TVector4Single& a, const TVector4Single& b);

// The URL, relative to the model's folder, under which the texture file is
// found: beside the model, in "textures/" or "Textures/", also by the part
// of the name after its last "/" or "\". A result other than textureName is
// reported with a warning; a texture found nowhere keeps its name.
std::string FindTextureFile(const std::string& modelUrl, const std::string& textureName);

// Equal texts when ASCII letter case is ignored (keywords of the text formats).
bool SameTextAscii(std::string_view a, std::string_view b);

// Characters below 33 removed at both ends.
std::string TrimControl(std::string_view text);
// The same part of the text, without a copy.
std::string_view TrimmedControl(std::string_view text);

// The text split at line ends: CR LF, LF and CR each end one line, so a
// blank line counts alike in either convention. A last line without a line
// end is kept when not empty.
std::vector<std::string_view> SplitTextLines(std::string_view text);
// The same lines handed over one by one, without a list of them.
template <class THandler> void ForEachTextLine(std::string_view text, const THandler& handler)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        handler(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        handler(text.substr(start));
}

// The whole content at the URL in one piece, opened with the options
// (soText for a text format); Download's failures pass on.
std::string ReadURLText(const std::string& url, TStreamOptions options = 0);
