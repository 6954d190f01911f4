#include "foundation/registry.h"

#include "foundation/code_page.h"

namespace {

// Value names come as narrow keys in the ANSI code page; the store keeps UTF-8.
std::string StoredName(const char* key)
{
    return WideToUtf8(AnsiToWide(CPlStringA(key)));
}

CPlStringA KeyFromStoredName(const std::string& name)
{
    return WideToAnsi(Utf8ToWide(CPlStringA(name)));
}

CPlStringW ValueText(const platform::KeyValue& value)
{
    if (value.kind == platform::KeyValueKind::Number)
        return CPlStringW(static_cast<int>(value.number));
    return Utf8ToWide(CPlStringA(value.text));
}

}  // namespace

CPlRegistryReader::CPlRegistryReader(const CPlStringW& keyPath, bool machineWide)
    : CPlRegistryReader(keyPath, machineWide, platform::KeyStore::FromEnvironment())
{
}

CPlRegistryReader::CPlRegistryReader(const CPlStringW& keyPath, bool machineWide, const platform::KeyStore& store)
    : CPlIniFileReader(kPlCodePageUtf8)
{
    m_open = store.ReadKey(WideToUtf8(keyPath), machineWide, m_values);
}

bool CPlRegistryReader::IsOpen() const
{
    return m_open;
}

bool CPlRegistryReader::ReadFirstSection()
{
    if (!m_open)
        return false;
    SectionName = "Options";
    return true;
}

bool CPlRegistryReader::ReadSection(IPlReadIniClient* client)
{
    if (client != nullptr && m_open) {
        for (const platform::KeyValue& value : m_values)
            client->OnValue(KeyFromStoredName(value.name), ValueText(value), *this);
    }
    SectionName.Clear();
    return false;
}

CPlRegistryWriter::CPlRegistryWriter(const CPlStringW& keyPath, bool machineWide)
    : CPlRegistryWriter(keyPath, machineWide, platform::KeyStore::FromEnvironment())
{
}

CPlRegistryWriter::CPlRegistryWriter(const CPlStringW& keyPath, bool machineWide, const platform::KeyStore& store)
    : m_store(store), m_keyPath(WideToUtf8(keyPath))
{
    m_open = !machineWide && m_store.CreateKey(m_keyPath);
}

CPlRegistryWriter::~CPlRegistryWriter()
{
    Close();
}

bool CPlRegistryWriter::IsOpen() const
{
    return m_open;
}

bool CPlRegistryWriter::Close()
{
    if (!m_open)
        return false;
    if (m_pending.empty())
        return true;
    bool stored = m_store.WriteValues(m_keyPath, m_pending);
    if (stored)
        m_pending.clear();
    else
        MarkFailed();
    return stored;
}

void CPlRegistryWriter::WriteSection(const CPlStringA&) { }

void CPlRegistryWriter::WriteInt(const char* key, int value)
{
    if (m_open && key != nullptr)
        m_pending.push_back(platform::KeyValue::Number(StoredName(key), static_cast<uint32_t>(value)));
}

void CPlRegistryWriter::WriteString(const char* key, const CPlStringW& value)
{
    if (m_open && key != nullptr)
        m_pending.push_back(platform::KeyValue::String(StoredName(key), WideToUtf8(value)));
}

void CPlRegistryWriter::WriteDouble(const char*, double) { }
