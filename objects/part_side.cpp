// The remaining views of a placed object: the side view, the hint text, opening its
// link, and the URL of a link or file in an exported scene or page.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "drawing/drawing_context.h"
#include "drawing/side_symbols.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/feet_inches.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "foundation/url_text.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "objects/part_drawing.h"

bool CPlPart::DrawSide(CPlDC& dc, int side, double originX, double originY, double zoom, int flags)
{
    if (Type == EPlPartType::Line || Type == EPlPartType::MeasLine || Type == EPlPartType::Angle) {
        Draw(dc, originX, originY, zoom, flags, 0, 1.0);
        return false;
    }
    if (Type == EPlPartType::Complex) {
        bool result = false;
        for (CPlPart& member : SubParts) {
            const double savedZHeight = member.ZHeight;
            if (Width != 0)
                member.ZHeight *= ZHeight / Width;
            member.InvalidateCache();
            result = member.DrawSide(dc, side, originX + zoom * PosX, originY + zoom * PosY, zoom * Width * 0.001, 0);
            member.ZHeight = savedZHeight;
            member.InvalidateCache();
        }
        return result;
    }
    const uint32_t bkColor = dc.GetBkColor();
    const int bkMode = dc.GetBkMode();
    const uint32_t fill = AppearFill.color;
    dc.PushBrush(IsHollowColor(fill) ? kPlBrushHollow : kPlBrushSolid, fill, 0, 255);
    if (LineStyle != 0 && !IsHollowColor(fill)) {
        // The gaps of dashed lines show the fill.
        dc.SetBkColor(fill);
        dc.SetBkMode(kPlBkOpaque);
    }
    dc.PushPen(PlanOutlinePenStyle(*this, CurrentPartCore().IsPrinting()), 0, LineColor, 255);
    bool result = false;
    if (LibObjID != 0)
        result = DrawLibraryPartSide(*this, dc, LibObjID, side, static_cast<int32_t>(originX),
                                     static_cast<int32_t>(originY), zoom);
    if (!result) {
        if (SubTypeCount(Type, LibObjID) > 1)
            DrawPreview(dc, originX + zoom * (PosX - Width), originY + zoom * (PosY - Height), zoom, true);
        else
            dc.Polygon(GetScreenCorners(originX, originY, zoom), 4);
        if (!IsHollowColor(TextColor) && !Caption.IsEmpty()
            && ((flags & 1) != 0 || Type == EPlPartType::Label || Type == EPlPartType::MeasLine)) {
            if (Type == EPlPartType::Label)
                DrawLabelText(dc, originX, originY, zoom, 1.0);
            else
                DrawCaption(dc, GetScreenRect(static_cast<int>(originX), static_cast<int>(originY), zoom));
        }
    }
    dc.PopPen();
    dc.PopBrush();
    dc.SetBkColor(bkColor);
    dc.SetBkMode(bkMode);
    return result;
}

CPlStringW CPlPart::GetInfoText()
{
    if (Type == EPlPartType::Label && !Caption.IsEmpty())
        return Caption;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW text = Caption;
    if (!CustomID.IsEmpty()) {
        if (!text.IsEmpty())
            text += u"\r\n";
        text += CustomID;
    }
    if (!text.IsEmpty())
        text += u"\r\n";
    text += TypeDisplayName(Type, LibObjID);
    text += u"; ";
    const bool body = HasCapability(EPlCapability::In3DScene);
    if (Type == EPlPartType::Angle) {
        text += CPlStringW(static_cast<int>(std::lround(Angle)));
        text += u"\u00B0";
    } else {
        text += FormatLength(RoundToCent(Width), 3, true);
        text += u" \u00D7 ";
        text += FormatLength(RoundToCent(Height), 3, true);
        if (body) {
            text += u" \u00D7 ";
            text += FormatLength(RoundToCent(ZHeight), 3, true);
        }
    }
    if (PosZ != 0 && body) {
        text += u", z: ";
        text += FormatLength(RoundToCent(PosZ), 3, true);
    }
    IPlPartCore& core = CurrentPartCore();
    if (core.ViewLayerCount() > 1) {
        CPlStringW name = core.ViewLayerName(Layer);
        const CPlStringW word = texts.GetMessageText(56, u"Layer");
        if (name.IsEmpty())
            name = texts.GetMessageText(57, u"General Layer");
        else if (name.Left(word.Length()) != word)
            name = word + CPlStringW(u": ") + name;
        text += u"\r\n";
        text += name;
    }
    if (!FileLink.IsEmpty()) {
        text += u"\r\n";
        text += texts.GetText(texts.ObjectPropertiesDlgSection, 27, u"Link:");
        text += u" ";
        text += FileLink;
    }
    return text;
}

namespace {

bool StartsWithNoCase(const CPlStringW& text, const char16_t* prefix)
{
    const CPlStringW start(prefix);
    return text.Length() >= start.Length() && text.Left(start.Length()).EqualsNoCase(start);
}

}  // namespace

