/*
 * Holds a control's value within [vmin, vmax], maps it to and from 0..1, and tells listeners about
 * edits, value changes and tag changes. beginEdit and endEdit nest through a counter, so listeners
 * see one begin and one end for each outermost pair. The wheel helper keeps such a pair open while
 * wheel steps arrive and closes it from a timer.
 */
#include "vstgui/lib/controls/ccontrol.h"

#include "vstgui/lib/cvstguitimer.h"
#include <algorithm>

namespace VSTGUI {

int32_t CControl::kZoomModifier = kShift;
int32_t CControl::kDefaultValueModifier = kControl;

CControl::CControl (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CView (size), tag (tag), listener (listener)
{
    setBackground (background);
    setWantsFocus (true);
}

CControl::CControl (const CControl& c)
: CView (c),
  value (c.value),
  vmin (c.vmin),
  vmax (c.vmax),
  oldValue (c.oldValue),
  defaultValue (c.defaultValue),
  wheelInc (c.wheelInc),
  tag (c.tag),
  listener (c.listener)
{
}

CControl::~CControl () noexcept = default;

void CControl::setValue (float val)
{
    if (val < getMin ())
        val = getMin ();
    else if (val > getMax ())
        val = getMax ();
    value = val;
}

void CControl::setValueNormalized (float val)
{
    if (val > 1.f)
        val = 1.f;
    else if (val < 0.f)
        val = 0.f;
    // Example: min 20, max 100 and normalized 0.25 give 80 * 0.25 + 20 = 40.
    setValue (getRange () * val + getMin ());
}

float CControl::getValueNormalized () const
{
    const float range = getRange ();
    // A zero range, with min equal to max, maps to 0 instead of dividing by zero.
    if (range == 0.f)
        return 0.f;
    return (value - getMin ()) / range;
}

void CControl::setMin (float val)
{
    vmin = val;
    // Both bounds are checked; if the new min exceeds max, the second check wins and value ends at
    // vmax.
    if (value < vmin)
        value = vmin;
    if (value > vmax)
        value = vmax;
}

void CControl::setMax (float val)
{
    vmax = val;
    if (value > vmax)
        value = vmax;
    if (value < vmin)
        value = vmin;
}

void CControl::bounceValue ()
{
    if (value > getMax ())
        value = getMax ();
    else if (value < getMin ())
        value = getMin ();
}

bool CControl::checkDefaultValue (CButtonState buttons)
{
    // The modifier state must equal the default-value modifier exactly, so a press with any extra
    // modifier held does not reset.
    if (buttons.isLeftButton () && buttons.getModifierState () == static_cast<uint32_t> (kDefaultValueModifier))
    {
        const float before = getValue ();
        beginEdit ();
        setValue (getDefaultValue ());
        // Listeners hear valueChanged only when the default differs from the previous value, but
        // the edit pair is always sent.
        if (getValue () != before)
            valueChanged ();
        endEdit ();
        invalid ();
        return true;
    }
    return false;
}

void CControl::setTag (int32_t val)
{
    // Setting the same tag sends no notifications.
    if (val == tag)
        return;
    forEachControlListener ([this] (IControlListener* l) { l->controlTagWillChange (this); });
    tag = val;
    forEachControlListener ([this] (IControlListener* l) { l->controlTagDidChange (this); });
}

void CControl::registerControlListener (IControlListener* l)
{
    if (l && std::find (subListeners.begin (), subListeners.end (), l) == subListeners.end ())
        subListeners.push_back (l);
}

void CControl::unregisterControlListener (IControlListener* l)
{
    subListeners.erase (std::remove (subListeners.begin (), subListeners.end (), l), subListeners.end ());
}

void CControl::beginEdit ()
{
    // Only the outermost of nested begin/end pairs notifies; an endEdit with no open edit is
    // ignored, so the counter never goes below zero.
    if (++editing == 1)
        forEachControlListener ([this] (IControlListener* l) { l->controlBeginEdit (this); });
}

void CControl::endEdit ()
{
    if (editing <= 0)
        return;
    if (--editing == 0)
        forEachControlListener ([this] (IControlListener* l) { l->controlEndEdit (this); });
}

void CControl::valueChanged ()
{
    forEachControlListener ([this] (IControlListener* l) { l->valueChanged (this); });
}

bool CControl::isDirty () const { return oldValue != value || CView::isDirty (); }

void CControl::setDirty (bool val)
{
    CView::setDirty (val);
    // Marking dirty sets oldValue to something other than the value (0 when the value is -1,
    // otherwise -1), so isDirty stays true until setDirty(false) copies the value back.
    if (val)
        oldValue = value != -1.f ? -1.f : 0.f; // anything but the value: it must be drawn again
    else
        oldValue = value;
}

void CControl::draw (CDrawContext* context) { CView::draw (context); }

//------------------------------------------------------------------------------------------------
CMouseWheelEditingSupport::~CMouseWheelEditingSupport () noexcept { wheelEditTimer = nullptr; }

void CMouseWheelEditingSupport::onMouseWheelEditing (CControl* control)
{
    // Each wheel step keeps the single edit open, and replacing the timer restarts the timeout.
    if (!control->isEditing ())
        control->beginEdit ();
    // A new one-shot timer for every step: the gesture ends 500 ms after the last one.
    wheelEditTimer = makeOwned<CVSTGUITimer> (
        [this, control] (CVSTGUITimer*) { invalidMouseWheelEditTimer (control); }, kWheelEditTimeoutMs, true);
}

void CMouseWheelEditingSupport::invalidMouseWheelEditTimer (CControl* control)
{
    // Once the timeout runs out, the timer is released and the edit is closed if it is still open.
    wheelEditTimer = nullptr;
    if (control->isEditing ())
        control->endEdit ();
}

} // namespace VSTGUI
