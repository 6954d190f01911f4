// Names and saving of the pictures the viewer writes: the extension the chosen file
// type wants, and writing through a temporary file beside the target so that a failed
// save keeps the file that was there.
#pragma once

#include <string>

class TZidariImage;

// ".jpg" for file type 1, ".png" for 2, ".bmp" for every other.
std::string ImageExtensionForFilter(int filterIndex);
// The name as typed when its extension (from the file name's last "." on, in any case)
// is one of a format the viewer writes; otherwise the name without that extension and
// with the file type's.
std::string NameWithImageExtension(const std::string& name, int filterIndex);
// A hidden name beside the target that ends in the target's extension (which picks the
// writer).
std::string TemporaryPathBeside(const std::string& target);
// Saves the image (the format chosen by the extension) to the temporary file and renames
// it over the target; false with a message when either fails (the target is untouched,
// the temporary file removed).
[[nodiscard]] bool SaveImageBeside(const TZidariImage& image, const std::string& target, std::string& error);
