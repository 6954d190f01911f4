#pragma once
// The settings keys seen through the document reader and writer interfaces: a key of
// the key store reads and writes like one INI section, so the settings load and save
// themselves as every document does. Key paths are registry paths such as
// "\Software\Korwen\Mirvale 5"; machine-wide keys can only be read.

#include <vector>

#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_w.h"
#include "platform/key_store.h"

// Feeds every value of a key to a client as one section named "Options". Values arrive
// as text: strings as they are, numbers in signed decimal.
class CPlRegistryReader : public CPlIniFileReader {
public:
    // The key of the store after the environment ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS).
    CPlRegistryReader(const CPlStringW& keyPath, bool machineWide);
    CPlRegistryReader(const CPlStringW& keyPath, bool machineWide, const platform::KeyStore& store);
    ~CPlRegistryReader() override = default;

    // The key exists and could be read.
    bool IsOpen() const override;
    // True with SectionName "Options" when the key is open.
    bool ReadFirstSection() override;
    // Every value of the key to the client (none: skipped), in stored order; then the
    // data has ended: SectionName empty, false.
    bool ReadSection(IPlReadIniClient* client) override;

private:
    bool m_open = false;
    std::vector<platform::KeyValue> m_values;
};

// Stores each written key as a value of the user's key: numbers and flags as 32-bit
// numbers, texts as strings; real numbers and sections are not stored. The values go to
// the store together, when the writer is closed or destroyed; values already in the key
// that are not written stay.
class CPlRegistryWriter : public CPlIniWriter {
public:
    // Opens the user's key, creating it when missing. A machine-wide key cannot be
    // written: the writer stays closed.
    CPlRegistryWriter(const CPlStringW& keyPath, bool machineWide);
    CPlRegistryWriter(const CPlStringW& keyPath, bool machineWide, const platform::KeyStore& store);
    ~CPlRegistryWriter() override;

    bool IsOpen() const override;
    // Stores the values written so far; true when they reached the key. Later writes
    // are stored by the next Close.
    bool Close() override;
    void WriteSection(const CPlStringA& name) override;
    void WriteInt(const char* key, int value) override;
    void WriteString(const char* key, const CPlStringW& value) override;
    void WriteDouble(const char* key, double value) override;

private:
    platform::KeyStore m_store;
    std::string m_keyPath;  // UTF-8
    bool m_open = false;
    std::vector<platform::KeyValue> m_pending;
};
