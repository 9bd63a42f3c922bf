// Off-screen rendering through the cairo backend, checked by pixels: a container's background,
// a child clipped to its rectangle, aliased grid lines, a filled and a stroked path, text, zoom.

#include "testsupport.h"
#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/cgraphicspath.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/platform/cairo/offscreen.h"
#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

/// Draws what an equaliser display draws: a frame, a vertical and a horizontal grid line, a
/// filled region and a stroked curve; and paints outside its own rectangle to prove the clip.
class Sketch : public CView
{
public:
    // The view's size is in its parent's coordinates, so everything below is drawn in the panel's
    // space; at (20, 10, 100, 70) the grid lines fall at x 40 and y 20.
    explicit Sketch (const CRect& r) : CView (r) {}
    void draw (CDrawContext* context) override
    {
        const CRect& r = getViewSize ();
        context->setLineWidth (1.);
        context->setFillColor (kWhiteCColor);
        context->setFrameColor (kBlackCColor);
        context->drawRect (r, kDrawFilledAndStroked);
        context->setFrameColor (CColor (0, 0, 255, 255));
        context->drawLine (CPoint (r.left + 20, r.bottom), CPoint (r.left + 20, r.top));
        context->drawLine (CPoint (r.left, r.top + 10), CPoint (r.right, r.top + 10));
        if (auto path = owned (context->createGraphicsPath ()))
        {
            // The filled region spans x 60 to 80, from y 40 down to the view's bottom edge at 70.
            path->beginSubpath (CPoint (r.left + 40, r.bottom));
            path->addLine (CPoint (r.left + 40, r.top + 30));
            path->addLine (CPoint (r.left + 60, r.top + 30));
            path->addLine (CPoint (r.left + 60, r.bottom));
            path->closeSubpath ();
            context->setDrawMode (kAntiAliasing);
            context->setFillColor (CColor (0, 160, 0, 204));
            context->drawGraphicsPath (path, CDrawContext::kPathFilled);
        }
        context->setFillColor (kRedCColor);
        // With this view's size this is (-30, -40, 10, 0), all outside the view, so the clip must
        // keep it off the image.
        context->drawRect (CRect (r.left - 50, r.top - 50, r.left - 10, r.top - 10), kDrawFilled); // clipped away
        // Clearing the dirty flag at the end of drawing marks the view as drawn.
        setDirty (false);
    }
};

// Compares the four channels, each within tolerance (2 by default), to absorb rounding in blending
// and PNG encoding.
bool near (const CColor& a, const CColor& b, int tolerance = 2)
{
    auto d = [] (int x, int y) { return x > y ? x - y : y - x; };
    return d (a.red, b.red) <= tolerance && d (a.green, b.green) <= tolerance && d (a.blue, b.blue) <= tolerance &&
           d (a.alpha, b.alpha) <= tolerance;
}

// Joins name onto the VMEQ_TEST_OUTPUT_DIR macro with a slash.
std::string outputPath (const char* name) { return std::string (VMEQ_TEST_OUTPUT_DIR) + "/" + name; }

::testing::AssertionResult pixelIs (const RenderedImage& image, int x, int y, const CColor& expected)
{
    // Returns a gtest result whose failure message lists the pixel's actual channels.
    const CColor c = image.getPixel (x, y);
    if (near (c, expected))
        return ::testing::AssertionSuccess ();
    return ::testing::AssertionFailure () << "pixel (" << x << ", " << y << ") is " << int (c.red) << ","
                                          << int (c.green) << "," << int (c.blue) << "," << int (c.alpha);
}

// A 120 x 80 dark-grey panel holding one Sketch at (20, 10, 100, 70), built fresh for each test.
struct PanelWithSketch : ::testing::Test
{
    PanelWithSketch ()
    {
        panel = makeOwned<CViewContainer> (CRect (0, 0, 120, 80));
        panel->setBackgroundColor (CColor (40, 40, 40, 255));
        panel->addView (new Sketch (CRect (20, 10, 100, 70)));
    }
    SharedPointer<CViewContainer> panel;
};

} // namespace

