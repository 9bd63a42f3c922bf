/*
 * Draws a view into a cairo ARGB32 image surface and converts that surface's premultiplied pixels
 * into unpremultiplied CColor rows in a RenderedImage. Writing a PNG goes the other way: it
 * premultiplies each colour into a new surface and lets cairo write it. Reading a PNG reuses the
 * same surface-to-image conversion, and renderViewToPNG just chains rendering into writing. Each
 * function destroys any cairo surface it creates before it returns.
 */
#include "vstgui/lib/platform/cairo/offscreen.h"

#include "vstgui/lib/cview.h"
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <cmath>

namespace VSTGUI {

namespace {
// Largest side, in pixels, that renderViewToImage accepts; a view whose scaled size exceeds it
// yields an empty image.
constexpr int32_t kMaxImageSide = 16384;

CColor unpremultiply (uint32_t p)
{
    const uint32_t a = p >> 24;
    // A fully transparent pixel carries no colour, and this check also keeps the division below
    // from dividing by zero.
    if (a == 0)
        return CColor (0, 0, 0, 0);
    // Adding a/2 rounds to nearest: with a=128 and c=64, (16320+64)/128 = 128. The min caps a
    // channel stored above its alpha, which would otherwise exceed 255.
    auto channel = [a] (uint32_t c) { return static_cast<uint8_t> (std::min<uint32_t> (255, (c * 255 + a / 2) / a)); };
    return CColor (channel ((p >> 16) & 0xFF), channel ((p >> 8) & 0xFF), channel (p & 0xFF), static_cast<uint8_t> (a));
}

uint32_t premultiply (const CColor& c)
{
    // Rounds v*alpha/255 to nearest: with v=255 and alpha=128, (32640+127)/255 = 128.
    auto channel = [&c] (uint8_t v) { return static_cast<uint32_t> ((v * c.alpha + 127) / 255); };
    return (static_cast<uint32_t> (c.alpha) << 24) | (channel (c.red) << 16) | (channel (c.green) << 8) |
           channel (c.blue);
}

/// Copies an image surface (ARGB32 or RGB24) into an image; false for other formats.
bool surfaceToImage (cairo_surface_t* surface, RenderedImage& image)
{
    // Flushing makes pending drawing visible in the data before it is read.
    cairo_surface_flush (surface);
    const cairo_format_t format = cairo_image_surface_get_format (surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    image.width = cairo_image_surface_get_width (surface);
    image.height = cairo_image_surface_get_height (surface);
    // Rows may be padded, so each row starts at y*stride bytes, not at y*width*4.
    const int stride = cairo_image_surface_get_stride (surface);
    const unsigned char* data = cairo_image_surface_get_data (surface);
    image.pixels.resize (static_cast<size_t> (image.width) * static_cast<size_t> (image.height));
    for (int32_t y = 0; y < image.height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*> (data + static_cast<size_t> (y) * stride);
        for (int32_t x = 0; x < image.width; ++x)
        {
            uint32_t p = row[x];
            // RGB24 leaves the top byte undefined; forcing it opaque makes unpremultiply return
            // the channels unchanged, since with a=255 (c*255+127)/255 = c.
            if (format == CAIRO_FORMAT_RGB24)
                p |= 0xFF000000u;
            image.pixels[static_cast<size_t> (y) * image.width + x] = unpremultiply (p);
        }
    }
    return true;
}
} // namespace

CColor RenderedImage::getPixel (int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return CColor (0, 0, 0, 0);
    return pixels[static_cast<size_t> (y) * width + x];
}

RenderedImage renderViewToImage (CView* view, double scale)
{
    RenderedImage image;
    // Writing !(scale > 0.) rather than scale <= 0. also rejects NaN.
    if (!view || !(scale > 0.) || !std::isfinite (scale))
        return image;
    const CRect& size = view->getViewSize ();
    // ceil keeps a partial pixel: a view 10.2 wide at scale 2 gets 21 columns.
    const double w = std::ceil (size.getWidth () * scale), h = std::ceil (size.getHeight () * scale);
    // The negated comparisons also reject NaN sizes.
    if (!(w >= 1.) || !(h >= 1.) || w > kMaxImageSide || h > kMaxImageSide)
        return image;
    const int width = static_cast<int> (w), height = static_cast<int> (h);
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy (surface);
        return image;
    }
    cairo_t* cr = cairo_create (surface);
    {
        // Scoped so that the transform and the context are released before cr is destroyed.
        auto context = makeOwned<CairoDrawContext> (cr, CRect (0., 0., width, height));
        CGraphicsTransform toImage;
        // Shifts by the view's top-left and scales, so the view draws in its own coordinates.
        toImage.translate (-size.left, -size.top).scale (scale, scale);
        CDrawContext::Transform transform (*context, toImage);
        context->setClipRect (size);
        view->drawRect (context, size);
    }
    cairo_destroy (cr);
    // The result is ignored because the surface was created as ARGB32, a format surfaceToImage
    // accepts.
    surfaceToImage (surface, image);
    cairo_surface_destroy (surface);
    return image;
}

bool writeImageToPNG (const RenderedImage& image, const UTF8String& path)
{
    // A pixel count that differs from width*height is rejected, so the copy below stays within
    // pixels.
    if (image.empty () || image.width <= 0 || image.height <= 0 ||
        image.pixels.size () != static_cast<size_t> (image.width) * static_cast<size_t> (image.height))
        return false;
    cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy (surface);
        return false;
    }
    // Flush before writing straight into the data; mark_dirty afterwards tells cairo the data
    // changed.
    cairo_surface_flush (surface);
    const int stride = cairo_image_surface_get_stride (surface);
    unsigned char* data = cairo_image_surface_get_data (surface);
    for (int32_t y = 0; y < image.height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*> (data + static_cast<size_t> (y) * stride);
        for (int32_t x = 0; x < image.width; ++x)
            row[x] = premultiply (image.pixels[static_cast<size_t> (y) * image.width + x]);
    }
    cairo_surface_mark_dirty (surface);
    const bool ok = cairo_surface_write_to_png (surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy (surface);
    return ok;
}

bool renderViewToPNG (CView* view, double scale, const UTF8String& path)
{
    return writeImageToPNG (renderViewToImage (view, scale), path);
}

bool readImageFromPNG (const UTF8String& path, RenderedImage& image)
{
    // On failure cairo returns an error surface, not null, so the status is checked and destroy
    // still runs.
    cairo_surface_t* surface = cairo_image_surface_create_from_png (path);
    bool ok = cairo_surface_status (surface) == CAIRO_STATUS_SUCCESS;
    if (ok)
    {
        // Decoding into a temporary leaves image unchanged when the conversion fails.
        RenderedImage loaded;
        ok = surfaceToImage (surface, loaded);
        if (ok)
            image = std::move (loaded);
    }
    cairo_surface_destroy (surface);
    return ok;
}

void releaseCairoBackendCaches ()
{
    // cairo requires every surface and context to be destroyed before this reset.
    cairo_debug_reset_static_data ();
    FcFini ();
}

} // namespace VSTGUI
