// The MIME type of a resource, derived from its URL's protocol and extension;
// it chooses the reader of models, images, movies and sounds.
#pragma once

#include <string>
#include <string_view>

// The MIME type, empty when unknown. gzipped is set only for the
// gzip-compressed model extensions (".wrz", ".wrl.gz", ".x3dz" ...). The
// extension is taken from the whole URL text: a query or anchor stays part
// of it. A data URL gives its declared type ("text/plain" by default).
std::string URIMimeType(std::string_view uri, bool& gzipped);
std::string URIMimeType(std::string_view uri);
