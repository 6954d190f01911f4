// The plan editor's own temporary folder: one private folder per process, made with
// mkdtemp (0700) under $TMPDIR (else /tmp) on first use and removed with the files left
// in it when the program ends. Files in it are created exclusively.
#pragma once

#include <string>

namespace platform {

// The folder with its trailing "/"; empty when none could be made.
std::string PrivateTempFolder();

// A new, empty file (mode 0600) in the folder, named as asked when that name is free,
// else "<stem>-<n><extension>"; its path, empty when none could be made.
std::string CreateUniqueFile(const std::string& folder, const std::string& name);

// Makes the file readable and writable by its owner only (a file that was written by
// replacing it takes the default mode); false when it cannot.
bool RestrictToOwner(const std::string& path);

}  // namespace platform
