#pragma once
// How a document stores a reference to another file: relative to the document's own
// folder where possible, with "{$BT}" for the program's built-in textures, URLs as they
// are; and the way back when the document is read.

#include <cstdio>

#include "foundation/string_w.h"

// What "{$BT}" stands for (no trailing "/"). Empty until set; the application core sets
// it at start-up to the program folder followed by "textures".
void SetBuiltInTexturesFolder(const CPlStringW& folder);
CPlStringW GetBuiltInTexturesFolder();

// The full path (or URL) of a stored reference, relative names taken under the base
// folder (which ends with "/").
CPlStringW ResolveStoredPath(const CPlStringW& stored, const CPlStringW& baseFolder);
// The file a stored reference names on this disk: the resolved path where a file is;
// else, as the systems the documents come from read names, with "." and ".." taken out
// of it without looking at the folders they pass, and, below the folder a relative or
// "{$BT}" name is taken under, each name matched whatever its case. The resolved path
// when none of these finds a file.
CPlStringW FindStoredFile(const CPlStringW& stored, const CPlStringW& baseFolder);
// The path with every "." name taken out, and every ".." name together with the name
// before it; a ".." with no name before it stays.
CPlStringW WithoutDotNames(const CPlStringW& path);
// The text to store for a full path: "{$BT}" for a built-in texture, the rest after the
// base folder for a file below it, the path itself otherwise.
CPlStringW MakeStoredPath(const CPlStringW& path, const CPlStringW& baseFolder);

// A path that does not depend on a base folder: a root path ("/..."), a network path
// ("//...") or a drive path ("C:...").
bool IsAbsolutePath(const CPlStringW& path);
// The path lies below the folder (case ignored); the folder itself does not count.
bool IsPathInFolder(const CPlStringW& path, const CPlStringW& folder);

// Writes the zero-terminated text unchanged; false when the write fell short. A short
// write also marks the stream's error, so that a writer of many pieces may check that
// once before closing (std::ferror) instead of after each piece.
bool FilePutText(std::FILE* file, const char* text);
