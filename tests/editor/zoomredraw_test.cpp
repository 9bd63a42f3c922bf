// A zoom change redraws the whole window at the new size, at once, also right after a long draw:
// no area stays black (the window has no background of its own) and nothing waits for an expose
// or for the pause after the last draw. Reads the screen: CTest runs it alone.

#include "editorfixture.h"

#include "common/paramids.h"
#include "vstgui/lib/platform/linux/x11frame.h"
#include "vstgui/lib/platform/cairo/offscreen.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace editortest {
namespace {

using namespace Steinberg;

/// The plug-in window's pixels as the screen shows them.
VSTGUI::RenderedImage grab (Display* d, Window w, unsigned width, unsigned height)
{
    VSTGUI::RenderedImage image;
    XImage* x = XGetImage (d, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!x)
        return image;
    image.width = int32_t (width);
    image.height = int32_t (height);
    image.pixels.resize (size_t (width) * height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned px = 0; px < width; ++px)
        {
            const unsigned long p = XGetPixel (x, int (px), int (y));
            image.pixels[y * width + px] = VSTGUI::CColor (uint8_t (p >> 16), uint8_t (p >> 8), uint8_t (p), 255);
        }
    XDestroyImage (x);
    return image;
}

/// Share of pure black pixels inside [left, right) x [top, bottom) of the image.
double blackShare (const VSTGUI::RenderedImage& image, int left, int top, int right, int bottom)
{
    long black = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++all)
        {
            const VSTGUI::CColor c = image.getPixel (x, y);
            black += c.red == 0 && c.green == 0 && c.blue == 0;
        }
    return all ? double (black) / double (all) : 1.;
}

struct ZoomCase
{
    double normalized; ///< the Zoom parameter's list position
    int width, height; ///< the window at that zoom
};

class ZoomRedraw : public InProcessEditor, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P (ZoomRedraw, TheWholeWindowIsDrawnAtTheNewSize)
{
    const ZoomCase& c = GetParam ();
    open ();
    XRaiseWindow (display, parent);
    handler.setResizeHandler ([this] (const ViewRect& r) {
        XResizeWindow (display, parent, unsigned (r.getWidth ()), unsigned (r.getHeight ()));
        XSync (display, False);
        return true;
    });
    pump (50);
    // A live spectrum in a host whose timers run at full rate piles up redraws of the curve view
    // (one per idle call) while a draw is being paced; the redraw tick then draws what is pending.
    auto* curve = findControl<VSTGUI::EQCurveView> (editor, -1);
    ASSERT_NE (curve, nullptr);
    for (int i = 0; i < 100; ++i)
        curve->invalid ();
    std::this_thread::sleep_for (std::chrono::milliseconds (50)); // the last draw's pause is over
    editor->getPlatformFrame ()->drawPendingAreas ();
    controller->setParamNormalized (tolvane::Zoom, c.normalized);
    // As long as the host's run loop takes to go idle, plus one redraw tick: no expose is sent.
    for (int pass = 0; pass < 50 && loop.pump (0) > 0; ++pass)
    {
    }
    pump (20);
    unsigned w = 0, h = 0;
    windowSize (pluginWindow (), w, h);
    ASSERT_EQ (int (w), c.width);
    ASSERT_EQ (int (h), c.height);
    const auto image = grab (display, pluginWindow (), w, h);
    ASSERT_FALSE (image.empty ());
    const std::string png = std::string (VMEQ_TEST_OUTPUT_DIR) + "/zoom-" + std::to_string (c.width) + ".png";
    VSTGUI::writeImageToPNG (image, png.c_str ());
    // The editor paints every pixel in its own colours (none of them pure black): the part that
    // the new size added, and the whole.
    EXPECT_LT (blackShare (image, 900, 0, c.width, c.height), 0.01) << png;
    EXPECT_LT (blackShare (image, 0, 524, c.width, c.height), 0.01) << png;
    EXPECT_LT (blackShare (image, 0, 0, c.width, c.height), 0.01) << png;
}

INSTANTIATE_TEST_SUITE_P (Steps, ZoomRedraw,
                          ::testing::Values (ZoomCase {3. / 6., 1125, 655}, ZoomCase {4. / 6., 1350, 786}),
                          [] (const ::testing::TestParamInfo<ZoomCase>& info) { return std::to_string (info.param.width); });

} // namespace
} // namespace editortest
