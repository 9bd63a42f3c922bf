/*
 * Implements a text field that also edits its value as a knob. A left drag moves the value along a
 * line or around the knob's arc, the wheel and arrow keys step the normalized value, and typed
 * text is mapped from a plain range. Each drag keeps a heap record whose pointer sits in the
 * view's attribute store. Pressing creates the record, moves and cancels look it up, and release,
 * cancel or destruction delete it. A drag opens an edit with beginEdit on press and closes it with
 * endEdit on release or cancel.
 */
#include "views/myknobtext.h"
#include "views/sizetobackground.h"

#include "vstgui/lib/cframe.h"
#include <cmath>
#include <cstdlib>

namespace VSTGUI {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool fineModifierHeld (const CButtonState& buttons)
{
    return (buttons & static_cast<uint32_t> (CControl::kZoomModifier)) != 0;
}

} // namespace

MyKnobText::MyKnobText (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                        CBitmap* background)
: CTextEdit (size, listener, tag, text, background, 0)
{
    // The arc starts at 3π/4 and spans 3π/2. With y pointing down, it runs clockwise from the
    // lower left to the lower right, leaving the gap at the bottom.
    setStartAngle (static_cast<float> (3. * kPi / 4.));
    setRangeAngle (static_cast<float> (3. * kPi / 2.));
    // Defaults: the fine drag is 1.5 times slower, and typed text maps linearly from 20..22000.
    zoomFactor = 1.5f;
    minPlain = 20.f;
    maxPlain = 22000.f;
    logScale = 0;
}

// The wheel-editing support starts fresh and is not copied.
MyKnobText::MyKnobText (const MyKnobText& other)
: CTextEdit (other)
, CMouseWheelEditingSupport ()
, startAngle (other.startAngle)
, rangeAngle (other.rangeAngle)
, zoomFactor (other.zoomFactor)
, minPlain (other.minPlain)
, maxPlain (other.maxPlain)
, logScale (other.logScale)
, inset (other.inset)
{
    // The view copy takes the attribute store along; a drag record belongs to its source alone.
    removeAttribute (kMouseStateAttribute);
}

MyKnobText::~MyKnobText () noexcept
{
    wheelEditTimer = nullptr;
    // A control destroyed in the middle of a drag still owns its record.
    clearMouseState ();
}

//------------------------------------------------------------------------------------------------
// Settings

void MyKnobText::setLogScale (int32_t state)
{
    // An unchanged scale does not mark the view dirty.
    if (state == logScale)
        return;
    logScale = state;
    setDirty (true);
}

void MyKnobText::setStartAngle (float angle)
{
    startAngle = angle;
    setDirty (true);
}

void MyKnobText::setRangeAngle (float angle)
{
    rangeAngle = angle;
    setDirty (true);
}

void MyKnobText::setViewSize (const CRect& rect, bool invalid)
{
    CTextEdit::setViewSize (rect, invalid);
    setDirty (true);
}

bool MyKnobText::sizeToFit ()
{
    return sizeViewToBackground (*this);
}

void MyKnobText::setMin (float val)
{
    CControl::setMin (val);
    // The negated test also pulls a NaN value to the new minimum.
    if (!(getValue () >= val))
        setValue (val);
    setDirty (true);
}

void MyKnobText::setMax (float val)
{
    CControl::setMax (val);
    if (getValue () > val)
        setValue (val);
    setDirty (true);
}

void MyKnobText::setValue (float val)
{
    // While showingValue is set, any setText reached during the call only displays the text. A
    // nested setValue leaves clearing the flag to the outermost call.
    const bool outer = !showingValue;
    showingValue = true;
    CTextEdit::setValue (val);
    if (outer)
        showingValue = false;
}

