#include "libraries/texture_library.h"

#include <algorithm>
#include <functional>

#include "core/application_core.h"
#include "document/length_units.h"
#include "project/project.h"
#include "drawing/font.h"
#include "foundation/app_helper.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/ini_writer.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "foundation/string_tokenizer.h"
#include "foundation/url_text.h"

namespace {

constexpr int kRecordFields = 12;

bool StartsWithText(const CPlStringW& text, const char16_t* prefix)
{
    const CPlStringW start(prefix);
    return text.Length() >= start.Length() && text.Left(start.Length()) == start;
}

bool KeyStartsWith(const CPlStringA& key, const char* prefix)
{
    const size_t length = std::char_traits<char>::length(prefix);
    return key.size() >= length && key.compare(0, length, prefix) == 0;
}

bool IsUrl(const CPlStringW& name)
{
    return name.Find(u"://") >= 0;
}

// A "|" of a file name is kept the way appearance values keep it: a URL in its own
// escaped form, any other name as a bar field.
CPlStringW FileField(const CPlStringW& stored)
{
    return IsUrl(stored) ? stored.ReplaceAll(u"|", u"%7C") : EscapeBarField(stored);
}

CPlStringW FileFromField(const CPlStringW& field)
{
    return IsUrl(field) ? field : UnescapeBarField(field);
}

CPlStringW HexField(uint32_t color)
{
    return u"0x" + CPlStringW::FormatHex(color, 6);
}

// A motto keeps a "#" of its own as "%23" (the reader cuts the line at a plain "#"),
// and a "%" that would read as an escape as "%25".
CPlStringW EscapeMotto(const CPlStringW& motto)
{
    CPlStringW out;
    for (int i = 0; i < motto.Length(); ++i) {
        const char16_t ch = motto.CharAt(i);
        if (ch == u'#')
            out += u"%23";
        else if (ch == u'%' && (motto.Mid(i + 1, 2) == u"23" || motto.Mid(i + 1, 2) == u"25"))
            out += u"%25";
        else
            out += ch;
    }
    return out;
}

CPlStringW UnescapeMotto(const CPlStringW& text)
{
    CPlStringW out;
    for (int i = 0; i < text.Length(); ++i) {
        if (text.CharAt(i) == u'%' && text.Mid(i + 1, 2) == u"23") {
            out += u'#';
            i += 2;
        } else if (text.CharAt(i) == u'%' && text.Mid(i + 1, 2) == u"25") {
            out += u'%';
            i += 2;
        } else {
            out += text.CharAt(i);
        }
    }
    return out;
}

// "/a/b/../c/./d" as "/a/c/d"; a ".." above the start is kept, so that it never matches.
CPlStringW NormalizePath(const CPlStringW& path)
{
    std::vector<CPlStringW> parts;
    CPlStringTokenizer tokens(path, u'/');
    const bool rooted = path.Length() > 0 && path.CharAt(0) == u'/';
    while (tokens.HasMoreTokens()) {
        CPlStringW part = tokens.NextToken();
        if (part.IsEmpty() || part == u".")
            continue;
        if (part == u".." && !parts.empty() && parts.back() != u"..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    CPlStringW out = rooted ? CPlStringW(u"/") : CPlStringW();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += u'/';
        out += parts[i];
    }
    return out;
}

CPlStringW WithTrailingSlash(const CPlStringW& folder)
{
    return folder.IsEmpty() || folder.CharAt(folder.Length() - 1) == u'/' ? folder : folder + u"/";
}

void SearchFolder(const CPlStringW& pattern, const std::function<void(const CPlStringW&)>& each)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    SPlSearchRec record;
    if (!helper->FindFirst(pattern, false, record))
        return;
    do {
        each(record.Name);
    } while (helper->FindNext(false, record));
    helper->FindClose(record);
}

}  // namespace

// ---- CPlTextureLibItem

CPlTextureLibItem::CPlTextureLibItem()
{
    Appearance.Reset();
    Appearance.color = 0;
}

double CPlTextureLibItem::GetTileWidthCm() const
{
    return TileWidthInch > 0 ? TileWidthInch * 2.54 : TileWidthCm;
}

