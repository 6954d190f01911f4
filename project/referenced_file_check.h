#pragma once
// Which referenced files a project read from elsewhere may take in. Such a project can
// name any file of the reader's machine by its path; taken into the working folder, the
// next package save would carry the file away. So a file is taken only when its content
// is of the kind its key stands for, and never from a hidden folder of the home folder,
// where other programs keep their settings, keys and caches.

#include "foundation/ini_reader.h"
#include "foundation/string_w.h"

// Null when the file may be taken in, else why not (for the log).
const char* ReferencedFileRefusal(const CPlStringW& path, EPlFileKind kind);

// The path, or the file it leads to through links, lies below the home folder under a
// name starting with "." (a hidden folder, or a hidden file itself); the program's own
// data folders are not counted.
bool IsInHiddenHomeFolder(const CPlStringW& path);

// The path leads to a file inside the folder (at any depth), ".." and links resolved.
bool IsFileInsideFolder(const CPlStringW& path, const CPlStringW& folder);
// The path leads to one of the program's built-in textures (what "{$BT}" names).
bool IsBuiltInTexture(const CPlStringW& path);

// Content checks: the picture loader reads the file; the file starts as a WAV, Ogg or
// MP3 file does (the sound kinds the 3D viewer plays); the file starts with "#VRML",
// after an optional UTF-8 byte-order mark.
bool IsPictureFile(const CPlStringW& path);
bool IsSoundFile(const CPlStringW& path);
bool IsVrmlTextFile(const CPlStringW& path);
