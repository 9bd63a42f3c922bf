/*
 * Stores a text of its own on the label and draws it through CParamDisplay's drawBack and
 * drawPlatformText. It can shorten the text to the inset width first, dropping whole UTF-8
 * characters from the head or the tail and adding "..". setText and setTextTruncateMode mark the
 * label dirty only on a real change. draw clears the dirty mark on every path.
 */
#include "vstgui/lib/controls/ctextlabel.h"

namespace VSTGUI {

CTextLabel::CTextLabel (const CRect& size, UTF8StringPtr txt, CBitmap* background, const int32_t style)
: CParamDisplay (size, background, style), text (txt)
{
}

CTextLabel::CTextLabel (const CTextLabel& other)
: CParamDisplay (other), text (other.text), textTruncateMode (other.textTruncateMode)
{
}

void CTextLabel::setText (const UTF8String& txt)
{
    // An unchanged text does not mark the label dirty.
    if (text == txt)
        return;
    text = txt;
    setDirty (true);
}

void CTextLabel::setTextTruncateMode (TextTruncateMode mode)
{
    if (textTruncateMode == mode)
        return;
    textTruncateMode = mode;
    setDirty (true);
}

namespace {
/// Drops whole UTF-8 characters from the head or tail (adding "..") until the text fits.
std::string truncated (CDrawContext* context, const std::string& text, CCoord width, bool head)
{
    if (context->getStringWidth (text) <= width)
        return text;
    std::string s = text;
    // Drops one character per pass and re-measures with the ".." added. If nothing fits, even once
    // s is empty, the result is an empty string.
    while (!s.empty ())
    {
        if (head)
        {
            size_t n = 1;
            // From the head: the lead byte plus every continuation byte after it.
            while (n < s.size () && (static_cast<uint8_t> (s[n]) & 0xC0) == 0x80)
                ++n;
            s.erase (0, n);
        }
        else
        {
            // From the tail: walks back from the last byte to its lead byte and erases from there.
            size_t n = s.size () - 1;
            while (n > 0 && (static_cast<uint8_t> (s[n]) & 0xC0) == 0x80)
                --n;
            s.erase (n);
        }
        const std::string candidate = head ? ".." + s : s + "..";
        if (context->getStringWidth (candidate) <= width)
            return candidate;
    }
    return {};
}
} // namespace

void CTextLabel::draw (CDrawContext* context)
{
    // kNoDrawStyle skips all drawing but still clears the dirty mark.
    if (style & kNoDrawStyle)
    {
        setDirty (false);
        return;
    }
    drawBack (context);
    if (!(style & kNoTextStyle))
    {
        if (textTruncateMode != kTruncateNone)
        {
            context->setFont (font);
            // Subtracts the horizontal text inset on both sides, the space drawPlatformText
            // leaves.
            const CCoord width = getViewSize ().getWidth () - 2. * textInset.x;
            const std::string shown =
                truncated (context, text.getString (), width, textTruncateMode == kTruncateHead);
            drawPlatformText (context, shown.c_str ());
        }
        else
            drawPlatformText (context, text);
    }
    setDirty (false);
}

bool CTextLabel::sizeToFit () { return CView::sizeToFit (); }

} // namespace VSTGUI
