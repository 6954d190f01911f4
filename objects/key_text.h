#pragma once
// Texts of a placed object kept whole in one key line. The text container writes a CR or
// LF inside a value as a space, so line breaks are stored as escapes; each form is chosen
// so that the values of older documents, which hold no escapes of their own, read back
// as they were written.

#include "foundation/string_w.h"

// Free texts (captions, links, identifiers): CR LF is "\n" as captions always stored
// it, a lone CR "\r", a lone LF "\l"; a backslash is doubled only where it would
// otherwise start one of these escapes ("\n", "\r", "\l", "\\").
CPlStringW EscapeKeyText(const CPlStringW& text);
CPlStringW UnescapeKeyText(const CPlStringW& text);

// Stored file names, whose backslashes are folder separators in documents made on other
// systems and so cannot carry escapes: CR is "%0D", LF "%0A", and a "%" is written
// "%25" only where it would otherwise read as one of these three escapes.
CPlStringW EscapeKeyPath(const CPlStringW& path);
CPlStringW UnescapeKeyPath(const CPlStringW& path);
