#include "viewer/app/image_file_names.h"

#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/mime_types.h"

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <system_error>

std::string ImageExtensionForFilter(int filterIndex)
{
    switch (filterIndex) {
    case 1: return ".jpg";
    case 2: return ".png";
    default: return ".bmp";
    }
}

std::string NameWithImageExtension(const std::string& name, int filterIndex)
{
    const std::string wanted = ImageExtensionForFilter(filterIndex);
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // A name typed with the extension of a format the viewer writes is saved so, whatever
    // file type the dialog shows.
    TImageFormat format;
    if (hasExtension && FindImageFormatByMime(URIMimeType(name), false, true, format))
        return name;
    return (hasExtension ? name.substr(0, dot) : name) + wanted;
}

std::string TemporaryPathBeside(const std::string& target)
{
    std::filesystem::path temporary = target;
    const std::filesystem::path path = target;
    temporary.replace_filename("." + path.stem().string() + ".tmp" + std::to_string(getpid())
                               + path.extension().string());
    return temporary.string();
}

bool SaveImageBeside(const TZidariImage& image, const std::string& target, std::string& error)
{
    const std::string temporary = TemporaryPathBeside(target);
    std::error_code ignored;
    try {
        SaveImage(image, temporary);
    } catch (const std::exception& e) {
        std::filesystem::remove(temporary, ignored);
        // The user knows the file by the name given, not by the one written first.
        error = e.what();
        for (std::size_t at = error.find(temporary); at != std::string::npos;
             at = error.find(temporary, at + target.size()))
            error.replace(at, temporary.size(), target);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError) {
        std::filesystem::remove(temporary, ignored);
        error = "Cannot write " + target + ": " + renameError.message();
        return false;
    }
    return true;
}
