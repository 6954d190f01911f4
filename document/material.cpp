#include "document/material.h"

#include "drawing/font.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/ini_writer.h"
#include "foundation/string_tokenizer.h"

namespace {

const char* const kSectionName = "MaterialList";
const char* const kNameKey = "ItemName";
const char* const kAppearanceKey = "ItemAppear";

bool HasNumberedPrefix(const CPlStringA& key, const char* prefix)
{
    CPlStringA head(prefix);
    return key.Length() > head.Length() && key.Left(head.Length()) == head;
}

// The texture lies in the list's folder afterwards, or the item keeps the path it had.
void CopyIntoFolder(CPlStringW& textureFile, const CPlStringW& folder)
{
    if (textureFile.Length() <= 2 || IsPathInFolder(textureFile, folder))
        return;
    CPlStringW copy = MakeUniqueFileName(folder + textureFile.ExtractFileName());
    if (copy.IsEmpty())
        return;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (helper->CopyFile(textureFile, copy))
        textureFile = copy;
    else
        helper->DeleteFile(copy);  // the empty file that reserved the name
}

}  // namespace

CPlMaterial CPlMaterial::FromColor(int32_t color, int32_t transparency, const CPlStringW& texture)
{
    CPlMaterial material;
    material.color = color;
    material.transparency = transparency;
    material.texture = texture;
    return material;
}

void CPlMaterial::Reset()
{
    texture.Clear();
    color = 0;
    transparency = 0;
}

CPlMatTableItem::CPlMatTableItem(const CPlAppearance& from) : appearance(from) { }

void CPlMatTableItem::Reset()
{
    name.Clear();
    appearance.Reset();
}

bool MatTableItemsEqual(const CPlMatTableItem& a, const CPlMatTableItem& b)
{
    return a.appearance.IsEqual(b.appearance);
}

void CPlMaterialList::RemoveLast()
{
    if (!items.empty())
        items.pop_back();
}

void CPlMaterialList::Clear()
{
    items.clear();
}

int CPlMaterialList::IndexOf(const CPlAppearance& appearance) const
{
    CPlMatTableItem wanted(appearance);
    for (size_t i = 0; i < items.size(); ++i) {
        if (MatTableItemsEqual(items[i], wanted))
            return static_cast<int>(i);
    }
    return -1;
}

void CPlMaterialList::ImportLegacyText(const CPlStringW& text)
{
    items.clear();
    CPlMatTableItem pending;
    int position = 0;
    CPlStringTokenizer tokens(text, u'|');
    while (tokens.HasMoreTokens()) {
        CPlStringW token = tokens.NextToken();
        if (token == u"~~") {
            items.push_back(pending);
            pending.Reset();
            position = 0;
            continue;
        }
        switch (position) {
        case 0: pending.name = token; break;
        case 1: pending.appearance.color = static_cast<uint32_t>(token.ToInt(0)); break;
        case 2: pending.appearance.transparency = static_cast<int16_t>(token.ToInt(0)); break;
        case 3: pending.appearance.texture = token; break;
        default: break;
        }
        ++position;
    }
}

void CPlMaterialList::Load()
{
    if (path.IsEmpty())
        return;
    CPlIniFileReader reader(path, kPlCodePageUtf8);
    if (!reader.IsOpen() || !reader.ReadFirstSection())
        return;
    bool more = true;
    while (more) {
        if (reader.SectionName == kSectionName) {
            items.clear();
            more = reader.ReadSection(this);
        } else {
            more = reader.ReadSection(nullptr);
        }
    }
}

bool CPlMaterialList::Save()
{
    if (path.IsEmpty())
        return true;
    size_t slash = path.rfind(u'/');
    CPlStringW folder = slash == CPlStringW::npos ? CPlStringW() : path.Left(static_cast<int>(slash) + 1);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!folder.IsEmpty())
        helper->CreateFolderPath(folder);
    CPlIniWriter writer(path);
    if (!writer.IsOpen())
        return false;
    writer.WriteSection(kSectionName);
    writer.WriteInt("Version", kPlDocumentFileVersion);
    for (size_t i = 0; i < items.size(); ++i) {
        CPlMatTableItem& item = items[i];
        CPlStringA key;
        key.Format("%s%d", kNameKey, static_cast<int>(i + 1));
        writer.WriteString(key.CStr(),
                           EscapeBarField(item.name) + u"|" + CPlStringW(static_cast<int>(item.appearance.transparency))
                               + u"|");
        if (!folder.IsEmpty()) {
            CopyIntoFolder(item.appearance.texture, folder);
            CopyIntoFolder(item.appearance.texture2, folder);
        }
        key.Format("%s%d", kAppearanceKey, static_cast<int>(i + 1));
        writer.WriteString(key.CStr(), item.appearance.ToText(&writer));
    }
    return writer.Close();
}

void CPlMaterialList::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (HasNumberedPrefix(key, kNameKey)) {
        CPlStringTokenizer tokens(value, u'|');
        CPlMatTableItem item;
        item.name = UnescapeBarField(tokens.NextToken());
        item.appearance.transparency = static_cast<int16_t>(tokens.NextToken().ToInt(0));
        items.push_back(item);
    } else if (HasNumberedPrefix(key, kAppearanceKey)) {
        if (!items.empty())
            items.back().appearance.FromText(value, &reader);
    }
}
