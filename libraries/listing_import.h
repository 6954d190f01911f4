#pragma once
// Objects from a delimited text listing (one object per line, fields separated by one
// chosen character and by Tab), placed on the current floor or added to the user's own
// library. The import dialog fills the settings from its controls.

#include <vector>

#include "foundation/string_w.h"

class CPlAppCore;
class CPlIniFileReader;
class CPlPart;
class CPlProject;
class CPlUserLibrary;

// Attribute codes of the columns, in the order of the dialog's attribute list.
enum EPlListingAttribute {
    kPlListIgnore = 0,
    kPlListTypeOrCaption,
    kPlListCaption,
    kPlListWidth,
    kPlListLength,
    kPlListHeight,
    kPlListSize,
    kPlListPosX,
    kPlListPosY,
    kPlListPosZ,
    kPlListPosition,
    kPlListRotation,
    kPlListLineColor,
    kPlListFillColor,
    kPlListFrontColor,
    kPlListTransparency,
    kPlListTexture,
    kPlListLink,
    kPlListCustomId,
    kPlListPrice,
    kPlListThumbnailFile,
    kPlListThumbnailIndex,
    kPlListPrototype,
    kPlListPrototypeWidth,
    kPlListPrototypeLength,
    kPlListPrototypeHeight,
    kPlListAttributeCount
};

struct SPlListingSettings {
    CPlStringW sourcePath;  // as the file chooser gave it, backslashes allowed
    CPlStringW separators = u";";  // only the first character counts; Tab always separates
    bool heading = false;  // the first line holds column headings
    int unitIndex = 1;  // unit of the listing's lengths
    std::vector<int> columns;  // attribute code of each column taking part
};

class CPlListingImport {
public:
    CPlListingImport(CPlAppCore& core, const SPlListingSettings& settings) : m_core(core), m_settings(settings) { }

    // The fields of the line: leading blanks dropped, quoted fields with "" as a quote,
    // text after a closing quote dropped, no empty field for a final separator.
    static void SplitListingLine(std::vector<CPlStringW>& fields, const CPlStringW& line, const CPlStringW& separators);
    // The next line that is not empty; false at the end of the file.
    [[nodiscard]] static bool ReadListingLine(CPlIniFileReader& reader, CPlStringW& line);

    // One object per line into the project's current floor or into the library (exactly
    // one of them); the number made is reported under the caption. True when at least
    // one object was made; false at once without a target.
    [[nodiscard]] bool ImportListing(CPlProject* project, CPlUserLibrary* library, const CPlStringW& reportCaption);

private:
    // The objects of every row made, under a progress shown as the file is read; the
    // number made.
    int ImportRows(CPlProject* project, CPlUserLibrary* library, const CPlStringW& progressText);
    // Applies one field to the new object.
    void ApplyField(CPlPart& part, int attribute, const CPlStringW& text);
    void ApplyTypeOrCaption(CPlPart& part, const CPlStringW& text);

    CPlAppCore& m_core;
    const SPlListingSettings& m_settings;
    // Of the current run.
    bool m_toLibrary = false;
    double m_factor = 1.0;
    CPlStringW m_baseFolder;
    bool m_captionSet = false;
};
