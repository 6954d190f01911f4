#pragma once
// URLs of local files as scene files and web pages refer to them.

#include "foundation/string_w.h"

// Percent-encodes every byte of the UTF-8 text but the unreserved characters and "/".
CPlStringW PercentEncodePath(const CPlStringW& path);
// The same for one value of a query: "/" is encoded too, so nothing of it reads as
// another part of the address.
CPlStringW PercentEncodeQueryValue(const CPlStringW& value);

// The well-formed file URL of an absolute path: "file://" + the percent-encoded path,
// which starts with exactly one "/" ("/home/a b.wrl" gives "file:///home/a%20b.wrl").
CPlStringW FileUrlFromPath(const CPlStringW& path);
