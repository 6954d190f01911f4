#include "foundation/options.h"

#include <string>
#include <unordered_map>

#include "foundation/code_page.h"
#include "foundation/ini_writer.h"
#include "foundation/number_text.h"
#include "foundation/options_keys.h"
#include "foundation/registry.h"
#include "platform/key_store.h"

namespace {

constexpr const char* kLibraryEntryPrefix = "LibAddLib";
constexpr int kLibraryEntryPrefixLength = 9;

const SPlOptionKey* FindKey(const CPlStringA& key)
{
    static const std::unordered_map<std::string, const SPlOptionKey*> index = [] {
        std::unordered_map<std::string, const SPlOptionKey*> map;
        for (const SPlOptionKey& entry : OptionKeyTable())
            map.emplace(entry.Key, &entry);
        return map;
    }();
    auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
}

CPlStringW StoredPath(const CPlStringW& path)
{
    return path.ReplaceAll(u"/", u"\\");
}

}  // namespace

CPlStringW SettingsKeyPath()
{
    return CPlStringW(kPlCompanyKey) + u"\\" + kPlProductFolderWord;
}

CPlOptions* CPlOptions::GetInstance()
{
    // Never destroyed: parts may read the settings while the process ends.
    static CPlOptions* instance = new CPlOptions;
    return instance;
}

void CPlOptions::Load()
{
    Load(platform::KeyStore::FromEnvironment());
}

void CPlOptions::Load(const platform::KeyStore& store)
{
    const CPlStringW key = SettingsKeyPath();
    m_libAddCountRead = -1;
    {
        CPlRegistryReader machine(key, true, store);
        if (machine.IsOpen()) {
            machine.ReadFirstSection();
            machine.ReadSection(this);
        }
    }
    {
        CPlRegistryReader user(key, false, store);
        if (user.IsOpen()) {
            user.ReadFirstSection();
            user.ReadSection(this);
        } else {
            // This user has never saved the settings of this version.
            MigrateOldKey(kPlProductName, store);
        }
    }
    // Entries left from an earlier, longer list are not taken back.
    if (m_libAddCountRead >= 0 && LibAddLibs.size() > static_cast<size_t>(m_libAddCountRead))
        LibAddLibs.resize(static_cast<size_t>(m_libAddCountRead));
    if (DefCaptionFont.IsEmpty())
        DefCaptionFont = u"Tahoma|8|238|0|0";
    if (DefCaptionPrintFont.IsEmpty())
        DefCaptionPrintFont = u"Tahoma|12|238|0|0";
}

void CPlOptions::Save() const
{
    Save(platform::KeyStore::FromEnvironment());
}

void CPlOptions::Save(const platform::KeyStore& store) const
{
    CPlRegistryWriter writer(SettingsKeyPath(), false, store);
    if (!writer.IsOpen())
        return;
    WriteTo(writer);
    writer.Close();
}

void CPlOptions::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key.Length() >= 10 && key.compare(0, kLibraryEntryPrefixLength, kLibraryEntryPrefix) == 0) {
        const int n = key.Mid(kLibraryEntryPrefixLength).ToInt(0);
        if (n < 0 || (m_libAddCountRead >= 0 && n >= m_libAddCountRead))
            return;  // no entry of the list
        const CPlStringW path = value.BackslashesToSlashes();
        if (static_cast<size_t>(n) >= LibAddLibs.size())
            LibAddLibs.push_back(path);
        else
            LibAddLibs[static_cast<size_t>(n)] = path;
        return;
    }
    const SPlOptionKey* entry = FindKey(key);
    if (entry == nullptr)
        return;
    switch (entry->Kind) {
    case EPlOptionKind::Number: this->*entry->Number = value.ToInt(this->*entry->Number); break;
    case EPlOptionKind::Flag: this->*entry->Flag = value.ToBool(this->*entry->Flag); break;
    case EPlOptionKind::Text: this->*entry->Text = value; break;
    case EPlOptionKind::Path: this->*entry->Text = value.BackslashesToSlashes(); break;
    case EPlOptionKind::NarrowText: this->*entry->NarrowText = WideToAnsi(value); break;
    case EPlOptionKind::WholeNumber: this->*entry->Real = value.ToInt(TruncateToInt(this->*entry->Real)); break;
    case EPlOptionKind::LibraryList: m_libAddCountRead = value.ToInt(m_libAddCountRead); break;
    case EPlOptionKind::RecentFile: Recent[entry->Index] = value.BackslashesToSlashes(); break;
    }
}

void CPlOptions::WriteTo(CPlIniWriter& writer) const
{
    for (const SPlOptionKey& entry : OptionKeyTable()) {
        if (entry.ReadOnly || (entry.SkipWhenMaximised && MainWndMax))
            continue;
        switch (entry.Kind) {
        case EPlOptionKind::Number: writer.WriteInt(entry.Key, this->*entry.Number); break;
        case EPlOptionKind::Flag: writer.WriteBool(entry.Key, this->*entry.Flag); break;
        case EPlOptionKind::Text: writer.WriteString(entry.Key, this->*entry.Text); break;
        case EPlOptionKind::Path: writer.WriteString(entry.Key, StoredPath(this->*entry.Text)); break;
        case EPlOptionKind::NarrowText: writer.WriteString(entry.Key, AnsiToWide(this->*entry.NarrowText)); break;
        case EPlOptionKind::WholeNumber: writer.WriteInt(entry.Key, TruncateToInt(this->*entry.Real)); break;
        case EPlOptionKind::LibraryList: {
            writer.WriteInt(entry.Key, static_cast<int>(LibAddLibs.size()));
            for (size_t i = 0; i < LibAddLibs.size(); ++i) {
                const std::string key = kLibraryEntryPrefix + std::to_string(i);
                writer.WriteString(key.c_str(), StoredPath(LibAddLibs[i]));
            }
            break;
        }
        case EPlOptionKind::RecentFile: writer.WriteString(entry.Key, StoredPath(Recent[entry.Index])); break;
        }
    }
}
