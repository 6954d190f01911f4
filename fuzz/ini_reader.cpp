// The INI-style text reader on any bytes: as a file (every encoding and block path) and
// as clipboard text, with a client that uses what clients use from inside OnValue.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/code_page.h"
#include "foundation/ini_reader.h"

namespace {

class Client : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override
    {
        if (key == "Encoding")
            reader.SetCodePage(CPlIniFileReader::ValueToInt(value, 0));
        else if (key == "FileVersion")
            reader.FileVersion = CPlIniFileReader::ValueToInt(value, 0);
        sink += CPlIniFileReader::ValueToDouble(value, 0.0) != 0.0 ? 1 : 0;
        sink += reader.MapFileName(value).size();
    }
    size_t sink = 0;
};

void ReadAll(CPlIniFileReader& reader)
{
    Client client;
    if (reader.ReadFirstSection()) {
        while (!reader.SectionName.IsEmpty())
            reader.ReadSection(&client);
    }
}

// A private folder for the run, removed at exit.
struct SScratch {
    SScratch()
    {
        char pattern[] = "/tmp/mirvale-fuzz-ini-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        folder = pattern;
        file = folder + "/input.mvp";
    }
    ~SScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::string file;
};

const std::string& ScratchFile()
{
    static const SScratch scratch;
    return scratch.file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // The first byte picks the code page the opener asks for.
    const int codePage = size > 0 && (data[0] & 1) ? kPlCodePageUtf8 : 0;
    {
        CPlIniFileReader reader(Utf8ToWide(CPlStringA(path)), codePage);
        ReadAll(reader);
    }
    {
        CPlIniFileReader reader(Utf8ToWide(CPlStringA(path)), codePage);
        while (!reader.ReadLine().IsEmpty() || reader.RemainingBytes() > 0) { }
    }
    {
        CPlStringReader reader(CPlStringA(reinterpret_cast<const char*>(data), static_cast<int>(size)),
                               kPlCodePageUtf8);
        ReadAll(reader);
    }
    return 0;
}
