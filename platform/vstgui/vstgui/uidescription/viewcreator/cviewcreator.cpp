// "CView": geometry, transparency, mouse, focus, background bitmaps and tooltip of every view.

#include "vstgui/lib/cbitmap.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"
#include "vstgui/uidescription/viewcreator/tableviewcreator.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

/// The tooltip text of a view (bytes, no terminator).
constexpr CViewAttributeID kTooltipAttribute = makeViewAttributeID ('c', 'v', 't', 't');

// A missing attribute and one of size zero both give an empty string, which matches the setter
// removing the attribute when given an empty text.
std::string tooltipOf (const CView& view)
{
    uint32_t size = 0;
    if (!view.getAttributeSize (kTooltipAttribute, size) || size == 0)
        return {};
    // The buffer is sized from getAttributeSize first, so getAttribute copies exactly that many
    // bytes; no terminator is stored, and std::string keeps its own.
    std::string text (size, '\0');
    uint32_t outSize = 0;
    view.getAttribute (kTooltipAttribute, size, &text[0], outSize);
    return text;
}

// Builds a bitmap row from a pair of CView member pointers, so the background and the disabled
// background share one parser; a name that stringToBitmap cannot resolve leaves the current bitmap
// in place.
AttributeRow<CView> bitmapRow (const std::string& name, void (CView::*set) (CBitmap*),
                               CBitmap* (CView::*get) () const)
{
    return {name, IViewCreator::kBitmapType,
            [set] (CView& v, const std::string& text, const IUIDescription* desc) {
                CBitmap* bitmap = nullptr;
                if (stringToBitmap (&text, bitmap, desc))
                    (v.*set) (bitmap);
            },
            [get] (CView& v, std::string& text, const IUIDescription* desc) {
                // The read reports whatever bitmapToString returns for the current bitmap.
                return bitmapToString ((v.*get) (), text, desc);
            }};
}

const std::vector<AttributeRow<CView>> rows = {
    pointRow<CView> (
        kAttrOrigin,
        [] (CView& v, const CPoint& p) {
            // Keeps the size and moves the top-left corner: a 100 by 20 view at (0, 0) given the
            // point (10, 5) becomes the rect from (10, 5) to (110, 25).
            CRect r = v.getViewSize ();
            v.setViewSize (r.moveTo (p));
        },
        [] (const CView& v) { return v.getViewSize ().getTopLeft (); }),
    pointRow<CView> (
        kAttrSize,
        [] (CView& v, const CPoint& p) {
            // Keeps the top-left corner and takes the width from the point's x and the height from
            // its y.
            CRect r = v.getViewSize ();
            v.setViewSize (r.setSize (p));
        },
        [] (const CView& v) { return v.getViewSize ().getSize (); }),
    floatRow<CView> (
        kAttrOpacity, [] (CView& v, double a) { v.setAlphaValue (static_cast<float> (a)); },
        [] (const CView& v) { return static_cast<double> (v.getAlphaValue ()); }),
    boolRow<CView> (
        kAttrTransparent, [] (CView& v, bool b) { v.setTransparency (b); },
        [] (const CView& v) { return v.getTransparency (); }),
    boolRow<CView> (
        kAttrMouseEnabled, [] (CView& v, bool b) { v.setMouseEnabled (b); },
        [] (const CView& v) { return v.getMouseEnabled (); }),
    boolRow<CView> (
        kAttrWantsFocus, [] (CView& v, bool b) { v.setWantsFocus (b); },
        [] (const CView& v) { return v.wantsFocus (); }),
    bitmapRow (kAttrBitmap, &CView::setBackground, &CView::getBackground),
    bitmapRow (kAttrDisabledBitmap, &CView::setDisabledBackground, &CView::getDisabledBackground),
    // Resizing with the parent is not supported; the words are accepted and left alone.
    {kAttrAutosize, IViewCreator::kStringType, [] (CView&, const std::string&, const IUIDescription*) {}, nullptr},
    stringRow<CView> (
        kAttrTooltip,
        [] (CView& v, const std::string& text) {
            // An empty text removes the attribute rather than storing zero bytes, and tooltipOf
            // then reads it back as empty.
            if (text.empty ())
                v.removeAttribute (kTooltipAttribute);
            else
                v.setAttribute (kTooltipAttribute, static_cast<uint32_t> (text.size ()), text.data ());
        },
        tooltipOf),
};

// Starts with an empty rect until an origin or size is applied.
CView* makeView () { return new CView (CRect ()); }

} // namespace

const IViewCreator& viewCreator ()
{
    // The null base name means the "CView" creator has no parent creator.
    static const TableViewCreator<CView> creator ("CView", nullptr, makeView, rows);
    return creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
