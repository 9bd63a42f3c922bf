// The editor's layout as a user sees it: every label's text fits its box at every zoom step, and
// the Bypass switch, which belongs to no band, does not light up in a band's colour.

#include "editorfixture.h"

#include "common/paramids.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/platform/cairo/offscreen.h"

#include <cmath>
#include <typeinfo>

namespace editortest {
namespace {

using namespace VSTGUI;

/// Pixels that carry any of the label's drawing.
int inkOf (CView* view, double scale)
{
    const RenderedImage image = renderViewToImage (view, scale);
    int ink = 0;
    for (const auto& p : image.pixels)
        ink += p.alpha > 0;
    return ink;
}

/// The label's drawing with a box wide enough for any text, the text at the same place.
int unclippedInkOf (const CTextLabel& label, double scale)
{
    constexpr CCoord kRoom = 200.;
    SharedPointer<CView> wide = owned (label.newCopy ());
    CRect r = label.getViewSize ();
    if (label.getHoriAlign () == kLeftText)
        r.right += kRoom;
    else if (label.getHoriAlign () == kRightText)
        r.left -= kRoom;
    else
        r.inset (-kRoom, 0.);
    wide->setViewSize (r);
    return inkOf (wide, scale);
}

TEST_F (InProcessEditor, EveryLabelShowsItsWholeTextAtEveryZoomStep)
{
    open ();
    std::vector<CTextLabel*> labels;
    forEachView (editor->getFrame (), [&] (CView* view) {
        // Only plain labels: the value fields change their text.
        if (typeid (*view) == typeid (CTextLabel) && !static_cast<CTextLabel*> (view)->getText ().empty ())
            labels.push_back (static_cast<CTextLabel*> (view));
    });
    ASSERT_GT (labels.size (), 40u);
    for (double zoom : {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0})
    {
        for (CTextLabel* label : labels)
        {
            SharedPointer<CView> copy = owned (label->newCopy ());
            EXPECT_EQ (inkOf (copy, zoom), unclippedInkOf (*label, zoom))
                << '"' << label->getText ().getString () << "\" at " << label->getViewSize ().left << ", "
                << label->getViewSize ().top << " is cut at zoom " << zoom;
        }
    }
}

TEST_F (InProcessEditor, BypassLightsInAColourOfItsOwnNotABands)
{
    open ();
    auto* bypass = findControl<COnOffButton> (editor, tolvane::Bypass);
    ASSERT_NE (bypass, nullptr);
    // Clearly apart to the eye: more than 100 of the 441 between black and white (RGB distance).
    auto distance = [] (const CColor& a, const CColor& b) {
        const double r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
        return std::sqrt (r * r + g * g + bl * bl);
    };
    const CColor on = bypass->getOnColor ();
    for (int band = 0; band < 5; ++band)
    {
        auto* bandSwitch = findControl<COnOffButton> (editor, tolvane::Band1_In + band);
        ASSERT_NE (bandSwitch, nullptr);
        EXPECT_GT (distance (on, bandSwitch->getOnColor ()), 100.) << "Bypass looks like band " << band + 1;
    }
    EXPECT_GT (distance (on, bypass->getOffColor ()), 100.) << "lit and unlit look alike";
}

} // namespace
} // namespace editortest
