#pragma once
// Shared by both views: take the size of the background bitmap that VSTGUI would draw.

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cview.h"

namespace VSTGUI {

/// [UI thread] Keeps the top-left corner, takes the background bitmap's width and height, applies
/// the rectangle as view size (invalidating) and mouseable area; false without a bitmap.
inline bool sizeViewToBackground (CView& view)
{
    CBitmap* bitmap = view.getDrawBackground ();
    if (!bitmap)
        return false;
    CRect rect = view.getViewSize ();
    rect.right = rect.left + bitmap->getWidth ();
    rect.bottom = rect.top + bitmap->getHeight ();
    view.setViewSize (rect, true);
    view.setMouseableArea (rect);
    return true;
}

} // namespace VSTGUI
