#pragma once
// The editor's numeric value field: a text edit that shows its value as text, is dragged like a
// knob (linear or circular), steps with the wheel and the arrow keys, and after a double-click
// takes a typed plain value that it maps into its normalized value.

#include "vstgui/lib/cvstguitimer.h" // ccontrol.h holds a SharedPointer<CVSTGUITimer>
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/controls/ctextedit.h"

namespace VSTGUI {

/// The record of one drag, kept on the heap under the view attribute 'ktms' while dragging.
struct KnobTextMouseState
{
    CPoint pressPoint;       ///< where the button went down
    CPoint lastPoint;        ///< the last point processed
    float startValue {0.f};  ///< the value a cancel restores; circular: also the last accepted value
    float entryValue {0.f};  ///< linear: value at the press, corrected when the fine modifier changes
    float rangePixels {0.f}; ///< linear: travel for the whole range, 200 (× zoomFactor when fine)
    float coefficient {0.f}; ///< value change per pixel
    CButtonState lastButtons;///< the state that coefficient was computed for
    bool linearMode {false};
};

class MyKnobText : public CTextEdit, CMouseWheelEditingSupport
{
public:
    /// Identifier of the drag record in the view's attribute store.
    static constexpr CViewAttributeID kMouseStateAttribute = makeViewAttributeID ('k', 't', 'm', 's');
    /// Pointer travel for the whole value range in a linear drag, pixels.
    static constexpr float kLinearRangePixels = 200.f;
    /// Factor on wheel and arrow-key steps with the fine modifier held.
    static constexpr float kFineStepFactor = 0.1f;

    /// [UI thread] Style 0; start angle 135°, range 270°, zoom factor 1.5, plain range 20..22000,
    /// linear text mapping, inset 0.
    MyKnobText (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                CBitmap* background);
    /// [UI thread] Same settings, inset included; no wheel-edit timer.
    MyKnobText (const MyKnobText& other);
    ~MyKnobText () noexcept override;

    CView* newCopy () const override { return new MyKnobText (*this); }

    // Input [UI thread]; points are in the coordinates of getViewSize.
    void onMouseWheelEvent (MouseWheelEvent& event) override;
    CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel () override;
    /// Acts on key-down events only while the text field is open.
    void onKeyboardEvent (KeyboardEvent& event) override;

    /// [UI thread] The base's resize, then marks the view dirty.
    void setViewSize (const CRect& rect, bool invalid = true) override;
    /// [UI thread] Takes the size of the background bitmap; false without one.
    bool sizeToFit () override;
    /// [UI thread] Store the bound; a value still outside it is set to it through setValue.
    void setMin (float val) override;
    void setMax (float val) override;
    /// [UI thread] Maps the leading number of txt (a plain value) into the value, then stores txt.
    void setText (const UTF8String& txt) override;
    /// [UI thread] The text edit's setValue. Without a value-to-text function it shows the value
    /// printed through setText; that text is a normalized value, not a typed plain one, so it is
    /// stored without being mapped back into the value.
    void setValue (float val) override;

    // Settings [UI thread], unchecked.
    virtual void setMinPlain (float value) { minPlain = value; }
    virtual float getMinPlain () const { return minPlain; }
    virtual void setMaxPlain (float value) { maxPlain = value; }
    virtual float getMaxPlain () const { return maxPlain; }
    /// Non-zero: typed text maps logarithmically. Marks dirty only when the flag changes.
    virtual void setLogScale (int32_t state);
    /// The point on the knob ellipse of the current value, in view-local coordinates.
    virtual void valueToPoint (CPoint& point) const;
    /// The value for a point in view-local coordinates; the gap between the ends gives the end on
    /// the point's side.
    virtual float valueFromPoint (CPoint& point) const;
    /// Radians, from the +x axis towards +y (clockwise on screen); both always mark dirty.
    virtual void setStartAngle (float angle);
    virtual float getStartAngle () const { return startAngle; }
    virtual void setRangeAngle (float angle);
    virtual float getRangeAngle () const { return rangeAngle; }
    /// Factor on the linear drag distance with the fine modifier held.
    virtual void setZoomFactor (float factor) { zoomFactor = factor; }
    virtual float getZoomFactor () const { return zoomFactor; }
    /// Pixels between the knob ellipse and the view's half-width and half-height.
    virtual double getInsetValue () const { return inset; }
    virtual void setInsetValue (double value) { inset = value; }

    float startAngle {0.f};
    float rangeAngle {0.f};
    float zoomFactor {1.5f};
    float minPlain {20.f};
    float maxPlain {22000.f};
    int32_t logScale {0}; ///< read directly by the view creator (there is no getter)
    double inset {0.};

private:
    bool showingValue {false}; ///< inside setValue: setText only stores the printed value
    KnobTextMouseState* getMouseState ();
    void clearMouseState ();
    /// The stored record, or nullptr when no press has made one.
    KnobTextMouseState* findMouseState () const;
    /// One wheel or arrow-key step of step × wheel increment in normalized units.
    void stepNormalized (float step);
};

} // namespace VSTGUI