bool IsWebLink(const CPlStringW& link)
{
    return StartsWithNoCase(link, u"http://") || StartsWithNoCase(link, u"https://");
}

namespace {

CPlStringW ResolveLinkedFile(const CPlStringW& link)
{
    if (IsAbsolutePath(link))
        return link;
    return CurrentPartCore().WorkingFolder() + link;
}

// A program, a script or a desktop entry: something the shell would start rather than
// show. Judged by the file's own permission bits and name.
bool IsRunnableFile(const CPlStringW& path)
{
    const CPlStringW extension = path.ExtractExtension().Lower();
    if (extension == u".desktop" || extension == u"desktop")
        return true;
    std::error_code error;
    const std::filesystem::path file(WideToUtf8(path));
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status))
        return true;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

}  // namespace

bool CPlPart::OpenFileLink()
{
    if (FileLink.IsEmpty())
        return false;
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    CPlStringW target;
    if (IsWebLink(FileLink) || StartsWithNoCase(FileLink, u"mailto:")) {
        target = FileLink;
    } else {
        const CPlStringW path = ResolveLinkedFile(FileLink);
        if (path.FindChar(u':') < 0 && helper.FileExists(path) && !IsRunnableFile(path))
            target = path;
    }
    if (target.IsEmpty())
        return true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = helper.ShowMessageBox(target, texts.GetText(texts.ObjectPropertiesDlgSection, 27, u"Link:"),
                                             kPlMsgIconQuestion | kPlMsgYesNo, nullptr);
    if (answer == kPlMsgResultYes)
        helper.ShellOpen(target.CStr());
    return true;
}

namespace {

bool SameFileBytes(const CPlStringW& a, const CPlStringW& b)
{
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    std::FILE* fa = helper.OpenFile(a, false);
    std::FILE* fb = helper.OpenFile(b, false);
    bool same = fa != nullptr && fb != nullptr;
    while (same) {
        char ba[4096];
        char bb[4096];
        const size_t na = std::fread(ba, 1, sizeof ba, fa);
        const size_t nb = std::fread(bb, 1, sizeof bb, fb);
        if (na != nb || std::memcmp(ba, bb, na) != 0)
            same = false;
        else if (na == 0)
            break;
    }
    if (fa != nullptr)
        std::fclose(fa);
    if (fb != nullptr)
        std::fclose(fb);
    return same;
}

// The name a source gets in the export folder: its own file name unless another source
// with other bytes already took that name in this export, then "title_2.ext", ...
CPlStringW ExportCopyName(const CPlStringW& source, const CPlStringW& folder)
{
    static std::map<CPlStringW, std::map<CPlStringW, CPlStringW>> claimed;  // folder: name -> source
    auto& names = claimed[folder];
    const CPlStringW fileName = source.ExtractFileName();
    const CPlStringW extension = fileName.ExtractExtension();
    const CPlStringW title = fileName.Left(fileName.Length() - extension.Length());
    for (int n = 1;; ++n) {
        CPlStringW candidate = fileName;
        if (n > 1)
            candidate = title + CPlStringW(u"_") + CPlStringW(n) + extension;
        auto it = names.find(candidate);
        if (it == names.end()) {
            names[candidate] = source;
            return candidate;
        }
        if (it->second == source || SameFileBytes(it->second, source))
            return candidate;
    }
}

}  // namespace

CPlStringW LinkToUrl(const CPlStringW& link, const CPlStringW& exportFolder)
{
    if (link.IsEmpty())
        return CPlStringW();
    if (link.Length() > 4 && link.Left(4) == u"www.")
        return CPlStringW(u"http://") + link;
    if (IsWebLink(link))
        return link;
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    const CPlStringW path = ResolveLinkedFile(link);
    // A folder, pipe or device is no file a scene can show: as good as missing.
    if (!helper.FileExists(path) || !IsRegularFile(path))
        return CPlStringW();
    const auto fileUrl = [&path] {
        CPlStringW absolute = path;
        if (absolute.IsEmpty() || absolute.CharAt(0) != u'/')
            absolute = CPlStringW(u"/") + absolute;
        return CPlStringW(u"file://") + PercentEncodePath(absolute);
    };
    if (exportFolder.IsEmpty())
        return fileUrl();
    CPlStringW folder = exportFolder;
    while (folder.Length() > 1 && folder.CharAt(folder.Length() - 1) == u'/')
        folder = folder.Left(folder.Length() - 1);
    const CPlStringW name = ExportCopyName(path, folder);
    const CPlStringW target = folder + CPlStringW(u"/") + name;
    // A copy that could not be written leaves the link at the original file.
    if (target != path && !helper.CopyFile(path, target))
        return fileUrl();
    return PercentEncodePath(folder.ExtractFileName() + CPlStringW(u"/") + name);
}
