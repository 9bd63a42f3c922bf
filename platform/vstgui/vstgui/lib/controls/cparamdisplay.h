#pragma once
// CParamDisplay: a control that shows its value as text: through a value-to-string function
// when one is installed, else printed with the display precision (2 decimals by default).

#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/cstring.h"
#include <functional>
#include <string>

namespace VSTGUI {

class CParamDisplay : public CControl
{
public:
    /// Style bits (setStyle).
    enum Style : int32_t
    {
        k3DIn = 1 << 0,
        k3DOut = 1 << 1,
        kShadowText = 1 << 2,
        kNoTextStyle = 1 << 3,    ///< draws no text
        kNoDrawStyle = 1 << 4,    ///< draws nothing
        kRoundRectStyle = 1 << 5, ///< back and frame as a rectangle with round corners
        kNoFrame = 1 << 6,        ///< no frame around the text
    };

    /// Text for value; false: fall back to printing with the precision.
    using ValueToStringFunction2 = std::function<bool (float value, std::string& result, CParamDisplay* display)>;
    /// Same, with a 256-byte buffer.
    using ValueToStringFunction = std::function<bool (float value, char utf8String[256], CParamDisplay* display)>;

    explicit CParamDisplay (const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay (const CParamDisplay& other);
    ~CParamDisplay () noexcept override;

    // Text [UI thread]
    void setValueToStringFunction2 (const ValueToStringFunction2& func);
    void setValueToStringFunction (const ValueToStringFunction& func);
    /// Decimals when printing without a function (0..255).
    virtual void setPrecision (uint8_t precision);
    uint8_t getPrecision () const { return valuePrecision; }
    /// The text the display shows for val (function, else the precision).
    std::string getValueText (float val);

    // Look [UI thread]
    virtual void setFont (CFontRef font);
    CFontRef getFont () const { return font; }
    virtual void setFontColor (const CColor& color);
    const CColor& getFontColor () const { return fontColor; }
    virtual void setBackColor (const CColor& color);
    const CColor& getBackColor () const { return backColor; }
    virtual void setFrameColor (const CColor& color);
    const CColor& getFrameColor () const { return frameColor; }
    virtual void setShadowColor (const CColor& color);
    const CColor& getShadowColor () const { return shadowColor; }
    virtual void setHoriAlign (CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign () const { return horiTxtAlign; }
    /// Space between the rectangle and the text, left/right and top/bottom.
    virtual void setTextInset (const CPoint& inset);
    const CPoint& getTextInset () const { return textInset; }
    virtual void setRoundRectRadius (const CCoord& radius);
    CCoord getRoundRectRadius () const { return roundRectRadius; }
    virtual void setFrameWidth (const CCoord& width);
    CCoord getFrameWidth () const { return frameWidth; }
    virtual void setStyle (int32_t val);
    int32_t getStyle () const { return style; }
    virtual void setAntialias (bool state) { antialias = state; }
    bool getAntialias () const { return antialias; }
    virtual void setBackOffset (const CPoint& offset) { backOffset = offset; }
    const CPoint& getBackOffset () const { return backOffset; }

    // CView
    void draw (CDrawContext* context) override;
    CView* newCopy () const override { return new CParamDisplay (*this); }

protected:
    /// Background colour or bitmap, and the frame, as the style asks.
    virtual void drawBack (CDrawContext* context, CBitmap* newBack = nullptr);
    /// The text inside the rectangle less the text inset, in font and font colour.
    virtual void drawPlatformText (CDrawContext* context, UTF8StringPtr string);
    virtual void drawPlatformText (CDrawContext* context, UTF8StringPtr string, const CRect& size);
    virtual void drawStyleChanged ();

    ValueToStringFunction2 valueToStringFunction;
    SharedPointer<CFontDesc> font;
    CColor fontColor {kWhiteCColor};
    CColor backColor {kBlackCColor};
    CColor frameColor {kBlackCColor};
    CColor shadowColor {kRedCColor};
    CPoint textInset {4., 0.};
    CPoint backOffset;
    CHoriTxtAlign horiTxtAlign {kCenterText};
    int32_t style;
    CCoord roundRectRadius {6.};
    CCoord frameWidth {1.};
    uint8_t valuePrecision {2};
    bool antialias {true};
};

} // namespace VSTGUI