void MyKnobText::setText (const UTF8String& txt)
{
    if (showingValue)
    {
        CTextEdit::setText (txt);
        return;
    }
    // The typed plain value is mapped with this control's own range and scale, the same rule as
    // the bound parameter's plain-to-normalized conversion, in single precision.
    const float plain = static_cast<float> (std::atof (txt));
    // Example with minPlain 20 and maxPlain 22000: typed "1000" gives ln 50 / ln 1100 ≈ 0.559 on
    // the log scale, or 980 / 21980 ≈ 0.045 when linear.
    float normalized;
    if (logScale != 0)
        normalized = std::log (plain / minPlain) / std::log (maxPlain / minPlain);
    else
        normalized = (plain - minPlain) / (maxPlain - minPlain);
    // No number (a negative value on the log scale, an empty plain range): the lower bound.
    if (std::isnan (normalized))
        normalized = getMin ();
    // CControl::setValue stores the value without the CTextEdit display step, so the field keeps
    // showing the typed text.
    CControl::setValue (normalized);
    CTextEdit::setText (txt);
}

//------------------------------------------------------------------------------------------------
// Knob geometry

void MyKnobText::valueToPoint (CPoint& point) const
{
    // The angle is the start plus the value's fraction of the range. With range 0..1 and value
    // 0.5, alpha is 3π/2, and the point lies straight above the centre. The point is relative to
    // the view's top-left and sits inset units inside its edge.
    const float alpha = (getValue () - getMin ()) * rangeAngle / (getMax () - getMin ()) + startAngle;
    const CRect& size = getViewSize ();
    const double cx = size.getWidth () / 2.;
    const double cy = size.getHeight () / 2.;
    const double rx = cx - inset;
    const double ry = cy - inset;
    point.x = cx + 0.5 + std::cos (alpha) * rx;
    point.y = cy + 0.5 + std::sin (alpha) * ry;
}

float MyKnobText::valueFromPoint (CPoint& point) const
{
    const double halfRange = rangeAngle / 2.;
    const double middle = startAngle + halfRange;
    const CRect& size = getViewSize ();
    const double cx = size.getWidth () / 2.;
    const double cy = size.getHeight () / 2.;
    const double rx = cx - inset;
    const double ry = cy - inset;

    // Dividing by the radii makes an elliptical knob read like a round one. The angle is then
    // measured from the middle of the arc and wrapped into [-π, π), so the middle gives the centre
    // of the range.
    double a = std::atan2 ((point.y - cy) / ry, (point.x - cx) / rx) - middle;
    while (a >= kPi)
        a -= 2. * kPi;
    while (a < -kPi)
        a += 2. * kPi;
    // A negative range runs the arc the other way, so the angle is mirrored.
    if (halfRange < 0.)
        a = -a;
    // A point in the gap goes to the nearer end: just past the arc's end it gives the maximum,
    // just before its start the minimum.
    if (a > halfRange)
        return getMax ();
    if (!(a >= -halfRange)) // also NaN
        return getMin ();
    return getMin () + (getMax () - getMin ()) * static_cast<float> (a / rangeAngle + 0.5);
}

//------------------------------------------------------------------------------------------------
// The drag record

KnobTextMouseState* MyKnobText::findMouseState () const
{
    // Reads the pointer only when the stored size is that of a pointer. Returns null otherwise and
    // never creates a record.
    uint32_t size = 0;
    KnobTextMouseState* state = nullptr;
    if (getAttributeSize (kMouseStateAttribute, size) && size == sizeof (state) &&
        getAttribute (kMouseStateAttribute, sizeof (state), &state, size))
        return state;
    return nullptr;
}

KnobTextMouseState* MyKnobText::getMouseState ()
{
    uint32_t size = 0;
    // An existing record is reused. Otherwise a new one is allocated and its address is stored;
    // the control owns it until clearMouseState deletes it.
    if (getAttributeSize (kMouseStateAttribute, size) && size == sizeof (KnobTextMouseState*))
        return findMouseState ();
    auto* state = new KnobTextMouseState ();
    setAttribute (kMouseStateAttribute, sizeof (state), &state);
    return state;
}

