// "CParamDisplay": font, colours, alignment, insets, precision and drawing style of a control
// that shows its value as text.

#include "vstgui/lib/controls/cparamdisplay.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"
#include "vstgui/uidescription/viewcreator/tableviewcreator.h"

#include <algorithm>

namespace VSTGUI {
namespace UIViewCreator {

namespace {

using Display = CParamDisplay;

// The inverse of alignmentFromName. Any alignment other than left or right writes "center", so
// reading a value back and applying it again keeps each of the three alignments.
const char* alignmentName (CHoriTxtAlign align)
{
    switch (align)
    {
        case kLeftText: return "left";
        case kRightText: return "right";
        default: return "center";
    }
}

/// "left", "right"; anything else centres the text.
CHoriTxtAlign alignmentFromName (const std::string& text)
{
    // The comparison is exact and case-sensitive; "Left" or an empty text both give centred text.
    if (text == "left")
        return kLeftText;
    if (text == "right")
        return kRightText;
    return kCenterText;
}

// Used by every class whose chain passes through CParamDisplay, COptionMenu included. The
// precision row clamps to 0..255 before narrowing to uint8_t, so 300 becomes 255 and -2 becomes 0
// instead of wrapping around. The alignment row goes through the two name functions above.
const std::vector<AttributeRow<Display>> rows = {
    fontRow<Display> (
        kAttrFont, [] (Display& v, CFontRef f) { v.setFont (f); }, [] (const Display& v) { return v.getFont (); }),
    colorRow<Display> (
        kAttrFontColor, [] (Display& v, const CColor& c) { v.setFontColor (c); },
        [] (const Display& v) { return v.getFontColor (); }),
    colorRow<Display> (
        kAttrBackColor, [] (Display& v, const CColor& c) { v.setBackColor (c); },
        [] (const Display& v) { return v.getBackColor (); }),
    colorRow<Display> (
        kAttrFrameColor, [] (Display& v, const CColor& c) { v.setFrameColor (c); },
        [] (const Display& v) { return v.getFrameColor (); }),
    colorRow<Display> (
        kAttrShadowColor, [] (Display& v, const CColor& c) { v.setShadowColor (c); },
        [] (const Display& v) { return v.getShadowColor (); }),
    floatRow<Display> (
        kAttrRoundRectRadius, [] (Display& v, double d) { v.setRoundRectRadius (d); },
        [] (const Display& v) { return v.getRoundRectRadius (); }),
    floatRow<Display> (
        kAttrFrameWidth, [] (Display& v, double d) { v.setFrameWidth (d); },
        [] (const Display& v) { return v.getFrameWidth (); }),
    stringRow<Display> (
        kAttrTextAlignment, [] (Display& v, const std::string& t) { v.setHoriAlign (alignmentFromName (t)); },
        [] (const Display& v) { return std::string (alignmentName (v.getHoriAlign ())); }),
    pointRow<Display> (
        kAttrTextInset, [] (Display& v, const CPoint& p) { v.setTextInset (p); },
        [] (const Display& v) { return v.getTextInset (); }),
    pointRow<Display> (
        kAttrBackgroundOffset, [] (Display& v, const CPoint& p) { v.setBackOffset (p); },
        [] (const Display& v) { return v.getBackOffset (); }),
    integerRow<Display> (
        kAttrValuePrecision,
        [] (Display& v, int32_t p) { v.setPrecision (static_cast<uint8_t> (std::clamp<int32_t> (p, 0, 255))); },
        [] (const Display& v) { return static_cast<int32_t> (v.getPrecision ()); }),
    boolRow<Display> (
        kAttrFontAntialias, [] (Display& v, bool b) { v.setAntialias (b); },
        [] (const Display& v) { return v.getAntialias (); }),
    styleBitRow<Display> (kAttrStyle3DIn, Display::k3DIn),
    styleBitRow<Display> (kAttrStyle3DOut, Display::k3DOut),
    styleBitRow<Display> (kAttrStyleNoFrame, Display::kNoFrame),
    styleBitRow<Display> (kAttrStyleNoText, Display::kNoTextStyle),
    styleBitRow<Display> (kAttrStyleNoDraw, Display::kNoDrawStyle),
    styleBitRow<Display> (kAttrStyleShadowText, Display::kShadowText),
    styleBitRow<Display> (kAttrStyleRoundRect, Display::kRoundRectStyle),
};

// A new display, owned by the caller, with a 100 by 20 frame before any attribute is applied.
CView* makeView () { return new CParamDisplay (CRect (0., 0., 100., 20.)); }

} // namespace

const IViewCreator& paramDisplayCreator ()
{
    // With base "CControl", the tag and value range apply after this table's rows; the creator is
    // built once, on the first call.
    static const TableViewCreator<Display> creator ("CParamDisplay", "CControl", makeView, rows);
    return creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
