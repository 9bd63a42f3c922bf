#pragma once
// Off-screen rendering: draw any view (and its children) into pixels or a PNG file with the cairo
// backend. The view draws in its own coordinates; the image covers its rectangle times scale.

#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cstring.h"
#include "vstgui/lib/vstguifwd.h"
#include <cstdint>
#include <vector>

namespace VSTGUI {

/// Pixels of a rendered image, row by row from the top, unpremultiplied.
struct RenderedImage
{
    int32_t width {0};
    int32_t height {0};
    std::vector<CColor> pixels;

    /// The pixel at (x, y); a transparent colour outside the image.
    CColor getPixel (int32_t x, int32_t y) const;
    bool empty () const { return pixels.empty (); }
};

/// [UI thread] Renders view at scale (device pixels per view unit, > 0) on a transparent
/// background; an empty image for a null view, a view without area, or a bad scale.
RenderedImage renderViewToImage (CView* view, double scale = 1.);
/// [UI thread] Renders view like renderViewToImage and writes it as PNG; false when it cannot.
bool renderViewToPNG (CView* view, double scale, const UTF8String& path);
/// Writes pixels as a PNG file; false when the image is empty or the file cannot be written.
bool writeImageToPNG (const RenderedImage& image, const UTF8String& path);
/// Reads a PNG file (for comparing with a reference picture); false when it cannot.
bool readImageFromPNG (const UTF8String& path, RenderedImage& image);

/// Frees the font and surface caches that cairo and fontconfig keep for the whole process, so
/// that leak checkers see a clean exit. Only for test programs, after the last drawing: a plug-in
/// never calls it (the host may still use fontconfig).
void releaseCairoBackendCaches ();

} // namespace VSTGUI
