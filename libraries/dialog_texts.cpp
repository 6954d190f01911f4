#include "libraries/dialog_texts.h"

#include "foundation/localize.h"

CPlStringW DialogText(const SPlDialogText& entry)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    return texts.GetText(texts.FindSection(CPlStringA(entry.section)), entry.item, CPlStringW(entry.text));
}

bool HasDialogText(const SPlDialogText& entry)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW found;
    return texts.LookupText(texts.FindSection(CPlStringA(entry.section)), entry.item, found) && !found.IsEmpty();
}