void MyKnobText::clearMouseState ()
{
    uint32_t size = 0;
    if (!getAttributeSize (kMouseStateAttribute, size) || size != sizeof (KnobTextMouseState*))
        return;
    // Deleting the record before removing the attribute leaves no pointer to freed memory.
    delete findMouseState ();
    removeAttribute (kMouseStateAttribute);
}

//------------------------------------------------------------------------------------------------
// Mouse

CMouseEventResult MyKnobText::onMouseDown (CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton ())
        return kMouseEventNotHandled;

    CFrame* frame = getFrame ();
    const bool hasFocus = frame && frame->getFocusView () == this;
    // A double-click on an unfocused field with kDoubleClickStyle opens text entry instead of a
    // drag.
    if (!hasFocus && (getStyle () & kDoubleClickStyle) && buttons.isDoubleClick ())
    {
        // Typing is committed through setText when the field closes.
        takeFocus ();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    // A press ends a running wheel gesture before the drag opens its own edit.
    invalidMouseWheelEditTimer (this);
    beginEdit ();

    KnobTextMouseState& state = *getMouseState ();
    state.pressPoint = where;
    state.lastPoint = CPoint (-1., -1.);
    // This start value is kept for a linear drag. A circular drag replaces it with the angle under
    // the press, which later moves use to detect a jump.
    state.startValue = getOldValue ();
    state.linearMode = false;
    state.entryValue = getValue ();
    state.rangePixels = kLinearRangePixels;
    // The coefficient is the value change per pixel, so travelling kLinearRangePixels covers the
    // whole range.
    state.coefficient = (getMax () - getMin ()) / kLinearRangePixels;
    state.lastButtons = buttons;

    // Alt flips the frame's mode: linear becomes circular and every other mode linear.
    const int32_t knobMode = frame ? frame->getKnobMode () : CFrame::kDefaultKnobMode;
    const bool alt = (buttons & kAlt) != 0;
    // Linear mode applies when exactly one of these holds: the frame's mode is linear, or Alt is
    // held.
    const bool linear = (knobMode == kLinearMode) != alt;
    if (linear)
    {
        // With the default zoomFactor of 1.5, the same travel changes the value by two thirds as
        // much.
        if (fineModifierHeld (buttons))
            state.rangePixels = kLinearRangePixels * zoomFactor;
        state.lastPoint = where;
        state.linearMode = true;
        state.coefficient = (getMax () - getMin ()) / state.rangePixels;
    }
    else
    {
        CPoint local = where - getViewSize ().getTopLeft ();
        state.startValue = valueFromPoint (local);
        state.lastPoint = where;
    }
    // lastPoint equals where: the press itself never changes the value.
    return onMouseMoved (where, buttons);
}

CMouseEventResult MyKnobText::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton () || !isEditing ())
        return kMouseEventNotHandled;
    // An edit opened by the wheel has no drag record: a move then is not ours to take.
    KnobTextMouseState* state = findMouseState ();
    if (!state)
        return kMouseEventNotHandled;
    // A repeated point changes nothing but still counts as handled.
    if (where == state->lastPoint)
        return kMouseEventHandled;
    state->lastPoint = where;

    if (state->linearMode)
    {
        // Rightwards and upwards travel both count positive, and they add.
        const double diff = (where.x - state->pressPoint.x) + (state->pressPoint.y - where.y);
        if (buttons != state->lastButtons)
        {
            // Re-anchor so the value stays put when the fine modifier is pressed or released.
            state->rangePixels = fineModifierHeld (buttons) ? kLinearRangePixels * zoomFactor : kLinearRangePixels;
            const float newCoefficient = (getMax () - getMin ()) / state->rangePixels;
            // Moving the difference into entryValue gives diff × newCoefficient + entryValue the
            // value it had under the old coefficient.
            state->entryValue += static_cast<float> ((state->coefficient - newCoefficient) * diff);
            state->coefficient = newCoefficient;
            state->lastButtons = buttons;
        }
        setValue (static_cast<float> (diff * state->coefficient + state->entryValue));
        // bounceValue clamps the drag result to the control's minimum and maximum.
        bounceValue ();
    }
    else
    {
        const float half = (getMax () - getMin ()) * 0.5f;
        CPoint local = where - getViewSize ().getTopLeft ();
        setValue (valueFromPoint (local));
        const float value = getValue ();
        // A jump of more than half the range crossed the gap: stay at the end it came from.
        if (state->startValue - value > half)
            setValue (getMax ());
        else if (value - state->startValue > half)
            setValue (getMin ());
        else
            state->startValue = value;
    }

    // Listeners hear of a move only when the value differs from the old value.
    if (getValue () != getOldValue ())
        valueChanged ();
    if (isDirty ())
        invalid ();
    return kMouseEventHandled;
}

