#include "libraries/listing_import.h"

#include <cmath>
#include <cstdio>

#include "core/application_core.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/user_library.h"
#include "foundation/app_helper.h"
#include "foundation/c_locale.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/ini_reader.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "foundation/progress_scope.h"

namespace {

constexpr uint32_t kNoFillColor = 0xEFFFFFFF;
// Type / Caption names the plain types up to the QR code; the others have no text.
constexpr EPlPartType kLastNamedType = EPlPartType::QrCode;

// Equal ignoring the case of the letters A to Z only.
bool EqualsAsciiNoCase(const CPlStringW& a, const CPlStringW& b)
{
    if (a.Length() != b.Length())
        return false;
    for (int i = 0; i < a.Length(); ++i) {
        char16_t x = a.CharAt(i);
        char16_t y = b.CharAt(i);
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - u'a' + u'A');
        if (x != y)
            return false;
    }
    return true;
}

// A number of the listing times the factor, or def when the text holds no number or the
// product is no plan number (the rule of the project file, so that a saved import reads
// back as it was made).
double ScanScaled(const CPlStringW& text, double factor, double def)
{
    return PlanNumberOr(ScanDoubleDef(text, std::nan("")) * factor, def);
}

// Three numbers read by the pattern in the "C" conventions, each times the factor; false
// unless all three are plan numbers.
bool ScanTriple(const CPlStringW& text, const char* pattern, double factor, double values[3])
{
    const CPlStringA narrow = WideToAnsi(text);
    CPlCLocaleScope cLocale;
    double read[3];
    if (std::sscanf(narrow.CStr(), pattern, &read[0], &read[1], &read[2]) != 3)
        return false;
    for (double& value : read) {
        value = PlanNumberOr(value * factor, std::nan(""));
        if (std::isnan(value))
            return false;
    }
    for (int i = 0; i < 3; ++i)
        values[i] = read[i];
    return true;
}

// The lines of the file that hold something, found by a pass over its bytes; 0 when it
// cannot be read. A line break of a UTF-16 file is counted like one of bytes.
size_t CountFilledLines(const CPlStringW& path)
{
    std::FILE* file = CurrentAppHelper()->OpenFile(path, false);
    if (file == nullptr)
        return 0;
    std::vector<char> chunk(1 << 16);
    size_t lines = 0;
    bool filled = false;
    size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            const char ch = chunk[i];
            if (ch == '\n') {
                lines += filled ? 1 : 0;
                filled = false;
            } else if (ch != '\r') {
                filled = true;
            }
        }
    }
    std::fclose(file);
    return lines + (filled ? 1 : 0);
}

}  // namespace

void CPlListingImport::SplitListingLine(std::vector<CPlStringW>& fields, const CPlStringW& line,
                                        const CPlStringW& separators)
{
    const char16_t separator = separators.IsEmpty() ? u'\t' : separators.CharAt(0);
    auto endsField = [separator](char16_t ch) { return ch == u'\t' || ch == separator; };
    fields.clear();
    const int n = line.Length();
    int i = 0;
    while (i < n) {
        while (i < n && line.CharAt(i) == u' ')
            ++i;
        CPlStringW field;
        if (i < n && line.CharAt(i) == u'"') {
            ++i;
            while (i < n && line.CharAt(i) != u'"') {
                field += line.CharAt(i++);
                while (i + 1 < n && line.CharAt(i) == u'"' && line.CharAt(i + 1) == u'"') {
                    field += u'"';
                    i += 2;
                }
            }
            if (i < n)
                ++i;
        } else {
            while (i < n && !endsField(line.CharAt(i)))
                field += line.CharAt(i++);
        }
        while (i < n && !endsField(line.CharAt(i)))
            ++i;
        if (i < n)
            ++i;
        fields.push_back(field);
    }
}

