#pragma once
// CControl: a view with a value in min..max (0..1 by default), a default value, a tag (the
// parameter it is bound to), a listener, and edit gestures framed by beginEdit/endEdit.

#include "vstgui/lib/controls/icontrollistener.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/cview.h"
#include <vector>

namespace VSTGUI {

class CControl : public CView
{
public:
    CControl (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
              CBitmap* background = nullptr);
    /// Copies value, bounds, default, wheel increment, tag and listener; not the extra listeners
    /// nor an open edit.
    CControl (const CControl& c);
    ~CControl () noexcept override;

    // Value [UI thread]
    /// Stores val clamped into getMin()..getMax() (no listener call: see valueChanged).
    virtual void setValue (float val);
    virtual float getValue () const { return value; }
    /// Clamps val to 0..1, then setValue (getMin() + val * getRange()).
    virtual void setValueNormalized (float val);
    /// (value - min) / range, or 0 for an empty range.
    virtual float getValueNormalized () const;
    /// Stores the bound; the value is pulled into the bounds directly (no setValue call).
    virtual void setMin (float val);
    virtual float getMin () const { return vmin; }
    virtual void setMax (float val);
    virtual float getMax () const { return vmax; }
    float getRange () const { return getMax () - getMin (); }
    /// The value the control last drew (setDirty(false) records it; setDirty(true) spoils it).
    virtual void setOldValue (float val) { oldValue = val; }
    virtual float getOldValue () const { return oldValue; }
    virtual void setDefaultValue (float val) { defaultValue = val; }
    virtual float getDefaultValue () const { return defaultValue; }
    /// Clamps the value into the bounds (directly).
    virtual void bounceValue ();
    /// Resets to the default value when buttons is the default-value gesture (left + Control).
    virtual bool checkDefaultValue (CButtonState buttons);

    // Tag and listeners [UI thread]
    virtual void setTag (int32_t val);
    int32_t getTag () const { return tag; }
    virtual void setListener (IControlListener* l) { listener = l; }
    IControlListener* getListener () const { return listener; }
    /// Extra listeners told after the main one (not owned).
    void registerControlListener (IControlListener* l);
    void unregisterControlListener (IControlListener* l);

    // Edits [UI thread]
    /// Opens (nested) an edit; the first one tells the listeners controlBeginEdit.
    virtual void beginEdit ();
    /// Closes one level; the last one tells controlEndEdit. Does nothing when no edit is open.
    virtual void endEdit ();
    bool isEditing () const { return editing > 0; }
    /// Tells the listeners that the value changed.
    virtual void valueChanged ();

    // Wheel [UI thread]
    /// Step of one wheel notch in normalized units (0.1 by default).
    virtual void setWheelInc (float val) { wheelInc = val; }
    virtual float getWheelInc () const { return wheelInc; }

    // CView
    /// Dirty also while the value differs from the value last drawn.
    bool isDirty () const override;
    void setDirty (bool val = true) override;
    void draw (CDrawContext* context) override;

    /// Modifier for fine adjustment during drags and wheel steps.
    static int32_t kZoomModifier;
    /// Modifier that resets a control to its default value on click.
    static int32_t kDefaultValueModifier;

protected:
    template <typename Fn>
    void forEachControlListener (Fn fn)
    {
        if (listener)
            fn (listener);
        auto copy = subListeners;
        for (auto* l : copy)
            fn (l);
    }

    float value {0.f};
    float vmin {0.f};
    float vmax {1.f};
    float oldValue {1.f};
    float defaultValue {0.5f};
    float wheelInc {0.1f};
    int32_t tag;
    int32_t editing {0};
    IControlListener* listener;
    std::vector<IControlListener*> subListeners;
};

//------------------------------------------------------------------------------------------------
/** Frames a burst of wheel steps as one edit: the first step opens an edit, each step restarts a
    500 ms one-shot timer, and the timer ends the edit. */
class CMouseWheelEditingSupport
{
public:
    static constexpr uint32_t kWheelEditTimeoutMs = 500;

    CMouseWheelEditingSupport () = default;
    /// A copy starts without a timer.
    CMouseWheelEditingSupport (const CMouseWheelEditingSupport&) {}
    CMouseWheelEditingSupport& operator= (const CMouseWheelEditingSupport&) { return *this; }
    virtual ~CMouseWheelEditingSupport () noexcept;

protected:
    /// [UI thread] One wheel step of control: beginEdit when no edit is open, (re)start the timer.
    void onMouseWheelEditing (CControl* control);
    /// [UI thread] Drops the timer and, when an edit is open, ends it once.
    void invalidMouseWheelEditTimer (CControl* control);

    SharedPointer<CVSTGUITimer> wheelEditTimer;
};

} // namespace VSTGUI
