// Named lists of file-name patterns for open and save dialogs, kept
// independent of any dialog.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/value_lists.h"

#include <initializer_list>
#include <string>

class TFileFilter {
public:
    std::string Name;  // shown to the user
    TZidariStringList Patterns;  // masks such as *.wrl
};

class TFileFilterList : public TZidariObjectList<TFileFilter> {
public:
    explicit TFileFilterList(bool freeObjects = true) : TZidariObjectList<TFileFilter>(freeObjects) { }

    void AddFilter(const std::string& name, std::initializer_list<std::string> patterns);
    // Names and mask lists alternating, separated by "|"; masks separated
    // by ";". A name starting with "*" becomes the default filter.
    void AddFiltersFromString(std::string_view text);

    // Index of the filter selected at first.
    std::int32_t DefaultFilter = 0;
};