TEST_F (PanelWithSketch, PixelsLandWhereTheViewDrewThem)
{
    const RenderedImage image = renderViewToImage (panel, 1.);
    ASSERT_EQ (image.width, 120);
    ASSERT_EQ (image.height, 80);
    // The fill is (0, 160, 0) at alpha 204 (0.8) over white: red and blue are 255 × 0.2 = 51, and
    // green is 160 × 0.8 + 51 = 179.
    const CColor grey (40, 40, 40, 255), blue (0, 0, 255, 255), fill (51, 179, 51, 255);
    struct Case
    {
        int x, y;
        CColor expected;
        const char* what;
    };
    // The positions follow from the Sketch geometry. The grid line sits at 20 + 20 = 40 and the
    // next column (41) is white. The frame's right edge is column 99, just inside the view's right
    // side at 100. The filled region spans x 60 to 80, so (70, 55) is inside it and (85, 55) is to
    // its right.
    const Case cases[] = {
        {5, 5, grey, "container background"},
        {10, 0, grey, "where the child painted outside itself (clipped)"},
        {20, 40, kBlackCColor, "left edge of the frame, inside the view"},
        {99, 40, kBlackCColor, "right edge of the frame, inside the view"},
        {50, 10, kBlackCColor, "top edge of the frame"},
        {30, 50, kWhiteCColor, "background of the view"},
        {40, 50, blue, "vertical grid line at left + 20"},
        {41, 50, kWhiteCColor, "one pixel beside the grid line"},
        {30, 20, blue, "horizontal grid line at top + 10"},
        {70, 55, fill, "filled region, alpha 204 over white"},
        {85, 55, kWhiteCColor, "right of the filled region"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE (pixelIs (image, c.x, c.y, c.expected)) << c.what;
    // Writes the image out; the write must succeed.
    EXPECT_TRUE (writeImageToPNG (image, outputPath ("sketch.png")));
}

TEST_F (PanelWithSketch, ScaleTwoDoublesEveryDistance)
{
    // At scale 2 every unit becomes two pixels. The grid line at 40 covers pixels 80 and 81, pixel
    // 82 is white, and the fill sample at (70, 55) moves to (140, 110).
    const RenderedImage image = renderViewToImage (panel, 2.);
    ASSERT_EQ (image.width, 240);
    ASSERT_EQ (image.height, 160);
    EXPECT_TRUE (pixelIs (image, 80, 100, CColor (0, 0, 255, 255)));
    EXPECT_TRUE (pixelIs (image, 81, 100, CColor (0, 0, 255, 255))); // 1 unit = 2 pixels wide
    EXPECT_TRUE (pixelIs (image, 82, 100, kWhiteCColor));
    EXPECT_TRUE (pixelIs (image, 140, 110, CColor (51, 179, 51, 255)));
}

TEST_F (PanelWithSketch, PNGRoundTripKeepsThePixels)
{
    const std::string path = outputPath ("roundtrip.png");
    // Renders the panel straight to a PNG file, reads it back, and compares the result with a
    // direct render at every seventh pixel each way.
    ASSERT_TRUE (renderViewToPNG (panel, 1., path));
    RenderedImage read;
    ASSERT_TRUE (readImageFromPNG (path, read));
    const RenderedImage direct = renderViewToImage (panel, 1.);
    ASSERT_EQ (read.width, direct.width);
    ASSERT_EQ (read.height, direct.height);
    for (int y = 0; y < read.height; y += 7)
        for (int x = 0; x < read.width; x += 7)
            ASSERT_TRUE (near (read.getPixel (x, y), direct.getPixel (x, y))) << x << "," << y;
}

TEST (Offscreen, BadInputGivesNoImage)
{
    // The first view has zero width (left and right both 10). The second is a million units wide.
    auto empty = makeOwned<CView> (CRect (10, 10, 10, 30));
    auto huge = makeOwned<CView> (CRect (0, 0, 1e6, 10));
    auto fine = makeOwned<CView> (CRect (0, 0, 10, 10));
    // A null view, a zero-width view, a huge view, and a zero or negative scale must each give an
    // empty image. Writing to or reading from a folder that does not exist must fail.
    EXPECT_TRUE (renderViewToImage (nullptr).empty ());
    EXPECT_TRUE (renderViewToImage (empty).empty ());
    EXPECT_TRUE (renderViewToImage (huge).empty ());
    EXPECT_TRUE (renderViewToImage (fine, 0.).empty ());
    EXPECT_TRUE (renderViewToImage (fine, -1.).empty ());
    EXPECT_FALSE (renderViewToPNG (fine, 1., "/nonexistent-folder/x.png"));
    RenderedImage image;
    EXPECT_FALSE (readImageFromPNG ("/nonexistent-folder/x.png", image));
}

TEST (Offscreen, TextLabelDrawsItsTextInTheFontColour)
{
    auto label = makeOwned<CTextLabel> (CRect (0, 0, 110, 24), "Velmora 1 kHz");
    label->setBackColor (kWhiteCColor);
    label->setFontColor (kBlackCColor);
    label->setStyle (CParamDisplay::kNoFrame);
    const RenderedImage image = renderViewToImage (label, 1.);
    ASSERT_FALSE (image.empty ());
    // A pixel counts as dark when its red is below 100, i.e. part of the black glyphs on white.
    int dark = 0, darkOutsideTextBand = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.getPixel (x, y).red < 100)
            {
                ++dark;
                // Rows 0 to 3 and 21 to 23 of the 24-pixel label must stay free of glyphs.
                if (y < 4 || y > 20)
                    ++darkOutsideTextBand;
            }
    EXPECT_GT (dark, 40);                  // glyphs were drawn
    EXPECT_EQ (darkOutsideTextBand, 0);   // vertically centred in the label
    EXPECT_TRUE (pixelIs (image, 1, 1, kWhiteCColor));
    EXPECT_TRUE (writeImageToPNG (image, outputPath ("label.png")));
}

TEST (Offscreen, ZoomedFrameDrawsItsChildrenScaled)
{
    // A 50 x 40 frame at zoom 2 renders as 100 x 80. The child (10, 10, 20, 20) covers pixels 20
    // to 39. Pixels 19 and 40 must stay transparent, because the frame itself paints nothing
    // there.
    auto frame = owned (new CFrame (CRect (0, 0, 50, 40), nullptr));
    auto* child = new CViewContainer (CRect (10, 10, 20, 20));
    child->setBackgroundColor (kRedCColor);
    frame->addView (child);
    frame->setZoom (2.);
    const RenderedImage image = renderViewToImage (frame, 1.);
    ASSERT_EQ (image.width, 100);
    ASSERT_EQ (image.height, 80);
    EXPECT_TRUE (pixelIs (image, 20, 20, kRedCColor));
    EXPECT_TRUE (pixelIs (image, 39, 39, kRedCColor));
    EXPECT_EQ (image.getPixel (40, 40).alpha, 0);
    EXPECT_EQ (image.getPixel (19, 19).alpha, 0);
}

namespace {
/// A 4 x 6 PNG: the top half red, the bottom half blue (as an on/off button strip).
std::string writeStripPNG (const char* name)
{
    // Pixels are pushed row by row, so rows 0 to 2 are red and rows 3 to 5 blue.
    RenderedImage strip;
    strip.width = 4;
    strip.height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            strip.pixels.push_back (y < 3 ? kRedCColor : kBlueCColor);
    const std::string path = outputPath (name);
    EXPECT_TRUE (writeImageToPNG (strip, path));
    return path;
}
} // namespace

TEST (Bitmap, LoadsByAbsolutePathOrFromTheResourceFolder)
{
    const std::string path = writeStripPNG ("strip.png");
    auto absolute = makeOwned<CBitmap> (CResourceDescription (path.c_str ()));
    EXPECT_TRUE (absolute->isLoaded ());
    EXPECT_EQ (absolute->getWidth (), 4.);
    EXPECT_EQ (absolute->getHeight (), 6.);

    // Relative names are resolved against this base path, and the base path is set again after the
    // checks.
    setResourceBasePath (VMEQ_TEST_OUTPUT_DIR);
    auto relative = makeOwned<CBitmap> (CResourceDescription ("strip.png"));
    EXPECT_TRUE (relative->isLoaded ());
    auto missing = makeOwned<CBitmap> (CResourceDescription ("no-such-image.png"));
    EXPECT_FALSE (missing->isLoaded ());
    EXPECT_EQ (missing->getWidth (), 0.);
    setResourceBasePath ("");

    // A bitmap that failed to load gives a view nothing to fit to; a loaded one gives its size.
    auto view = makeOwned<CView> (CRect (10, 20, 50, 40));
    // A bitmap that failed to load must not become the drawn background, so sizeToFit fails and
    // the size stays (10, 20, 50, 40).
    view->setBackground (missing);
    EXPECT_EQ (view->getDrawBackground (), nullptr);
    EXPECT_FALSE (view->sizeToFit ());
    EXPECT_EQ (view->getViewSize (), CRect (10, 20, 50, 40));
    view->setBackground (nullptr);
    EXPECT_FALSE (view->sizeToFit ());
    view->setBackground (absolute);
    // sizeToFit keeps the top-left corner and takes the bitmap's 4 x 6 size: (10, 20, 14, 26). The
    // mouseable area follows.
    ASSERT_TRUE (view->sizeToFit ());
    EXPECT_EQ (view->getViewSize (), CRect (10, 20, 14, 26));
    EXPECT_EQ (view->getMouseableArea (), CRect (10, 20, 14, 26));
}

TEST (Bitmap, DrawsThePartThatTheOffsetSelects)
{
    auto bitmap = makeOwned<CBitmap> (CResourceDescription (writeStripPNG ("strip2.png").c_str ()));
    // Draws the bitmap into a 4 x 3 view from a vertical offset. Offset 0 shows rows 0 to 2 (red);
    // offset 3 shows rows 3 to 5 (blue).
    struct BitmapView : CView
    {
        BitmapView (CBitmap* b, CCoord offsetY) : CView (CRect (0, 0, 4, 3)), bitmap (b), offsetY (offsetY) {}
        void draw (CDrawContext* context) override { context->drawBitmap (bitmap, getViewSize (), CPoint (0, offsetY)); }
        CBitmap* bitmap;
        CCoord offsetY;
    };
    for (auto [offsetY, expected] : {std::pair<CCoord, CColor> {0., kRedCColor}, {3., kBlueCColor}})
    {
        auto view = makeOwned<BitmapView> (bitmap, offsetY);
        const RenderedImage image = renderViewToImage (view, 1.);
        EXPECT_TRUE (pixelIs (image, 1, 1, expected)) << "offset " << offsetY;
        EXPECT_TRUE (pixelIs (image, 3, 2, expected)) << "offset " << offsetY;
    }
}

TEST (Offscreen, OnOffButtonShowsItsStateInItsColours)
{
    auto button = makeOwned<COnOffButton> (CRect (0, 0, 40, 20));
    button->setOnColor (kGreenCColor);
    button->setOffColor (kBlueCColor);
    // A new button shows its off colour at the centre; setValue(1) switches it to the on colour.
    EXPECT_TRUE (pixelIs (renderViewToImage (button, 1.), 20, 10, kBlueCColor));
    button->setValue (1.f);
    const RenderedImage on = renderViewToImage (button, 1.);
    EXPECT_TRUE (pixelIs (on, 20, 10, kGreenCColor));
    EXPECT_EQ (on.getPixel (0, 0).alpha, 0); // the rounded corner leaves the corner pixel empty
}

TEST (GraphicsPath, RecordsElementsInOrderWithTheirGeometry)
{
    auto path = makeOwned<CGraphicsPath> ();
    path->beginSubpath (CPoint (1, 2));
    path->addLine (CPoint (3, 4));
    path->addBezierCurve (CPoint (5, 6), CPoint (7, 8), CPoint (9, 10));
    path->closeSubpath ();
    path->addRoundRect (CRect (-5, 0, 20, 30), 4.);
    using E = CGraphicsPath::Element;
    const auto& elements = path->getElements ();
    ASSERT_EQ (elements.size (), 5u);
    const E::Type expected[] = {E::kBeginSubpath, E::kLine, E::kBezierCurve, E::kCloseSubpath, E::kRoundRect};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (elements[i].type, expected[i]) << i;
    // The curve's element keeps its end point in points[0]; the second control point lives in the
    // path's extras, as does the round rect's radius.
    EXPECT_EQ (elements[2].points[0], CPoint (9, 10));
    EXPECT_EQ (path->getExtra (elements[2]).control2, CPoint (7, 8));
    EXPECT_EQ (path->getExtra (elements[4]).radius, 4.);
    // The box equals the round rect, since every other point (x 1 to 9, y 2 to 10) lies inside it.
    EXPECT_EQ (path->getBoundingBox (), CRect (-5, 0, 20, 30));

    // A path made after a large one was released starts empty.
    for (int i = 0; i < 1000; ++i)
        path->addLine (CPoint (i, i));
    // Releasing the path that grew to over a thousand elements must not leave elements or extras
    // in a path created next.
    path = nullptr;
    auto next = makeOwned<CGraphicsPath> ();
    EXPECT_TRUE (next->isEmpty ());
    EXPECT_TRUE (next->getExtras ().empty ());
}
