#pragma once
// Toggle controls: COnOffButton and CCheckBox. A left click inside (press and release over the
// control) flips the value between min and max inside one begin/end edit.

#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cstring.h"

namespace VSTGUI {

/// Shared press/release logic of the toggles.
class CToggleControl : public CControl
{
public:
    using CControl::CControl;

    /// True when the value is at (or above the middle towards) the maximum.
    bool isOn () const { return getValue () > getMin () + getRange () * 0.5f; }

    CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel () override;
    /// Space and Return flip the value while the control has the focus.
    void onKeyboardEvent (KeyboardEvent& event) override;

protected:
    void toggle ();
    bool pressed {false};
};

class COnOffButton : public CToggleControl
{
public:
    /// A background bitmap holds the off image above the on image (each half its height); without
    /// one the button draws a rounded switch in its colours.
    explicit COnOffButton (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                           CBitmap* background = nullptr, int32_t style = 0);
    COnOffButton (const COnOffButton&) = default;

    void setStyle (int32_t val) { style = val; }
    int32_t getStyle () const { return style; }
    void setOnColor (const CColor& c);
    void setOffColor (const CColor& c);
    void setFrameColor (const CColor& c);
    const CColor& getOnColor () const { return onColor; }
    const CColor& getOffColor () const { return offColor; }
    const CColor& getFrameColor () const { return frameColor; }

    void draw (CDrawContext* context) override;
    bool sizeToFit () override;
    CView* newCopy () const override { return new COnOffButton (*this); }

private:
    int32_t style;
    CColor onColor {255, 170, 0, 255};
    CColor offColor {60, 60, 60, 255};
    CColor frameColor {20, 20, 20, 255};
};

class CCheckBox : public CToggleControl
{
public:
    enum Style : int32_t
    {
        kAutoSizeToFit = 1 << 0,
        kDrawCrossBox = 1 << 1,
    };

    explicit CCheckBox (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                        UTF8StringPtr title = nullptr, CBitmap* bitmap = nullptr, int32_t style = 0);
    CCheckBox (const CCheckBox& other);

    virtual void setTitle (const UTF8String& newTitle);
    const UTF8String& getTitle () const { return title; }
    virtual void setFont (CFontRef newFont);
    CFontRef getFont () const { return font; }
    virtual void setFontColor (const CColor& c);
    const CColor& getFontColor () const { return fontColor; }
    virtual void setBoxFrameColor (const CColor& c);
    const CColor& getBoxFrameColor () const { return boxFrameColor; }
    virtual void setBoxFillColor (const CColor& c);
    const CColor& getBoxFillColor () const { return boxFillColor; }
    virtual void setCheckMarkColor (const CColor& c);
    const CColor& getCheckMarkColor () const { return checkMarkColor; }
    virtual void setStyle (int32_t val);
    int32_t getStyle () const { return style; }

    void draw (CDrawContext* context) override;
    bool sizeToFit () override;
    CView* newCopy () const override { return new CCheckBox (*this); }

private:
    UTF8String title;
    SharedPointer<CFontDesc> font;
    CColor fontColor {kWhiteCColor};
    CColor boxFrameColor {kBlackCColor};
    CColor boxFillColor {kWhiteCColor};
    CColor checkMarkColor {kRedCColor};
    int32_t style;
};

} // namespace VSTGUI
