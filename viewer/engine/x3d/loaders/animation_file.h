// Animation files (".tanim"): a small XML document listing the model files
// of a precalculated animation with their times and the settings of its
// playing.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/value_lists.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The settings of a precalculated animation, with the defaults of a file
// that names none.
struct TTanimSettings {
    std::int32_t ScenesPerTime = 30;
    float EqualityEpsilon = 0.001f;
    bool TimeLoop = false;
    bool TimeBackwards = false;
};

// Reads the animation file at the URL: the frame URLs (resolved against the
// file's URL) in order, their times and the settings. Format errors throw
// (ECheckFailed for a wrong root or child element, Exception otherwise).
void LoadTanimFile(const std::string& url, std::vector<std::string>& modelUrls, TSingleList& times,
                   std::int32_t& scenesPerTime, float& equalityEpsilon, bool& timeLoop, bool& timeBackwards);

// The same over an "animation" element already parsed; baseUrl resolves the frame URLs.
void ReadTanimElement(const pugi::xml_node& element, const std::string& baseUrl, std::vector<std::string>& modelUrls,
                      TSingleList& times, TTanimSettings& settings);
