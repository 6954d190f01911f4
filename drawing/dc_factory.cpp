#include "drawing/drawing_context.h"
#include "drawing/gdi_dc.h"
#include "drawing/gdiplus_dc.h"

CPlDC* CPlDC::Create(PlHdc hdc, bool gdiPlus, bool grey)
{
    CPlDC* context = gdiPlus ? static_cast<CPlDC*>(new CPlGdiPlusDC()) : new CPlGdiDC();
    context->SetColorMode(grey ? kPlColorModeGrey : kPlColorModeColor);
    context->Attach(hdc);
    context->SetGdiPlus(gdiPlus);
    return context;
}
