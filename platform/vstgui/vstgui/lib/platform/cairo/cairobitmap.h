#pragma once
// CairoBitmap: a CBitmap's pixels as a cairo image surface.

#include "vstgui/lib/platform/iplatformbitmap.h"
#include <cairo.h>

namespace VSTGUI {

class CairoBitmap : public IPlatformBitmap
{
public:
    /// Takes over the surface's reference.
    explicit CairoBitmap (cairo_surface_t* surface) : surface (surface) {}
    ~CairoBitmap () noexcept override { cairo_surface_destroy (surface); }
    CairoBitmap (const CairoBitmap&) = delete;
    CairoBitmap& operator= (const CairoBitmap&) = delete;

    CPoint getSize () const override
    {
        return {static_cast<CCoord> (cairo_image_surface_get_width (surface)),
                static_cast<CCoord> (cairo_image_surface_get_height (surface))};
    }
    cairo_surface_t* getSurface () const { return surface; }

private:
    cairo_surface_t* surface;
};

} // namespace VSTGUI