double CPlTextureLibItem::GetTileSizeInUnit(int unitIndex) const
{
    const bool imperial = unitIndex == kPlUnitInch || unitIndex == kPlUnitFt || unitIndex == kPlUnitYd;
    const double width = imperial && TileWidthInch > 0 ? TileWidthInch * 2.54 : TileWidthCm;
    return RoundToCent(width / UnitCentimetres(unitIndex));
}

void CPlTextureLibItem::OpenWebLink() const
{
    OpenTextureWebLink(Link, Appearance.textureKey);
}

CPlStringW CPlTextureLibItem::ToRecord(CPlIniWriter& writer) const
{
    CPlStringW texture = Appearance.texture;
    const CPlStringW stored = texture.IsEmpty() ? CPlStringW() : writer.MapFileName(texture, EPlFileKind::Picture);
    CPlStringW record = EscapeBarField(Name);
    record += u"|" + FileField(stored);
    record += u"|" + FormatDoubleW(TileWidthCm);
    record += u"|" + EscapeBarField(Appearance.textureKey);
    record += u"|" + FormatDoubleW(TileWidthInch);
    record += u"|" + CPlStringW(static_cast<unsigned>(Appearance.textureOptions));
    record += u"|" + HexField(Appearance.color);
    record += u"|" + HexField(Appearance.color2);
    record += u"|" + EscapeBarField(Link);
    record += u"|" + CPlStringW(static_cast<int>(Revision));
    record += u"|" + FormatDoubleW(UnitWidth);
    record += u"|" + FormatDoubleW(UnitHeight);
    return record;
}

void CPlTextureLibItem::FromRecord(const CPlStringW& record, CPlIniFileReader& reader)
{
    CPlStringTokenizer tokens(record, u'|');
    for (int field = 0; field < kRecordFields && tokens.HasMoreTokens(); ++field) {
        const CPlStringW value = tokens.NextToken();
        switch (field) {
        case 0: Name = UnescapeBarField(value); break;
        case 1:
            Appearance.texture =
                value.IsEmpty() ? CPlStringW() : reader.MapFileName(FileFromField(value), EPlFileKind::Picture);
            break;
        case 2: TileWidthCm = ScanPlanNumber(value, 0); break;
        case 3: Appearance.textureKey = UnescapeBarField(value); break;
        case 4: TileWidthInch = ScanPlanNumber(value, 0); break;
        case 5: Appearance.textureOptions = value.ToInt(0); break;
        case 6: Appearance.color = static_cast<uint32_t>(value.ToInt(0)); break;
        case 7: Appearance.color2 = static_cast<uint32_t>(value.ToInt(0)); break;
        case 8: Link = UnescapeBarField(value); break;
        case 9: Revision = value.ToInt(1); break;
        case 10: UnitWidth = ScanPlanNumber(value, 0); break;
        case 11: UnitHeight = ScanPlanNumber(value, 0); break;
        }
    }
}

// ---- CPlTextureLibPage

void CPlTextureLibPage::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key == "Name") {
        Name = value;
    } else if (key == "LocIdx") {
        LocIdx = value.ToInt(0);
    } else if (key == "SubPageOf") {
        SubPageOf = value;
    } else if (key == "Logo") {
        Logo = value.IsEmpty() ? CPlStringW() : reader.MapFileName(value, EPlFileKind::Picture);
    } else if (key == "Motto") {
        Motto = UnescapeMotto(UnescapeLocText(value, true));
    } else if (key == "LogoBgColor") {
        LogoBgColor = static_cast<uint32_t>(value.ToInt(static_cast<int>(LogoBgColor)));
    } else if (key == "Revision") {
        Revision = value.ToInt(Revision);
    } else if (key == "Section") {
        PendingSection = value;
    } else if (KeyStartsWith(key, "Item")) {
        CPlTextureLibItem item;
        item.FromRecord(value, reader);
        if (!PendingSection.IsEmpty()) {
            item.Section = PendingSection;
            PendingSection.Clear();
        }
        Items.push_back(std::move(item));
    }
}