bool CPlListingImport::ReadListingLine(CPlIniFileReader& reader, CPlStringW& line)
{
    // An empty line is passed over; only the end of the file ends the listing.
    while (reader.IsOpen() && reader.RemainingBytes() > 0) {
        line = reader.ReadLine();
        if (!line.IsEmpty())
            return true;
    }
    line.Clear();
    return false;
}

bool CPlListingImport::ImportListing(CPlProject* project, CPlUserLibrary* library, const CPlStringW& reportCaption)
{
    if (project == nullptr && library == nullptr)
        return false;
    m_toLibrary = project == nullptr;
    const int count = ImportRows(project, library, reportCaption);

    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW report = texts.GetMessageText(120, u"Number of imported objects:");
    report += u" ";
    report += CPlStringW(count);
    CurrentAppHelper()->ShowMessageBox(report, reportCaption, kPlMsgIconInformation | kPlMsgOk, nullptr);
    return count > 0;
}

int CPlListingImport::ImportRows(CPlProject* project, CPlUserLibrary* library, const CPlStringW& progressText)
{
    const CPlStringW path = m_settings.sourcePath.BackslashesToSlashes();
    // A long listing shows its progress as the reader goes through the file.
    CPlProgressScope progress(progressText);
    CPlIniFileReader reader(path, 0);
    m_baseFolder = path.ExtractFolder();
    CPlStringW line;
    if (m_settings.heading)
        (void)ReadListingLine(reader, line);  // a file of only the heading imports nothing
    const size_t rows = m_settings.columns.size();
    const int targetUnit = m_toLibrary ? kPlUnitCm : project->UnitIndex;
    m_factor = UnitCentimetres(m_settings.unitIndex) / UnitCentimetres(targetUnit);
    CPlFloor* floor = m_toLibrary ? nullptr : project->GetCurrentFloor();
    // The new objects' slots made at once, not by growing the floor's slots row by row.
    if (floor != nullptr)
        floor->ReserveParts(CountFilledLines(path));

    int count = 0;
    std::vector<CPlStringW> fields;
    while (ReadListingLine(reader, line)) {
        SplitListingLine(fields, line, m_settings.separators);
        CPlPart* part = nullptr;
        if (floor != nullptr) {
            part = floor->AddPart(nullptr, false);
            part->Layer = floor->ViewLayers.Active;
            part->Width /= project->BaseZoom;
            part->Height /= project->BaseZoom;
            part->ZHeight /= project->BaseZoom;
        } else {
            part = library->AddPart(nullptr, true);
        }
        m_captionSet = false;
        for (size_t i = 0; i < fields.size() && i < rows; ++i)
            ApplyField(*part, m_settings.columns[i], fields[i]);

        part->Present = true;
        if (part->Width <= 0)
            part->Width = 1.0;
        if (part->Height <= 0)
            part->Height = 1.0;
        if (part->ZHeight <= 0)
            part->ZHeight = 1.0;
        if (part->Type == EPlPartType::Door || part->Type == EPlPartType::Window)
            part->SnapToWall = true;
        else if (part->Type == EPlPartType::Line)
            part->Width = 1.0;
        else if (part->Type == EPlPartType::Compass)
            part->AppearFill.color = kNoFillColor;
        part->InvalidateCache();
        ++count;
    }
    return count;
}

