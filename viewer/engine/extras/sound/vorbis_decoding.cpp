#include "viewer/engine/extras/sound/vorbis_decoding.h"

#include "viewer/engine/base/dyn_lib.h"
#include "viewer/engine/base/logging.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <vector>

std::string VorbisFileLibraryName = "libvorbisfile.so.3";
bool VorbisFileInited = false;

namespace {

std::unique_ptr<TDynLib> VorbisFileLibrary;
// Whether VorbisFileInitialization ran: the library is bound when first needed.
bool VorbisFileBound = false;

struct TVorbisFileEntryPoints {
    decltype(&::ov_clear) ov_clear = nullptr;
    decltype(&::ov_open_callbacks) ov_open_callbacks = nullptr;
    decltype(&::ov_info) ov_info = nullptr;
    decltype(&::ov_read) ov_read = nullptr;
} VorbisFile;

// Every entry point the library must have, though decoding calls only four.
const char* const RequiredEntryPoints[] = {"ov_clear",
                                           "ov_open_callbacks",
                                           "ov_test_callbacks",
                                           "ov_test_open",
                                           "ov_bitrate",
                                           "ov_bitrate_instant",
                                           "ov_streams",
                                           "ov_seekable",
                                           "ov_serialnumber",
                                           "ov_raw_total",
                                           "ov_pcm_total",
                                           "ov_time_total",
                                           "ov_raw_seek",
                                           "ov_pcm_seek",
                                           "ov_pcm_seek_page",
                                           "ov_time_seek",
                                           "ov_time_seek_page",
                                           "ov_raw_seek_lap",
                                           "ov_pcm_seek_lap",
                                           "ov_pcm_seek_page_lap",
                                           "ov_time_seek_lap",
                                           "ov_time_seek_page_lap",
                                           "ov_raw_tell",
                                           "ov_pcm_tell",
                                           "ov_time_tell",
                                           "ov_info",
                                           "ov_read"};

constexpr std::size_t WorkBufferSize = 1000000;

}  // namespace

void VorbisFileFinalization()
{
    VorbisFileInited = false;
    VorbisFile = {};
    VorbisFileLibrary.reset();
}

void VorbisFileInitialization()
{
    VorbisFileFinalization();
    VorbisFileBound = true;
    auto library = TDynLib::Load(VorbisFileLibraryName, false);
    if (!library)
        return;
    try {
        for (const char* name : RequiredEntryPoints)
            library->Symbol(name);
    } catch (const EDynLibError& e) {
        // A library without one of the functions is no vorbisfile we can use.
        WritelnLog("Sound", e.Message());
        return;
    }
    VorbisFile.ov_clear = reinterpret_cast<decltype(VorbisFile.ov_clear)>(library->Symbol("ov_clear"));
    VorbisFile.ov_open_callbacks =
        reinterpret_cast<decltype(VorbisFile.ov_open_callbacks)>(library->Symbol("ov_open_callbacks"));
    VorbisFile.ov_info = reinterpret_cast<decltype(VorbisFile.ov_info)>(library->Symbol("ov_info"));
    VorbisFile.ov_read = reinterpret_cast<decltype(VorbisFile.ov_read)>(library->Symbol("ov_read"));
    VorbisFileLibrary = std::move(library);
    VorbisFileInited = true;
}

bool VorbisFileAvailable()
{
    if (!VorbisFileBound)
        VorbisFileInitialization();
    return VorbisFileInited;
}

const char* VorbisErrorText(int code)
{
    switch (code) {
    case OV_FALSE: return "No data available";
    case OV_HOLE: return "Vorbisfile encountered missing or corrupt data in the bitstream";
    case OV_EREAD: return "Read error while fetching compressed data for decode";
    case OV_EFAULT: return "Internal inconsistency in decode state";
    case OV_EIMPL: return "Feature not implemented";
    case OV_EINVAL:
        return "Either an invalid argument, or incompletely initialized argument passed to libvorbisfile call";
    case OV_ENOTVORBIS: return "The given file/data was not recognized as Ogg Vorbis data";
    case OV_EBADHEADER:
        return "The file/data is apparently an Ogg Vorbis stream, but contains a corrupted or undecipherable header";
    case OV_EVERSION: return "The bitstream format revision of the given stream is not supported";
    case OV_EBADLINK:
        return "The given link exists in the Vorbis data stream, but is not decipherable due to garbacge or corruption";
    case OV_ENOSEEK: return "The given stream is not seekable";
    default: return "(unknown vorbisfile error code)";
    }
}

