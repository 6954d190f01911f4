// The key store: settings keys in the form of the Windows registry (a key path such as
// "\Software\Korwen\Mirvale 5" holding named, typed values), kept as text files.
// Each user's keys live under $XDG_CONFIG_HOME/Korwen/, machine-wide keys under
// /etc/xdg/Korwen/ (each folder of $XDG_CONFIG_DIRS), which are only read. Both
// programs write the same store, so every write takes the key's lock file, reads the
// key afresh, applies its values and replaces the file atomically (temp + rename).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class KeyValueKind { String, Number };

// One named value of a key. Names and texts are bytes (UTF-8 by convention); any byte,
// zero and line ends included, is stored safely.
struct KeyValue {
    std::string name;
    KeyValueKind kind = KeyValueKind::String;
    std::string text;  // String values
    std::uint32_t number = 0;  // Number values

    static KeyValue String(std::string name, std::string text);
    static KeyValue Number(std::string name, std::uint32_t number);
};

class KeyStore {
public:
    // The roots after the environment: the user's $XDG_CONFIG_HOME (else ~/.config)
    // and each folder of $XDG_CONFIG_DIRS (else /etc/xdg), followed by "/Korwen".
    static KeyStore FromEnvironment();
    // Explicit roots (the folders that stand for "\Software\Korwen"); an empty root
    // has no keys.
    KeyStore(std::string userRoot, std::vector<std::string> machineRoots);

    const std::string& UserRoot() const { return m_userRoot; }

    // The file that holds a key: below "\Software\Korwen" every further part of the
    // path is a folder and the last one the file name followed by ".conf"
    // ("\Software\Korwen\Mirvale 5\Viewer" is "<root>/Mirvale 5/Viewer.conf"). Empty
    // when the path lies outside "\Software\Korwen" (the match ignores ASCII case),
    // names no key below it, or one of its parts is "." or ".." or holds "/" or a
    // control character (empty parts, as of a doubled "\", are dropped). For
    // machine-wide keys: the first root where the file exists, else the first root's.
    std::string KeyFile(const std::string& keyPath, bool machineWide) const;

    // The key exists (its file is there and can be read).
    bool KeyExists(const std::string& keyPath, bool machineWide) const;

    // Every value of the key in stored order; false when the key does not exist or
    // cannot be read (values then empty).
    [[nodiscard]] bool ReadKey(const std::string& keyPath, bool machineWide, std::vector<KeyValue>& values) const;

    // Makes the user's key exist (its folders, its lock file and, when missing, an empty
    // key file); false when it cannot.
    bool CreateKey(const std::string& keyPath) const;

    // Stores the values in the user's key, creating it when missing: under the key's
    // lock the key is read afresh, each value replaces the one of the same name (in
    // place) or is appended, and the whole key is written to a temporary file that is
    // renamed over the old one. Values of other names stay, so two writers of
    // different names never lose each other's values. False when nothing could be
    // written; the key is then as it was.
    [[nodiscard]] bool WriteValues(const std::string& keyPath, const std::vector<KeyValue>& values) const;

    // The text form of a key and its reading (exposed for tests and tools). Lines that
    // are not well-formed are skipped; a repeated name keeps its last value.
    static std::string Serialize(const std::vector<KeyValue>& values);
    static std::vector<KeyValue> Parse(const std::string& text);

private:
    std::string m_userRoot;
    std::vector<std::string> m_machineRoots;
};

}  // namespace platform