void CPlTextureLibPage::Write(CPlIniWriter& writer, const CPlStringW& parentName, bool userOnly) const
{
    writer.WriteString("Name", Name);
    if (LocIdx != 0)
        writer.WriteInt("LocIdx", LocIdx);
    if (!parentName.IsEmpty())
        writer.WriteString("SubPageOf", parentName);
    if (!Logo.IsEmpty()) {
        CPlStringW logo = Logo;
        writer.WriteString("Logo", writer.MapFileName(logo, EPlFileKind::Picture));
    }
    if (!Motto.IsEmpty())
        writer.WriteString("Motto", EscapeNewlines(EscapeMotto(Motto)));
    if ((LogoBgColor >> 24) != kPlColorOffByte)
        writer.WriteString("LogoBgColor", HexField(LogoBgColor));
    if (Revision != 1)
        writer.WriteInt("Revision", Revision);
    for (size_t k = 0; k < Items.size(); ++k) {
        if (!Items[k].Section.IsEmpty())
            writer.WriteString("Section", Items[k].Section);
        const CPlStringA key("Item" + std::to_string(k + 1));
        writer.WriteString(key.c_str(), Items[k].ToRecord(writer));
    }
    for (const CPlTextureLibPage& sub : SubPages) {
        if (userOnly && sub.ReadOnly) {
            sub.WriteUserSubPages(writer);
            continue;
        }
        writer.WriteSection("Page");
        sub.Write(writer, Name, userOnly);
    }
}

void CPlTextureLibPage::WriteUserSubPages(CPlIniWriter& writer) const
{
    for (const CPlTextureLibPage& sub : SubPages) {
        if (sub.ReadOnly) {
            sub.WriteUserSubPages(writer);
            continue;
        }
        writer.WriteSection("Page");
        sub.Write(writer, Name, true);
    }
}

CPlStringW CPlTextureLibPage::GetDisplayName() const
{
    return LocIdx != 0 ? CPlLocalize::GetInstance()->GetMessageText(LocIdx, Name) : Name;
}

CPlTextureLibItem* CPlTextureLibPage::FindItemByKey(const CPlStringW& key, CPlTextureLibPage** page)
{
    if (key.IsEmpty())
        return nullptr;
    for (CPlTextureLibItem& item : Items) {
        if (item.Appearance.textureKey == key) {
            if (page != nullptr)
                *page = this;
            return &item;
        }
    }
    for (CPlTextureLibPage& sub : SubPages) {
        if (CPlTextureLibItem* found = sub.FindItemByKey(key, page))
            return found;
    }
    return nullptr;
}

bool CPlTextureLibPage::HasTintedItem() const
{
    return std::any_of(Items.begin(), Items.end(),
                       [](const CPlTextureLibItem& item) { return (item.Appearance.textureOptions & 6) != 0; });
}

bool CPlTextureLibPage::HasCaptions() const
{
    return std::any_of(Items.begin(), Items.end(), [](const CPlTextureLibItem& item) { return !item.Name.IsEmpty(); });
}

int CPlTextureLibPage::ScanProjectImages()
{
    return ScanProjectImages(TextureLibraryProject());
}

int CPlTextureLibPage::ScanProjectImages(CPlProject& project)
{
    ClearItems();
    const CPlStringW folder = WithTrailingSlash(project.GetTempFolder());
    if (folder.Length() < 3)
        return 0;
    SearchFolder(folder + u"*.*", [&](const CPlStringW& name) {
        const CPlStringW extension = name.ExtractExtension().Lower();
        if (extension != u".bmp" && extension != u".png" && extension != u".jpg" && extension != u".gif")
            return;
        CPlTextureLibItem item;
        item.Appearance.texture = folder + name;
        if (const CPlAppearance* used = project.FindAppearanceByTexture(item.Appearance.texture)) {
            item.TileWidthCm = RoundToCent(used->tileWidth * UnitCentimetres(project.UnitIndex));
            item.Appearance.textureOptions = used->textureOptions;
            item.Appearance.color = used->color;
            item.Appearance.color2 = used->color2;
            item.Appearance.textureKey = used->textureKey;
        }
        Items.push_back(std::move(item));
    });
    return static_cast<int>(Items.size());
}

