/*
 * Implements the press cycle shared by the toggles and the drawing of the two toggle types. A left
 * press marks the control pressed and opens an edit; a release or a cancel closes it, and only a
 * release inside the view flips the value. COnOffButton and CCheckBox draw either from a two-state
 * bitmap, taking the lower half when on, or from their colours, and they clear the dirty flag
 * after drawing.
 */
#include "vstgui/lib/controls/cbuttons.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cgraphicspath.h"

namespace VSTGUI {

//------------------------------------------------------------------------------------------------
void CToggleControl::toggle ()
{
    // Flips by the midpoint rule of isOn: with a range of 0..1, a value of 0.3 counts as off and
    // jumps to 1, while 0.7 counts as on and drops to 0.
    setValue (isOn () ? getMin () : getMax ());
    valueChanged ();
    invalid ();
}

CMouseEventResult CToggleControl::onMouseDown (CPoint& where, const CButtonState& buttons)
{
    (void)where;
    if (!buttons.isLeftButton ())
        return kMouseEventNotHandled;
    // A left press with exactly the default-value modifier resets the value inside its own edit
    // and asks for no further mouse events, so pressed stays false.
    if (checkDefaultValue (buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    pressed = true;
    // Opened here and closed in onMouseUp or onMouseCancel, each of which clears pressed first.
    beginEdit ();
    return kMouseEventHandled;
}

CMouseEventResult CToggleControl::onMouseMoved (CPoint&, const CButtonState&)
{
    return pressed ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CToggleControl::onMouseUp (CPoint& where, const CButtonState&)
{
    if (!pressed)
        return kMouseEventHandled;
    pressed = false;
    // Released outside: no change, as users expect of a button.
    if (getViewSize ().pointInside (where))
        toggle ();
    endEdit ();
    return kMouseEventHandled;
}

CMouseEventResult CToggleControl::onMouseCancel ()
{
    // A cancelled press closes the edit without toggling.
    if (pressed)
    {
        pressed = false;
        endEdit ();
    }
    return kMouseEventHandled;
}

void CToggleControl::onKeyboardEvent (KeyboardEvent& event)
{
    // With any modifier held, the key passes on unconsumed.
    if (event.type != EventType::KeyDown || !event.modifiers.empty ())
        return;
    if (event.virt == VirtualKey::Space || event.virt == VirtualKey::Return || event.virt == VirtualKey::Enter)
    {
        // Keys have no press cycle, so the edit opens and closes around the single toggle.
        beginEdit ();
        toggle ();
        endEdit ();
        event.consumed = true;
    }
}

//------------------------------------------------------------------------------------------------
COnOffButton::COnOffButton (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                            int32_t style)
: CToggleControl (size, listener, tag, background), style (style)
{
}

void COnOffButton::setOnColor (const CColor& c)
{
    onColor = c;
    setDirty (true);
}

void COnOffButton::setOffColor (const CColor& c)
{
    offColor = c;
    setDirty (true);
}

void COnOffButton::setFrameColor (const CColor& c)
{
    frameColor = c;
    setDirty (true);
}

void COnOffButton::draw (CDrawContext* context)
{
    const CRect& size = getViewSize ();
    if (auto* bitmap = getDrawBackground ())
    {
        // Off image on top, on image below it.
        const CCoord offsetY = isOn () ? bitmap->getHeight () / 2. : 0.;
        // Example: a bitmap 40 pixels high, drawn while on, uses offset 20 and shows its lower
        // half.
        context->drawBitmap (bitmap, size, CPoint (0., offsetY));
        setDirty (false);
        return;
    }
    CRect r (size);
    // The one-pixel inset keeps the one-pixel stroke inside the view; the radius is a quarter of
    // the shorter side, so a 40x20 view gives a 38x18 shape with radius 4.5.
    r.inset (1., 1.);
    if (auto path = owned (context->createGraphicsPath ()))
    {
        const CCoord radius = std::min (r.getWidth (), r.getHeight ()) / 4.;
        path->addRoundRect (r, radius);
        context->setDrawMode (kAntiAliasing);
        context->setFillColor (isOn () ? onColor : offColor);
        // The same path is filled and then stroked, so the frame colour lies over the edge of the
        // fill.
        context->drawGraphicsPath (path, CDrawContext::kPathFilled);
        context->setFrameColor (frameColor);
        context->setLineWidth (1.);
        context->setLineStyle (kLineSolid);
        context->drawGraphicsPath (path, CDrawContext::kPathStroked);
    }
    setDirty (false);
}

bool COnOffButton::sizeToFit ()
{
    if (auto* bitmap = getDrawBackground ())
    {
        CRect r (getViewSize ());
        r.setWidth (bitmap->getWidth ());
        // One state's height: half the bitmap, matching the offset that draw uses.
        r.setHeight (bitmap->getHeight () / 2.);
        setViewSize (r);
        setMouseableArea (r);
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------------------------
CCheckBox::CCheckBox (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr title,
                      CBitmap* bitmap, int32_t style)
: CToggleControl (size, listener, tag, bitmap), title (title), font (kSystemFont), style (style)
{
}

CCheckBox::CCheckBox (const CCheckBox& other)
: CToggleControl (other),
  title (other.title),
  font (other.font),
  fontColor (other.fontColor),
  boxFrameColor (other.boxFrameColor),
  boxFillColor (other.boxFillColor),
  checkMarkColor (other.checkMarkColor),
  style (other.style)
{
}

void CCheckBox::setTitle (const UTF8String& newTitle)
{
    title = newTitle;
    setDirty (true);
}

void CCheckBox::setFont (CFontRef newFont)
{
    font = newFont;
    setDirty (true);
}

void CCheckBox::setFontColor (const CColor& c)
{
    fontColor = c;
    setDirty (true);
}

void CCheckBox::setBoxFrameColor (const CColor& c)
{
    boxFrameColor = c;
    setDirty (true);
}

void CCheckBox::setBoxFillColor (const CColor& c)
{
    boxFillColor = c;
    setDirty (true);
}

void CCheckBox::setCheckMarkColor (const CColor& c)
{
    checkMarkColor = c;
    setDirty (true);
}

void CCheckBox::setStyle (int32_t val)
{
    style = val;
    setDirty (true);
}

void CCheckBox::draw (CDrawContext* context)
{
    const CRect& size = getViewSize ();
    // The box is the font size plus two, capped by the view height: a 12-point font in a 20-high
    // view gives 14, centred with its top 3 below the view's top.
    const CCoord boxSize = std::min (size.getHeight (), font ? font->getSize () + 2. : size.getHeight ());
    CRect box (size.left, size.top + (size.getHeight () - boxSize) / 2., size.left + boxSize, 0.);
    box.bottom = box.top + boxSize;
    if (auto* bitmap = getDrawBackground ())
    {
        const CCoord h = bitmap->getHeight () / 2.;
        // With a bitmap, the box keeps its top-left but takes the bitmap's width and half its
        // height; the title then starts after that width.
        box.setHeight (h).setWidth (bitmap->getWidth ());
        context->drawBitmap (bitmap, box, CPoint (0., isOn () ? h : 0.));
    }
    else
    {
        const CRect& r = box;
        context->setDrawMode (kAliasing);
        context->setLineWidth (1.);
        context->setLineStyle (kLineSolid);
        context->setFillColor (boxFillColor);
        context->setFrameColor (boxFrameColor);
        context->drawRect (r, kDrawFilledAndStroked);
        if (isOn ())
        {
            context->setDrawMode (kAntiAliasing);
            context->setFrameColor (checkMarkColor);
            context->setLineWidth (2.);
            CRect m (box);
            // The mark sits 20% in from each side: a 14-pixel box leaves an 8.4-pixel square.
            m.inset (boxSize * 0.2, boxSize * 0.2);
            if (style & kDrawCrossBox)
            {
                context->drawLine (m.getTopLeft (), m.getBottomRight ());
                context->drawLine (m.getBottomLeft (), m.getTopRight ());
            }
            else if (auto path = owned (context->createGraphicsPath ()))
            {
                // The tick runs from the middle of the left edge down to 40% across the bottom
                // edge, then up to the top-right corner.
                path->beginSubpath ({m.left, m.top + m.getHeight () * 0.5});
                path->addLine ({m.left + m.getWidth () * 0.4, m.bottom});
                path->addLine ({m.right, m.top});
                context->drawGraphicsPath (path, CDrawContext::kPathStroked);
            }
        }
    }
    if (!title.empty ())
    {
        CRect textRect (size);
        // The title starts 4 pixels right of the box and keeps the view's full height.
        textRect.left = box.right + 4.;
        context->setFont (font);
        context->setFontColor (fontColor);
        context->drawString (title, textRect, kLeftText);
    }
    setDirty (false);
}

// Sizing is left entirely to CView.
bool CCheckBox::sizeToFit () { return CView::sizeToFit (); }

} // namespace VSTGUI
