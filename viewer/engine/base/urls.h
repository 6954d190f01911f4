// URLs as the engine names every resource: 8-bit (UTF-8) strings taken apart
// by these free functions. A string without a protocol is a local file name;
// "file" URLs map to local files, "data" URLs carry their content inline.
#pragma once

#include <string>
#include <string_view>

// The protocol (scheme) in ASCII lower case, or empty. Whitespace may stand
// before it; one letter directly followed by ":" at the start is a drive
// letter, not a protocol.
std::string URIProtocol(std::string_view uri);
// Whether the URL has this protocol (ASCII case ignored); colon receives the
// 1-based position of the protocol's colon.
bool URIProtocolIs(std::string_view uri, std::string_view protocol, int& colon);
bool URIProtocolIs(std::string_view uri, std::string_view protocol);
// Everything after the protocol's colon; the text unchanged without a protocol.
std::string URIDeleteProtocol(std::string_view uri);

// The URL unchanged when it has a protocol, else FilenameToURISafe of it.
std::string AbsoluteURI(std::string_view uri);
// A "file:" URL of the file name, expanded against the current folder; every
// byte outside the URL-safe set is written as "%" and two lower-case
// hexadecimal digits.
std::string FilenameToURISafe(std::string_view fileName);
// The local file name of a URL: the text itself without a protocol, the
// decoded path of a "file" URL, empty for any other protocol or when the
// URL cannot be decoded.
std::string URIToFilenameSafe(std::string_view uri);
// Relative resolved against AbsoluteURI(base) by the rules of RFC 3986.
// Throws EInternalError when neither has a protocol.
std::string CombineURI(std::string_view base, std::string_view relative);

// Text for messages and captions: trimmed; a data URL shows its header and
// ",..."; a multi-line text its first line and "..."; with shortForm only the
// decoded document name, when there is one.
std::string URIDisplay(std::string_view uri, bool shortForm = false);
// Empty for an empty URL, else the short display of AbsoluteURI(uri).
std::string URICaption(std::string_view uri);

// File-name operations over the whole URL text; separators are "/", "\" and ":".
std::string ChangeURIExt(std::string_view uri, std::string_view newExt);
std::string DeleteURIExt(std::string_view uri);
std::string ExtractURIName(std::string_view uri);
std::string ExtractURIPath(std::string_view uri);

// True when the URL names no local file (existence is not checked then) or
// when its local file exists.
bool URIFileExists(std::string_view uri);
// The current folder as a "file" URL ending with "/".
std::string URICurrentPath();
// Moves the text after the last "#" into anchor (data URLs are left alone).
void URIExtractAnchor(std::string& uri, std::string& anchor);