void CPlTextureLibPage::RemoveItem(int index)
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return;
    Items[index].Appearance.DropGeneratedTexture(false);
    Items.erase(Items.begin() + index);
}

void CPlTextureLibPage::ClearItems()
{
    while (!Items.empty())
        RemoveItem(static_cast<int>(Items.size()) - 1);
}

// ---- CPlTextureLibrary

void CPlTextureLibrary::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key == "Version")
        reader.FileVersion = value.ToInt(1);
}

void CPlTextureLibrary::Load(const CPlStringW& path, bool readOnly)
{
    CPlIniFileReader reader(path, 65001);
    if (!reader.IsOpen() || !reader.ReadFirstSection())
        return;
    while (!reader.SectionName.empty()) {
        IPlReadIniClient* client = nullptr;
        if (reader.SectionName == "TextureLib") {
            client = this;
        } else if (KeyStartsWith(reader.SectionName, "Page")) {
            Pages.emplace_back(readOnly);
            client = &Pages.back();
        }
        if (!reader.ReadSection(client))
            break;
    }
}

bool CPlTextureLibrary::Save(const CPlStringW& path, bool userOnly) const
{
    CPlIniWriter writer(path);
    if (!writer.IsOpen())
        return false;
    writer.WriteSection("TextureLib");
    writer.WriteInt("Version", kPlTextureLibVersion);
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (userOnly && Pages[i].ReadOnly) {
            Pages[i].WriteUserSubPages(writer);
            continue;
        }
        writer.WriteSection(CPlStringA("Page" + std::to_string(i + 1)));
        Pages[i].Write(writer, CPlStringW(), userOnly);
    }
    return writer.Close();
}

bool CPlTextureLibrary::SaveUserLibrary() const
{
    return Save(GetUserDataFolder() + u"UserTextures.mvtl", true);
}

void CPlTextureLibrary::Clear()
{
    for (CPlTextureLibPage& page : Pages)
        page.ClearItems();
    Pages.clear();
}

void CPlTextureLibrary::Build()
{
    Clear();
    CPlTextureLibPage images(true);
    images.Name = u"Images in the Project";
    images.LocIdx = kPlProjectImagesLocIdx;
    Pages.push_back(std::move(images));
    LoadAll();
    Pages[0].ScanProjectImages();
}

void CPlTextureLibrary::LoadAll()
{
    const CPlStringW program = WithTrailingSlash(GetProgramFolder());
    Load(FileInAnyCase(program, u"Textures.mvtl"), true);
    LoadFolder(program, true);
    LoadFolder(GetSharedTextureFolder(), true);
    Load(GetUserDataFolder() + u"UserTextures.mvtl", false);
    FormPageTree();
}

void CPlTextureLibrary::LoadFolder(const CPlStringW& folder, bool readOnly)
{
    const CPlStringW base = WithTrailingSlash(folder);
    std::vector<CPlStringW> names;
    SearchFolder(base + u"*.mvtl", [&](const CPlStringW& name) { names.push_back(name); });
    for (const CPlStringW& name : names) {
        if (name.EqualsNoCase(u"Textures.mvtl") || name.EqualsNoCase(u"UserTextures.mvtl"))
            continue;
        Load(base + name, readOnly);
    }
}

