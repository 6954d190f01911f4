// The Wavefront OBJ reader with its material library: the input up to a line
// "#mtl" is the OBJ file, the rest its "model.mtl". A library named with a
// folder part or a protocol could lie outside the private folder, so such
// inputs are passed over.
#include "fuzz/model_reader_fuzz.h"
#include "viewer/engine/x3d/loaders/wavefront_obj.h"

#include <cstdint>
#include <string>

namespace {

// Every "mtllib" argument is a plain file name of the folder.
bool LibrariesStayInside(const std::string& obj)
{
    for (std::size_t at = obj.find("mtllib"); at != std::string::npos; at = obj.find("mtllib", at + 1)) {
        const std::size_t end = obj.find_first_of("\r\n", at);
        const std::string line = obj.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find_first_of("/\\:") != std::string::npos || line.find("..") != std::string::npos)
            return false;
    }
    // Keywords ignore letter case: other spellings are passed over too.
    for (std::size_t i = 0; i + 6 <= obj.size(); ++i) {
        std::string word = obj.substr(i, 6);
        for (char& c : word)
            c = char(c | 0x20);
        if (word == "mtllib" && obj.compare(i, 6, "mtllib") != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzScratchFolder& folder = model_fuzz::Folder("obj");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n#mtl\n");
    const std::string obj = input.substr(0, split);
    const std::string mtl = split == std::string::npos ? std::string() : input.substr(split + 6);
    if (!LibrariesStayInside(obj))
        return 0;
    WriteFuzzInput(folder / "model.obj", reinterpret_cast<const std::uint8_t*>(obj.data()), obj.size());
    WriteFuzzInput(folder / "model.mtl", reinterpret_cast<const std::uint8_t*>(mtl.data()), mtl.size());
    model_fuzz::LoadAndRoundTrip(folder / "model.obj", &LoadWavefrontOBJ);
    return 0;
}