CMouseEventResult MyKnobText::onMouseUp (CPoint&, const CButtonState&)
{
    // A release with no open edit is still reported as handled.
    if (isEditing ())
    {
        endEdit ();
        clearMouseState ();
    }
    return kMouseEventHandled;
}

CMouseEventResult MyKnobText::onMouseCancel ()
{
    if (!isEditing ())
        return kMouseEventHandled;
    KnobTextMouseState* state = findMouseState ();
    if (!state)
    {
        // The edit of a wheel gesture: nothing to restore, close it now.
        invalidMouseWheelEditTimer (this);
        return kMouseEventHandled;
    }
    // Restores the record's startValue: the old value from the press in a linear drag, or the last
    // value accepted without a jump in a circular one.
    setValue (state->startValue);
    if (isDirty ())
    {
        valueChanged ();
        invalid ();
    }
    endEdit ();
    clearMouseState ();
    return kMouseEventHandled;
}

//------------------------------------------------------------------------------------------------
// Wheel and keys

void MyKnobText::stepNormalized (float step)
{
    // Example: a normalized value of 0.5, step 1 and a wheel increment of 0.01 give 0.51. Shift
    // scales the step by kFineStepFactor first.
    setValueNormalized (getValueNormalized () + step * getWheelInc ());
}

void MyKnobText::onMouseWheelEvent (MouseWheelEvent& event)
{
    onMouseWheelEditing (this);
    float delta = static_cast<float> (event.deltaY);
    if (event.modifiers.has (ModifierKey::Shift))
        delta *= kFineStepFactor;
    stepNormalized (delta);
    if (isDirty ())
    {
        invalid ();
        valueChanged ();
    }
    event.consumed = true;
}

void MyKnobText::onKeyboardEvent (KeyboardEvent& event)
{
    // Keys are handled only while the text field is open. Anything else returns unconsumed.
    if (event.type != EventType::KeyDown || !getPlatformTextEdit ())
        return;

    float step = 0.f;
    switch (event.virt)
    {
        case VirtualKey::Return:
            // Return goes to the text field, which commits the typed text through setText.
            CTextEdit::onKeyboardEvent (event);
            event.consumed = true;
            return;
        case VirtualKey::Escape:
            CTextEdit::onKeyboardEvent (event);
            event.consumed = true;
            if (isEditing ())
                onMouseCancel ();
            return;
        case VirtualKey::Up:
        case VirtualKey::Right:
            step = 1.f;
            break;
        case VirtualKey::Down:
        case VirtualKey::Left:
            step = -1.f;
            break;
        default:
            return;
    }

    if (event.modifiers.has (ModifierKey::Shift))
        step *= kFineStepFactor;
    stepNormalized (step);
    if (isDirty ())
    {
        invalid ();
        // Each key step is an edit of its own, opened and closed around its valueChanged.
        beginEdit ();
        valueChanged ();
        endEdit ();
    }
    event.consumed = true;
    // Any drag or wheel edit still open is then closed through onMouseCancel.
    if (isEditing ())
        onMouseCancel ();
}

} // namespace VSTGUI