void CPlTextureLibrary::FormPageTree()
{
    const int count = PageCount();
    // The parent of each page: the first other page of that name.
    std::vector<int> parent(count, -1);
    for (int i = 0; i < count; ++i) {
        if (Pages[i].SubPageOf.IsEmpty())
            continue;
        for (int j = 0; j < count; ++j) {
            if (j != i && Pages[j].Name == Pages[i].SubPageOf) {
                parent[i] = j;
                break;
            }
        }
    }
    // A ring of pages naming each other has no top: each ring is opened at its first page.
    for (int i = 0; i < count; ++i) {
        int at = parent[i];
        for (int steps = 0; at >= 0 && at != i && steps < count; ++steps)
            at = parent[at];
        if (at == i)
            parent[i] = -1;
    }
    for (int i = 0; i < count; ++i) {
        CPlTextureLibPage& page = Pages[i];
        if (parent[i] < 0 && !page.SubPageOf.IsEmpty() && page.Name.Length() >= 2 && page.Name.CharAt(0) != u'&')
            page.Name += u" - " + page.SubPageOf;
    }
    // Deepest pages first, so that a page carries its own sub-pages when it moves.
    std::vector<int> pendingChildren(count, 0);
    for (int i = 0; i < count; ++i) {
        if (parent[i] >= 0)
            ++pendingChildren[parent[i]];
    }
    std::vector<bool> moved(count, false);
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < count; ++i) {
            if (parent[i] < 0 || moved[i] || pendingChildren[i] > 0)
                continue;
            CPlTextureLibPage& target = Pages[parent[i]];
            CPlTextureLibPage& page = Pages[i];
            if (page.Name.Length() >= 2 && page.Name.CharAt(0) == u'&') {
                for (CPlTextureLibItem& item : page.Items)
                    target.Items.push_back(std::move(item));
                for (CPlTextureLibPage& sub : page.SubPages)
                    target.SubPages.push_back(std::move(sub));
            } else {
                auto before =
                    std::find_if(target.SubPages.begin(), target.SubPages.end(), [&](const CPlTextureLibPage& sub) {
                        return CPlStringW::Compare(sub.Name, page.Name) > 0;
                    });
                target.SubPages.insert(before, std::move(page));
            }
            moved[i] = true;
            --pendingChildren[parent[i]];
            progress = true;
        }
    }
    std::vector<CPlTextureLibPage> kept;
    kept.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (!moved[i])
            kept.push_back(std::move(Pages[i]));
    }
    Pages = std::move(kept);
}

CPlTextureLibPage* CPlTextureLibrary::FindPageByName(const CPlStringW& name)
{
    for (CPlTextureLibPage& page : Pages) {
        if (page.Name == name)
            return &page;
    }
    return nullptr;
}

CPlTextureLibPage* CPlTextureLibrary::FindParentPage(const CPlTextureLibPage* page)
{
    for (CPlTextureLibPage& top : Pages) {
        for (const CPlTextureLibPage& sub : top.SubPages) {
            if (&sub == page)
                return &top;
        }
    }
    return nullptr;
}

CPlTextureLibItem* CPlTextureLibrary::FindItemByKey(const CPlStringW& key, bool readOnlyOnly, CPlTextureLibPage** page)
{
    if (page != nullptr)
        *page = nullptr;
    if (key.IsEmpty())
        return nullptr;
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (readOnlyOnly && (i == 0 || !Pages[i].ReadOnly))
            continue;
        if (CPlTextureLibItem* found = Pages[i].FindItemByKey(key, page))
            return found;
    }
    return nullptr;
}

namespace {

bool VisitPageItems(CPlTextureLibPage& page, const std::function<bool(CPlTextureLibItem&, CPlTextureLibPage&)>& visit)
{
    for (CPlTextureLibItem& item : page.Items) {
        if (visit(item, page))
            return true;
    }
    for (CPlTextureLibPage& sub : page.SubPages) {
        if (VisitPageItems(sub, visit))
            return true;
    }
    return false;
}

}  // namespace

bool CPlTextureLibrary::ForEachItem(bool readOnlyOnly,
                                    const std::function<bool(CPlTextureLibItem& item, CPlTextureLibPage& page)>& visit)
{
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (readOnlyOnly && (i == 0 || !Pages[i].ReadOnly))
            continue;
        if (VisitPageItems(Pages[i], visit))
            return true;
    }
    return false;
}

CPlTextureLibItem* CPlTextureLibrary::FindItemByFile(const CPlStringW& file, bool readOnlyOnly,
                                                     CPlTextureLibPage** page)
{
    if (page != nullptr)
        *page = nullptr;
    CPlTextureLibItem* found = nullptr;
    if (file.IsEmpty())
        return nullptr;
    ForEachItem(readOnlyOnly, [&](CPlTextureLibItem& item, CPlTextureLibPage& holder) {
        if (item.Appearance.texture != file)
            return false;
        found = &item;
        if (page != nullptr)
            *page = &holder;
        return true;
    });
    return found;
}

