/*
 * Draws a control's value as text over a background. The text comes from a user-set conversion
 * function when one is set and succeeds, otherwise from printf-style formatting with
 * valuePrecision decimals. draw combines drawBack, which uses a bitmap or else a filled, framed or
 * bevelled rect or round rect, with drawPlatformText, which draws the string inside the text inset
 * with an optional shadow. Most setters mark the view dirty only when the stored value actually
 * changes; the frame width, corner radius and style setters go through drawStyleChanged.
 */
#include "vstgui/lib/controls/cparamdisplay.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cgraphicspath.h"
#include <cstdio>

namespace VSTGUI {

CParamDisplay::CParamDisplay (const CRect& size, CBitmap* background, int32_t style)
: CControl (size, nullptr, -1, background), font (kNormalFont), style (style)
{
    // Plain displays do not take the keyboard focus; subclasses such as COptionMenu turn it back
    // on.
    setWantsFocus (false);
}

CParamDisplay::CParamDisplay (const CParamDisplay& other)
: CControl (other),
  valueToStringFunction (other.valueToStringFunction),
  font (other.font),
  fontColor (other.fontColor),
  backColor (other.backColor),
  frameColor (other.frameColor),
  shadowColor (other.shadowColor),
  textInset (other.textInset),
  backOffset (other.backOffset),
  horiTxtAlign (other.horiTxtAlign),
  style (other.style),
  roundRectRadius (other.roundRectRadius),
  frameWidth (other.frameWidth),
  valuePrecision (other.valuePrecision),
  antialias (other.antialias)
{
}

CParamDisplay::~CParamDisplay () noexcept = default;

void CParamDisplay::setValueToStringFunction2 (const ValueToStringFunction2& func)
{
    valueToStringFunction = func;
    setDirty (true);
}

void CParamDisplay::setValueToStringFunction (const ValueToStringFunction& func)
{
    // A null function clears the conversion, so getValueText falls back to the numeric format.
    if (!func)
    {
        setValueToStringFunction2 (nullptr);
        return;
    }
    setValueToStringFunction2 ([func] (float value, std::string& result, CParamDisplay* display) {
        // The wrapper gives the old-style function a zeroed 256-byte buffer and forces the last
        // byte to 0, so the copy into result always ends inside the buffer even if the function
        // wrote all 256 bytes.
        char buffer[256] = {};
        if (!func (value, buffer, display))
            return false;
        buffer[255] = 0;
        result = buffer;
        return true;
    });
}

void CParamDisplay::setPrecision (uint8_t precision)
{
    if (valuePrecision == precision)
        return;
    valuePrecision = precision;
    setDirty (true);
}

std::string CParamDisplay::getValueText (float val)
{
    std::string result;
    // A conversion that returns false falls through to the default format instead of drawing an
    // empty string.
    if (valueToStringFunction && valueToStringFunction (val, result, this))
        return result;
    char buffer[320];
    // Example: value 0.5 with precision 2 gives "0.50"; snprintf cuts the text to the buffer if it
    // would not fit.
    std::snprintf (buffer, sizeof (buffer), "%.*f", static_cast<int> (valuePrecision), static_cast<double> (val));
    return buffer;
}

void CParamDisplay::setFont (CFontRef newFont)
{
    // Unlike the colour setters, this marks the view dirty even when the same font is set again.
    font = newFont;
    setDirty (true);
}

void CParamDisplay::setFontColor (const CColor& color)
{
    if (fontColor != color)
    {
        fontColor = color;
        setDirty (true);
    }
}

void CParamDisplay::setBackColor (const CColor& color)
{
    if (backColor != color)
    {
        backColor = color;
        setDirty (true);
    }
}

void CParamDisplay::setFrameColor (const CColor& color)
{
    if (frameColor != color)
    {
        frameColor = color;
        setDirty (true);
    }
}

void CParamDisplay::setShadowColor (const CColor& color)
{
    if (shadowColor != color)
    {
        shadowColor = color;
        setDirty (true);
    }
}

void CParamDisplay::setHoriAlign (CHoriTxtAlign align)
{
    if (horiTxtAlign != align)
    {
        horiTxtAlign = align;
        setDirty (true);
    }
}

void CParamDisplay::setTextInset (const CPoint& inset)
{
    if (textInset != inset)
    {
        textInset = inset;
        setDirty (true);
    }
}

void CParamDisplay::setRoundRectRadius (const CCoord& radius)
{
    if (roundRectRadius != radius)
    {
        roundRectRadius = radius;
        drawStyleChanged ();
    }
}

void CParamDisplay::setFrameWidth (const CCoord& width)
{
    if (frameWidth != width)
    {
        frameWidth = width;
        drawStyleChanged ();
    }
}

void CParamDisplay::setStyle (int32_t val)
{
    if (style != val)
    {
        style = val;
        drawStyleChanged ();
    }
}

void CParamDisplay::drawStyleChanged () { setDirty (true); }

void CParamDisplay::draw (CDrawContext* context)
{
    // With kNoDrawStyle nothing is drawn, but the dirty flag is still cleared so the view is not
    // asked to redraw again.
    if (style & kNoDrawStyle)
    {
        setDirty (false);
        return;
    }
    drawBack (context);
    if (!(style & kNoTextStyle))
    {
        const std::string text = getValueText (getValue ());
        drawPlatformText (context, text.c_str ());
    }
    setDirty (false);
}

void CParamDisplay::drawBack (CDrawContext* context, CBitmap* newBack)
{
    const CRect& size = getViewSize ();
    // A bitmap, whether passed in or the view's own, replaces all colour, frame and bevel drawing
    // and is drawn at backOffset.
    if (auto* bitmap = newBack ? newBack : getDrawBackground ())
    {
        context->drawBitmap (bitmap, size, backOffset);
        return;
    }
    // The frame is skipped for kNoFrame, for either 3D style (the bevel takes its place), for a
    // zero width or for a fully transparent colour.
    const bool drawFrame = !(style & (kNoFrame | k3DIn | k3DOut)) && frameWidth > 0. && frameColor.alpha > 0;
    if (style & kRoundRectStyle)
    {
        CRect r (size);
        // Insetting by half the frame width keeps the stroke inside the view: a 2-wide frame is
        // drawn on a path 1 in from each edge.
        r.inset (frameWidth / 2., frameWidth / 2.);
        if (auto path = owned (context->createGraphicsPath ()))
        {
            path->addRoundRect (r, roundRectRadius);
            context->setDrawMode (kAntiAliasing);
            if (backColor.alpha > 0)
            {
                context->setFillColor (backColor);
                context->drawGraphicsPath (path, CDrawContext::kPathFilled);
            }
            if (drawFrame)
            {
                context->setFrameColor (frameColor);
                context->setLineWidth (frameWidth);
                context->setLineStyle (kLineSolid);
                context->drawGraphicsPath (path, CDrawContext::kPathStroked);
            }
        }
        return;
    }
    context->setDrawMode (kAliasing);
    if (backColor.alpha > 0)
    {
        context->setFillColor (backColor);
        context->drawRect (size, kDrawFilled);
    }
    if (drawFrame)
    {
        context->setFrameColor (frameColor);
        context->setLineWidth (frameWidth);
        context->setLineStyle (kLineSolid);
        context->drawRect (size, kDrawStroked);
    }
    if (style & (k3DIn | k3DOut))
    {
        // Bevel: dark on the top-left for "in", light there for "out".
        const CColor dark (0, 0, 0, 160), light (255, 255, 255, 110);
        const bool in = (style & k3DIn) != 0;
        context->setLineWidth (1.);
        context->setFrameColor (in ? dark : light);
        // The bevel lines use right - 1 and bottom - 1 so that the 1-wide lines stay inside the
        // view's rect.
        context->drawLine ({size.left, size.bottom - 1.}, {size.left, size.top});
        context->drawLine ({size.left, size.top}, {size.right - 1., size.top});
        context->setFrameColor (in ? light : dark);
        context->drawLine ({size.right - 1., size.top}, {size.right - 1., size.bottom - 1.});
        context->drawLine ({size.right - 1., size.bottom - 1.}, {size.left, size.bottom - 1.});
    }
}

void CParamDisplay::drawPlatformText (CDrawContext* context, UTF8StringPtr string)
{
    drawPlatformText (context, string, getViewSize ());
}

void CParamDisplay::drawPlatformText (CDrawContext* context, UTF8StringPtr string, const CRect& size)
{
    // Null or empty strings and a fully transparent font colour draw nothing, so no font or colour
    // state is set on the context.
    if (!string || !*string || fontColor.alpha == 0)
        return;
    CRect r (size);
    r.inset (textInset);
    context->setFont (font);
    if (style & kShadowText)
    {
        CRect shadow (r);
        // The shadow is the same text moved 1 right and 1 down, drawn first so the main text lands
        // on top of it.
        shadow.offset (1., 1.);
        context->setFontColor (shadowColor);
        context->drawString (string, shadow, horiTxtAlign, antialias);
    }
    context->setFontColor (fontColor);
    context->drawString (string, r, horiTxtAlign, antialias);
}

} // namespace VSTGUI