void CPlListingImport::ApplyField(CPlPart& part, int attribute, const CPlStringW& text)
{
    const double f = m_factor;
    double triple[3];
    switch (attribute) {
    case kPlListTypeOrCaption: ApplyTypeOrCaption(part, text); break;
    case kPlListCaption:
        part.Caption = text;
        m_captionSet = true;
        break;
    case kPlListWidth: part.Width = ScanScaled(text, f, part.Width); break;
    case kPlListLength: part.Height = ScanScaled(text, f, part.Height); break;
    case kPlListHeight: part.ZHeight = ScanScaled(text, f, part.ZHeight); break;
    case kPlListSize:
        if (ScanTriple(text, "%lfx%lfx%lf", f, triple)) {
            part.Width = triple[0];
            part.Height = triple[1];
            part.ZHeight = triple[2];
        }
        break;
    case kPlListPosX: part.PosX = ScanScaled(text, f, 0.0); break;
    case kPlListPosY: part.PosY = ScanScaled(text, f, 0.0); break;
    case kPlListPosZ: part.PosZ = ScanScaled(text, f, 0.0); break;
    case kPlListPosition:
        if (ScanTriple(text, "%lf,%lf,%lf", f, triple)) {
            part.PosX = triple[0];
            part.PosY = triple[1];
            part.PosZ = triple[2];
        }
        break;
    case kPlListRotation: part.Rotation = ScanPlanNumber(text, 0.0); break;
    case kPlListLineColor: part.LineColor = static_cast<uint32_t>(text.ToInt(static_cast<int>(part.LineColor))); break;
    case kPlListFillColor:
        part.AppearFill.color = static_cast<uint32_t>(text.ToInt(static_cast<int>(part.AppearFill.color)));
        break;
    case kPlListFrontColor:
        part.AppearFront.Edit().color = static_cast<uint32_t>(text.ToInt(static_cast<int>(part.AppearFront->color)));
        break;
    case kPlListTransparency:
        part.AppearFill.transparency =
            IntegerOrDefault(text.ToInt(part.AppearFill.transparency), part.AppearFill.transparency);
        break;
    case kPlListTexture: part.AppearFill.texture = ResolveStoredPath(text, m_baseFolder); break;
    case kPlListLink: part.FileLink = text; break;
    case kPlListCustomId: part.CustomID = text; break;
    case kPlListPrice: part.Price = IntegerOrDefault(ScanScaled(text, 100, 0.0) + 0.5, 0); break;
    case kPlListThumbnailFile: part.Lib3DImgPng = ResolveStoredPath(text, m_baseFolder); break;
    case kPlListThumbnailIndex: part.Lib3DImgIdx = text.ToInt(0); break;
    case kPlListPrototype: part.WrlProto = ResolveStoredPath(text, m_baseFolder); break;
    case kPlListPrototypeWidth: part.WrlProtoWidth = ScanPlanNumber(text, part.WrlProtoWidth); break;
    case kPlListPrototypeLength: part.WrlProtoHeight = ScanPlanNumber(text, part.WrlProtoHeight); break;
    case kPlListPrototypeHeight: part.WrlProtoZHeight = ScanPlanNumber(text, part.WrlProtoZHeight); break;
    default: break;
    }
}

void CPlListingImport::ApplyTypeOrCaption(CPlPart& part, const CPlStringW& text)
{
    if (m_toLibrary && !m_captionSet)
        part.Caption = text;
    for (EPlPartType type : EnumMembers<EPlPartType>()) {
        if (type > kLastNamedType)
            break;
        if (EqualsAsciiNoCase(text, CPlPart::TypeDisplayName(type, 0))
            || EqualsAsciiNoCase(text, CPlPart::TypeKeyword(type))) {
            part.Type = type;
            return;
        }
    }
    // An empty text names no library object, though unnamed numbers have empty names.
    if (!text.IsEmpty()) {
        const int names = static_cast<int>(m_core.m_libraryObjectNames.size());
        for (int k = 0; k < names; ++k) {
            if (!EqualsAsciiNoCase(text, m_core.GetLibraryObjectName(k)))
                continue;
            part.LibObjID = k;
            part.LibraryPageTypes = 1;
            const CPlUserLibrary& library = m_core.m_userLibrary;
            const int builtIn = library.IsUserPartSet() ? library.FirstUserPart : library.GetPartCount();
            for (int i = 0; i < builtIn; ++i) {
                const CPlPart& source = library.Parts[i];
                if (source.LibObjID == k) {
                    part.Type = source.Type;
                    part.Lib3DImgIdx = source.Lib3DImgIdx;
                    break;
                }
            }
            return;
        }
    }
    if (!m_captionSet)
        part.Caption = text;
}