CPlTextureLibItem* CPlTextureLibrary::FindItemByTexturePath(const CPlStringW& path)
{
    if (path.IsEmpty())
        return nullptr;
    for (CPlTextureLibPage& page : Pages) {
        for (CPlTextureLibItem& item : page.Items) {
            if (item.Appearance.texture.EqualsNoCase(path))
                return &item;
        }
    }
    return nullptr;
}

bool CPlTextureLibrary::HasReadOnlyPageWithSubPages() const
{
    return std::any_of(Pages.begin(), Pages.end(),
                       [](const CPlTextureLibPage& page) { return page.ReadOnly && !page.SubPages.empty(); });
}

bool CPlTextureLibrary::CopyTextureToUserFolder(CPlTextureLibItem& item)
{
    const CPlStringW folder = GetUserTextureLibFolder();
    const CPlStringW source = item.Appearance.texture;
    if (source.IsEmpty() || IsPathInsideFolder(source, folder))
        return true;
    const CPlStringW name = source.ExtractFileName();
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    const CPlStringW target = MakeUniqueFileName(folder + name);
    if (target.IsEmpty() || !IsPathInsideFolder(target, folder))
        return false;
    if (!CurrentAppHelper()->CopyFile(source, target)) {
        CurrentAppHelper()->DeleteFile(target);
        return false;
    }
    item.Appearance.texture = target;
    return true;
}

void CPlTextureLibrary::DeleteUserTextureIfUnused(const CPlStringW& path)
{
    if (!IsPathInsideFolder(path, GetUserTextureLibFolder()))
        return;
    if (FindItemByTexturePath(path) != nullptr)
        return;
    // A sub-page's item still uses it, too.
    for (CPlTextureLibPage& page : Pages) {
        for (CPlTextureLibPage& sub : page.SubPages) {
            for (const CPlTextureLibItem& item : sub.Items) {
                if (item.Appearance.texture.EqualsNoCase(path))
                    return;
            }
        }
    }
    CurrentAppHelper()->DeleteFile(path);
}

// ---- Free functions

CPlTextureLibrary* GetTextureLibrary()
{
    // Never freed: pages may be asked for while the process ends.
    static CPlTextureLibrary* library = nullptr;
    if (library == nullptr) {
        library = new CPlTextureLibrary;
        library->Build();
    }
    return library;
}

namespace {
CPlProject* g_project = nullptr;
}

CPlProject& TextureLibraryProject()
{
    return g_project != nullptr ? *g_project : CPlAppCore::Instance()->m_project;
}

void SetTextureLibraryProject(CPlProject* project)
{
    g_project = project;
}

CPlStringW GetSharedTextureFolder()
{
    return GetCommonDataFolder() + u"Shared/";
}

CPlStringW GetThumbnailCacheName(const CPlStringW& path)
{
    return path + u".plcch.png";
}

bool IsPathInsideFolder(const CPlStringW& path, const CPlStringW& folder)
{
    const CPlStringW base = NormalizePath(folder);
    if (base.IsEmpty())
        return false;
    return IsPathInFolder(NormalizePath(path), base + u"/");
}

CPlStringW TextureWebLinkAddress(const CPlStringW& link, const CPlStringW& key)
{
    if (link.IsEmpty())
        return CPlStringW();
    const CPlOptions* options = CPlOptions::GetInstance();
    const CPlStringW redirect = u"http://" + options->TextureServer + u"/manutexredirect.php?link=";
    const CPlStringW country = u"&country=" + PercentEncodeQueryValue(options->Country);
    if (link == u"?id")
        return redirect + PercentEncodeQueryValue(key) + country;
    if (link.CharAt(0) == u'?')
        return redirect + PercentEncodeQueryValue(link.Mid(1)) + country;
    const CPlStringW lower = link.Lower();
    if (StartsWithText(lower, u"http://") || StartsWithText(lower, u"https://"))
        return link;
    return CPlStringW();
}

void OpenTextureWebLink(const CPlStringW& link, const CPlStringW& key)
{
    const CPlStringW address = TextureWebLinkAddress(link, key);
    if (!address.IsEmpty())
        CurrentAppHelper()->ShellOpen(address.CStr());
}
