// "CControl": tag (with the listener it brings), value range, default value and wheel step of
// every control. A bare CControl is not made from a description; its creator only applies.

#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/uidescription/iuidescription.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"
#include "vstgui/uidescription/viewcreator/tableviewcreator.h"

#include <cstdlib>

namespace VSTGUI {
namespace UIViewCreator {

namespace {

/// A tag name of the description gives its tag; otherwise a leading decimal integer is the tag;
/// otherwise there is none (-1).
int32_t resolveTag (const std::string& text, const IUIDescription* desc)
{
    if (text.empty ())
        return -1;
    if (desc)
    {
        const int32_t tag = desc->getTagForName (text.c_str ());
        if (tag != -1)
            return tag;
    }
    char* end = nullptr;
    const long value = std::strtol (text.c_str (), &end, 10);
    if (end == text.c_str () || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return static_cast<int32_t> (value);
}

void applyControlTag (CControl& control, const std::string& text, const IUIDescription* desc)
{
    const int32_t tag = resolveTag (text, desc);
    // A control with a tag reports to the listener that the description's controller names.
    IControlListener* listener = (tag != -1 && desc) ? desc->getControlListener (text.c_str ()) : nullptr;
    control.setListener (listener);
    control.setTag (tag);
}

bool readControlTag (CControl& control, std::string& text, const IUIDescription* desc)
{
    if (control.getTag () == -1)
        return false;
    const char* name = desc ? desc->lookupControlTagName (control.getTag ()) : nullptr;
    text = name ? std::string (name) : std::to_string (control.getTag ());
    return true;
}

const std::vector<AttributeRow<CControl>> rows = {
    {kAttrControlTag, IViewCreator::kTagType, applyControlTag, readControlTag},
    floatRow<CControl> (
        kAttrDefaultValue, [] (CControl& c, double d) { c.setDefaultValue (static_cast<float> (d)); },
        [] (const CControl& c) { return static_cast<double> (c.getDefaultValue ()); }),
    floatRow<CControl> (
        kAttrMinValue, [] (CControl& c, double d) { c.setMin (static_cast<float> (d)); },
        [] (const CControl& c) { return static_cast<double> (c.getMin ()); }),
    floatRow<CControl> (
        kAttrMaxValue, [] (CControl& c, double d) { c.setMax (static_cast<float> (d)); },
        [] (const CControl& c) { return static_cast<double> (c.getMax ()); }),
    floatRow<CControl> (
        kAttrWheelIncValue, [] (CControl& c, double d) { c.setWheelInc (static_cast<float> (d)); },
        [] (const CControl& c) { return static_cast<double> (c.getWheelInc ()); }, 5),
};

} // namespace

const IViewCreator& controlCreator ()
{
    static const TableViewCreator<CControl> creator ("CControl", "CView", nullptr, rows);
    return creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
