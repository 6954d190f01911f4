#include "drawing/library_pages.h"

#include "drawing/drawing_context.h"
#include "drawing/drawing_services.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "drawing/symbol_part.h"
#include "foundation/localize.h"

namespace {

struct SPageName {
    const char16_t* key;
    int item;  // in the language file's "Library" section
    const char16_t* english;
};

// By type; item 8 of the section is not a page name.
constexpr SPageName kPageNames[kPlLibraryPageBuiltInCount] = {
    {u"UserDef", 1, u"User Library"},
    {u"Basic", 15, u"Basic Objects"},
    {u"Doors", 14, u"Doors and Windows"},
    {u"Cabinets", 2, u"Cabinets"},
    {u"Chairs", 3, u"Chairs"},
    {u"Tables", 4, u"Tables"},
    {u"Bathroom", 5, u"Bathroom"},
    {u"Bedroom", 6, u"Bedroom"},
    {u"Kitchen", 7, u"Kitchen"},
    {u"Accessories", 9, u"Accessories"},
    {u"Stairs", 13, u"Stairs"},
    {u"Garden", 12, u"Garden"},
    {u"Other", 10, u"Other"},
    {u"Shapes3D", 11, u"Additional 3D Shapes"},
};

const SPageName& PageName(int32_t type)
{
    if (type < 0 || type >= kPlLibraryPageBuiltInCount)
        return kPageNames[kPlLibraryPageUser];
    return kPageNames[type];
}

}  // namespace

CPlLibraryPage::CPlLibraryPage(int32_t type) : Type(type) { }

CPlLibraryPage CPlLibraryPage::FromName(const CPlStringW& name, bool onDemand)
{
    CPlLibraryPage page(kPlLibraryPageNamed);
    page.Name = name;
    page.OnDemand = onDemand;
    return page;
}

void CPlLibraryPage::SetName(const CPlStringW& name)
{
    Type = kPlLibraryPageNamed;
    Name = name;
}

CPlStringW CPlLibraryPage::GetKey() const
{
    return Type == kPlLibraryPageNamed ? Name : LibraryPageKey(Type);
}

CPlStringW CPlLibraryPage::GetName() const
{
    return Type == kPlLibraryPageNamed ? Name : LibraryPageDisplayName(Type);
}

CPlStringW LibraryPageKey(int32_t type)
{
    return CPlStringW(PageName(type).key);
}

CPlStringW LibraryPageDisplayName(int32_t type)
{
    const SPageName& name = PageName(type);
    return CPlLocalize::GetInstance()->GetLibraryText(name.item, CPlStringW(name.english));
}

CPlLibrary3DImage::CPlLibrary3DImage(const CPlStringW& fileName, CPlPicBuf* picture)
    : FileName(fileName), Picture(picture)
{
    if (picture != nullptr && picture->Width() > 0 && picture->Height() > 0) {
        Columns = picture->Width() / kPlThumbnailSize;
        CellCount = Columns * (picture->Height() / kPlThumbnailSize);
    }
}

bool CPlLibrary3DImage::CellPosition(int k, int& row, int& column) const
{
    if (k < 1 || k > CellCount || Columns <= 0)
        return false;
    row = (k - 1) / Columns;
    column = (k - 1) % Columns;
    return true;
}

bool CPlLibrary3DImage::DrawCell(CPlDC& dc, int k, int x, int y, int width, int height) const
{
    int row = 0;
    int column = 0;
    if (Picture == nullptr || !CellPosition(k, row, column))
        return false;
    CPlPicBuf* view = CreatePicBuf();
    view->ShareView(*Picture, column * kPlThumbnailSize, row * kPlThumbnailSize, kPlThumbnailSize, kPlThumbnailSize);
    dc.DrawPicture(x, y, width, height, 0.0, view, false);
    // The pixels stay the strip's.
    view->DetachPixels();
    view->Release();
    return true;
}

CPlPicBuf* LoadLibraryImage(const CPlStringW& fileName)
{
    return LoadPicture(fileName.CStr(), false, true);
}

void SetPartCaptionFromLibrary(IPlSymbolPart& part)
{
    int32_t id = part.GetLibObjID();
    if (id == 0 || part.GetLibraryPageTypes() == kPlUserNamedPageOnly)
        return;
    CPlStringW name = CurrentDrawingServices().GetLibraryObjectName(id);
    if (!name.empty())
        part.SetCaption(name);
}
