/*
 * Loads a PNG file into a cairo image surface and wraps it as a CairoBitmap, returning nullptr for
 * a null or empty path, a load error or a zero-sized image.
 */
#include "vstgui/lib/platform/cairo/cairobitmap.h"

namespace VSTGUI {

SharedPointer<IPlatformBitmap> createPlatformBitmapFromPath (UTF8StringPtr absolutePath)
{
    if (!absolutePath || !*absolutePath)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png (absolutePath);
    if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width (surface) <= 0 ||
        cairo_image_surface_get_height (surface) <= 0)
    {
        // Cairo hands back an error surface rather than null, so it is destroyed here too.
        cairo_surface_destroy (surface);
        return nullptr;
    }
    return owned<IPlatformBitmap> (new CairoBitmap (surface));
}

} // namespace VSTGUI
