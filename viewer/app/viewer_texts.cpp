#include "viewer/app/viewer_texts.h"

#include <QString>
#include <QStringDecoder>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Language files are small; anything larger is not one.
constexpr std::uintmax_t MaxLanguageFileSize = 16 * 1024 * 1024;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Lower(a) == Lower(b);
}

}  // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::string LanguageFilePath(std::string_view name, const std::string& dataFolder)
{
    if (!IsPlainFileName(name))
        return {};
    return dataFolder + "Language/" + std::string(name);
}

bool TViewerTexts::Load(const std::string& path)
{
    m_loaded = false;
    m_sections.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > MaxLanguageFileSize)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    LoadFromText(bytes);
    return true;
}

void TViewerTexts::LoadFromText(std::string_view bytes)
{
    m_sections.clear();
    m_loaded = true;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::string text(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (utf8.hasError())
        text = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    TSection* current = nullptr;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos)
                continue;
            m_sections.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
            current = &m_sections.back();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        // The first line of a key counts, as an INI lookup finds it.
        current->Values.emplace(Lower(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))));
    }
}

std::string TViewerTexts::GetText(std::string_view section, int item, const std::string& def) const
{
    if (!m_loaded)
        return def;
    for (const TSection& candidate : m_sections) {
        if (!EqualNoCase(candidate.Name, section))
            continue;
        // The first section of the name, as an INI lookup finds it.
        const auto found = candidate.Values.find("item" + std::to_string(item));
        if (found == candidate.Values.end())
            return def;
        std::string result;
        for (char c : found->second)
            if (c != '&')
                result.push_back(c);
        const std::size_t hash = result.find('#');
        if (hash != std::string::npos)
            result.erase(hash);
        return result;
    }
    return def;
}
