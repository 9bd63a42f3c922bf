// "COnOffButton", "CCheckBox" and "COptionMenu": the switches and the choice menu.

#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"
#include "vstgui/uidescription/viewcreator/tableviewcreator.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// The switch's own colours, for a button drawn without a bitmap.
const std::vector<AttributeRow<COnOffButton>> onOffRows = {
    colorRow<COnOffButton> (
        kAttrOnColor, [] (COnOffButton& v, const CColor& c) { v.setOnColor (c); },
        [] (const COnOffButton& v) { return v.getOnColor (); }),
    colorRow<COnOffButton> (
        kAttrOffColor, [] (COnOffButton& v, const CColor& c) { v.setOffColor (c); },
        [] (const COnOffButton& v) { return v.getOffColor (); }),
    colorRow<COnOffButton> (
        kAttrFrameColor, [] (COnOffButton& v, const CColor& c) { v.setFrameColor (c); },
        [] (const COnOffButton& v) { return v.getFrameColor (); }),
};

// Rows the CCheckBox creator applies and reads back: title, font and four colours through the
// box's setters and getters, and two rows that tie an attribute to a CCheckBox style constant.
const std::vector<AttributeRow<CCheckBox>> checkBoxRows = {
    stringRow<CCheckBox> (
        kAttrTitle, [] (CCheckBox& v, const std::string& t) { v.setTitle (t); },
        [] (const CCheckBox& v) { return v.getTitle ().getString (); }),
    fontRow<CCheckBox> (
        kAttrFont, [] (CCheckBox& v, CFontRef f) { v.setFont (f); }, [] (const CCheckBox& v) { return v.getFont (); }),
    colorRow<CCheckBox> (
        kAttrFontColor, [] (CCheckBox& v, const CColor& c) { v.setFontColor (c); },
        [] (const CCheckBox& v) { return v.getFontColor (); }),
    colorRow<CCheckBox> (
        kAttrBoxFrameColor, [] (CCheckBox& v, const CColor& c) { v.setBoxFrameColor (c); },
        [] (const CCheckBox& v) { return v.getBoxFrameColor (); }),
    colorRow<CCheckBox> (
        kAttrBoxFillColor, [] (CCheckBox& v, const CColor& c) { v.setBoxFillColor (c); },
        [] (const CCheckBox& v) { return v.getBoxFillColor (); }),
    colorRow<CCheckBox> (
        kAttrCheckMarkColor, [] (CCheckBox& v, const CColor& c) { v.setCheckMarkColor (c); },
        [] (const CCheckBox& v) { return v.getCheckMarkColor (); }),
    styleBitRow<CCheckBox> (kAttrDrawCrossBox, CCheckBox::kDrawCrossBox),
    styleBitRow<CCheckBox> (kAttrAutosizeToFit, CCheckBox::kAutoSizeToFit),
};

// The entries of a menu come from the parameter it is bound to, not from the description.
const std::vector<AttributeRow<COptionMenu>> optionMenuRows = {};

// Each returns a new view that the caller owns, with a starting frame set before any attribute is
// applied: 20 by 20 for the switch, 100 by 20 for the box and the menu.
CView* makeOnOff () { return new COnOffButton (CRect (0., 0., 20., 20.)); }
CView* makeCheckBox () { return new CCheckBox (CRect (0., 0., 100., 20.)); }
CView* makeOptionMenu () { return new COptionMenu (CRect (0., 0., 100., 20.)); }

} // namespace

// Built on the first call as a function-local static. With base "CControl", the switch's own
// colour rows apply first and the tag, range and listener rows after them.
const IViewCreator& onOffButtonCreator ()
{
    static const TableViewCreator<COnOffButton> creator ("COnOffButton", "CControl", makeOnOff, onOffRows);
    return creator;
}

// Uses the same chain as the switch, so the tag and value range apply after the box's title, font,
// colours and style rows.
const IViewCreator& checkBoxCreator ()
{
    static const TableViewCreator<CCheckBox> creator ("CCheckBox", "CControl", makeCheckBox, checkBoxRows);
    return creator;
}

const IViewCreator& optionMenuCreator ()
{
    // With base "CParamDisplay", a menu takes the text display's font, colours, alignment and
    // styles, and then CControl's tag and range. Its own table is empty, so it adds no attributes
    // of its own.
    static const TableViewCreator<COptionMenu> creator ("COptionMenu", "CParamDisplay", makeOptionMenu,
                                                        optionMenuRows);
    return creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
