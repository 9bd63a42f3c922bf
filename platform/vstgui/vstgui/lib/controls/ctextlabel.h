#pragma once
// CTextLabel: a parameter display that shows a text of its own instead of its value.

#include "vstgui/lib/controls/cparamdisplay.h"

namespace VSTGUI {

class CTextLabel : public CParamDisplay
{
public:
    enum TextTruncateMode
    {
        kTruncateNone = 0,
        kTruncateHead,
        kTruncateTail
    };

    explicit CTextLabel (const CRect& size, UTF8StringPtr txt = nullptr, CBitmap* background = nullptr,
                         const int32_t style = 0);
    CTextLabel (const CTextLabel& other);

    /// [UI thread] Stores the text and marks the label dirty when it changed.
    virtual void setText (const UTF8String& txt);
    virtual const UTF8String& getText () const { return text; }
    virtual void setTextTruncateMode (TextTruncateMode mode);
    TextTruncateMode getTextTruncateMode () const { return textTruncateMode; }

    void draw (CDrawContext* context) override;
    /// Takes the size of the background bitmap; false without one.
    bool sizeToFit () override;
    CView* newCopy () const override { return new CTextLabel (*this); }

protected:
    UTF8String text;
    TextTruncateMode textTruncateMode {kTruncateNone};
};

} // namespace VSTGUI