void CheckVorbisFile(int code, const std::string& functionName)
{
    if (code != 0)
        throw EVorbisFileError(
            Format("VorbisFile error %d at \"%s\": %s", {code, functionName, VorbisErrorText(code)}));
}

std::size_t VorbisDecoder_read_func(void* ptr, std::size_t size, std::size_t nmemb, void* datasource)
{
    if (size == 0 || nmemb == 0)
        return 0;
    try {
        std::int64_t got = static_cast<TStream*>(datasource)->Read(ptr, static_cast<std::int64_t>(size * nmemb));
        return got > 0 ? static_cast<std::size_t>(got) / size : 0;
    } catch (const Exception&) {
        // An exception must not cross the C library; it sees a read error.
        return 0;
    }
}

int VorbisDecoder_seek_func(void* datasource, std::int64_t offset, int whence)
{
    try {
        auto* stream = static_cast<TStream*>(datasource);
        auto relative = static_cast<std::int32_t>(offset);
        switch (whence) {
        case 0: stream->Seek(relative, TSeekOrigin::soBeginning); break;
        case 1: stream->Seek(relative, TSeekOrigin::soCurrent); break;
        case 2: stream->Seek(relative, TSeekOrigin::soEnd); break;
        default: throw EInternalError::CreateFmt("Invalid VorbisDecoder_seek_func whence param: %d", whence);
        }
        return 0;
    } catch (const Exception&) {
        return -1;
    }
}

int VorbisDecoder_close_func(void*)
{
    return 0;
}

long VorbisDecoder_tell_func(void* datasource)
{
    return static_cast<long>(static_cast<TStream*>(datasource)->Position());
}

std::unique_ptr<TMemoryStream> VorbisDecode(TStream& stream, std::int32_t& dataFormat, std::uint32_t& frequency,
                                            std::int64_t sizeLimit)
{
    if (!VorbisFileAvailable())
        throw EVorbisLoadError("vorbisfile library is not available, cannot decode OggVorbis file");
    auto result = std::make_unique<TMemoryStream>();

    OggVorbis_File decoder;
    ov_callbacks callbacks;
    callbacks.read_func = VorbisDecoder_read_func;
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) {
        return VorbisDecoder_seek_func(source, offset, whence);
    };
    callbacks.close_func = VorbisDecoder_close_func;
    callbacks.tell_func = VorbisDecoder_tell_func;
    // On failure the library frees what it allocated itself.
    CheckVorbisFile(VorbisFile.ov_open_callbacks(&stream, &decoder, nullptr, 0, callbacks), "ov_open_callbacks");

    try {
        vorbis_info* info = VorbisFile.ov_info(&decoder, -1);
        dataFormat = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        frequency = static_cast<std::uint32_t>(info->rate);

        std::vector<char> buffer(WorkBufferSize);
        for (;;) {
            int section = 0;
            long got = VorbisFile.ov_read(&decoder, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
            if (got < 0)
                CheckVorbisFile(static_cast<int>(got), "ov_read");
            if (got == 0)
                break;
            if (result->Size() + got > sizeLimit)
                throw EVorbisLoadError(Format("Decoded OggVorbis data exceed %d bytes", {sizeLimit}));
            result->WriteBuffer(buffer.data(), got);
        }
    } catch (...) {
        VorbisFile.ov_clear(&decoder);
        throw;
    }
    VorbisFile.ov_clear(&decoder);
    result->SetPosition(0);
    return result;
}
