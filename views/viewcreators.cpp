/*
 * Defines the two view creators that let a UI description build and edit a MyKnobText ("KnobText")
 * and an EQCurveView ("EQ Curve View"). Each creator is driven by a constant table in the
 * anonymous namespace. apply walks the table to push parsed values into the view,
 * getAttributeNames lists the table's names in order, and getAttributeType and getAttributeValue
 * look a name up by exact string comparison. Registration happens in each creator's constructor,
 * run by the static objects near the end. registerVelmoraViewCreators only gives callers a symbol
 * to reference.
 */
#include "views/viewcreators.h"
#include "views/eqcurveview.h"
#include "views/myknobtext.h"

#include "vstgui/uidescription/detail/uiviewcreatorattributes.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uiviewcreator.h"
#include "vstgui/uidescription/uiviewfactory.h"

namespace VSTGUI {

namespace {

// Angles: the file holds degrees, the view radians. The factor to radians uses the
// single-precision value of pi; the way back uses 180 / pi in double precision.
constexpr double kDegreesToRadians = 3.1415927410125732 / 180.;
// Radians read back through getStartAngle or getRangeAngle are turned into degrees here and
// printed with five digits. Because the forward factor uses single-precision pi and the view
// stores a float, a saved angle may differ from the typed one in its last digits.
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr uint32_t kAnglePrecision = 5;
constexpr uint32_t kValuePrecision = 6;

// Built at module load, before the creators below register.
const std::string kAttrMinPlain = "min-plain";
const std::string kAttrMaxPlain = "max-plain";
// The finders compare names case-sensitively, so the description must use exactly this spelling.
const std::string kAttrLogScale = "Log-Scale";
const std::string kAttrBackColor = "back-color";
const std::string kAttrBorderColor = "border-color";
const std::string kAttrLineColor = "line-color";
const std::string kAttrFFTLineColor = "FFT-line-color";
const std::string kAttrFFTFillColor = "FFT-fill-color";
// Local copies of VSTGUI's names, so both tables can point at std::string objects of this file.
const std::string kAttrAngleStart = UIViewCreator::kAttrAngleStart;
const std::string kAttrAngleRange = UIViewCreator::kAttrAngleRange;
const std::string kAttrValueInset = UIViewCreator::kAttrValueInset;
const std::string kAttrZoomFactor = UIViewCreator::kAttrZoomFactor;

//------------------------------------------------------------------------------------------------
// KnobText: one row per attribute, in the order apply handles them and the names are listed.

struct KnobTextAttribute
{
    // Points at one of the name strings above; it is dereferenced for every comparison and
    // listing.
    const std::string* name;
    IViewCreator::AttrType type;
    // Called by apply with the parsed double; nullptr marks a row that apply handles outside its
    // loop.
    void (*apply) (MyKnobText& view, double value);
    std::string (*read) (const MyKnobText& view);
};

// Used only by the two angle rows to turn the stored radians into the degrees the file holds.
std::string degrees (float radians)
{
    return UIAttributes::doubleToString (static_cast<double> (radians) * kRadiansToDegrees, kAnglePrecision);
}

std::string number (double value)
{
    return UIAttributes::doubleToString (value, kValuePrecision);
}

float radians (double degreesValue)
{
    return static_cast<float> (degreesValue * kDegreesToRadians);
}

// Row order sets both the order apply writes the values in and the order getAttributeNames lists
// them.
const KnobTextAttribute kKnobTextAttributes[] = {
    {&kAttrAngleStart, IViewCreator::kFloatType,
     [] (MyKnobText& v, double d) { v.setStartAngle (radians (d)); },
     [] (const MyKnobText& v) { return degrees (v.getStartAngle ()); }},
    {&kAttrAngleRange, IViewCreator::kFloatType,
     [] (MyKnobText& v, double d) { v.setRangeAngle (radians (d)); },
     [] (const MyKnobText& v) { return degrees (v.getRangeAngle ()); }},
    {&kAttrValueInset, IViewCreator::kFloatType,
     [] (MyKnobText& v, double d) { v.setInsetValue (d); },
     [] (const MyKnobText& v) { return number (v.getInsetValue ()); }},
    {&kAttrZoomFactor, IViewCreator::kFloatType,
     [] (MyKnobText& v, double d) { v.setZoomFactor (static_cast<float> (d)); },
     [] (const MyKnobText& v) { return number (v.getZoomFactor ()); }},
    {&kAttrMinPlain, IViewCreator::kFloatType,
     [] (MyKnobText& v, double d) { v.setMinPlain (static_cast<float> (d)); },
     [] (const MyKnobText& v) { return number (v.getMinPlain ()); }},
    {&kAttrMaxPlain, IViewCreator::kFloatType,
     [] (MyKnobText& v, double d) { v.setMaxPlain (static_cast<float> (d)); },
     [] (const MyKnobText& v) { return number (v.getMaxPlain ()); }},
    // The flag is applied from a boolean, not a number (see apply).
    {&kAttrLogScale, IViewCreator::kBooleanType, nullptr,
     [] (const MyKnobText& v) { return std::string (v.logScale != 0 ? "true" : "false"); }},
};

// Linear search returning the first row whose name matches exactly; nullptr for any unknown name.
const KnobTextAttribute* findKnobTextAttribute (const std::string& name)
{
    for (const auto& attribute : kKnobTextAttributes)
        if (*attribute.name == name)
            return &attribute;
    return nullptr;
}

//------------------------------------------------------------------------------------------------
// EQ Curve View: the five colours.

struct CurveColorAttribute
{
    const std::string* name;
    // Setter used by apply, so any side effects of the view's setter run when a colour is loaded.
    void (EQCurveView::*set) (const CColor&);
    // Field read directly by getAttributeValue, bypassing any getter.
    CColor EQCurveView::*member;
};

const CurveColorAttribute kCurveColorAttributes[] = {
    {&kAttrBackColor, &EQCurveView::setBackColor, &EQCurveView::backColor},
    {&kAttrBorderColor, &EQCurveView::setBorderColor, &EQCurveView::borderColor},
    {&kAttrLineColor, &EQCurveView::setLineColor, &EQCurveView::lineColor},
    {&kAttrFFTLineColor, &EQCurveView::setFFTLineColor, &EQCurveView::fftLineColor},
    {&kAttrFFTFillColor, &EQCurveView::setFFTFillColor, &EQCurveView::fftFillColor},
};

const CurveColorAttribute* findCurveColorAttribute (const std::string& name)
{
    for (const auto& attribute : kCurveColorAttributes)
        if (*attribute.name == name)
            return &attribute;
    return nullptr;
}

} // namespace

//------------------------------------------------------------------------------------------------
MyKnobTextFactory::MyKnobTextFactory ()
{
    // Registration happens here, so constructing the object is enough to make the view name known
    // to the factory.
    UIViewFactory::registerViewCreator (*this);
}

IdStringPtr MyKnobTextFactory::getViewName () const { return "KnobText"; }
IdStringPtr MyKnobTextFactory::getBaseViewName () const { return "CTextEdit"; }

CView* MyKnobTextFactory::create (const UIAttributes&, const IUIDescription*) const
{
    // Placeholder geometry with no listener, text or background and tag -1. The description's
    // attributes, size included, are applied to the view afterwards.
    return new MyKnobText (CRect (0, 0, 100, 20), nullptr, -1, nullptr, nullptr);
}

bool MyKnobTextFactory::apply (CView* view, const UIAttributes& attributes, const IUIDescription*) const
{
    // A view of another type yields nullptr here, and apply then reports failure without touching
    // it.
    auto* knobText = dynamic_cast<MyKnobText*> (view);
    if (!knobText)
        return false;
    for (const auto& attribute : kKnobTextAttributes)
    {
        // Skips the Log-Scale row, whose value is a boolean and is read below.
        if (!attribute.apply)
            continue;
        double value;
        // Only attributes that are present and parse as a double are applied. A missing one leaves
        // the view's constructor default, for example min-plain stays 20.
        if (attributes.getDoubleAttribute (*attribute.name, value))
            attribute.apply (*knobText, value);
    }
    bool logScale;
    // Maps true to 1 and false to 0, so setLogScale marks the view dirty only when the flag
    // actually changes.
    if (attributes.getBooleanAttribute (kAttrLogScale, logScale))
        knobText->setLogScale (logScale ? 1 : 0);
    return true;
}

bool MyKnobTextFactory::getAttributeNames (StringList& attributeNames) const
{
    for (const auto& attribute : kKnobTextAttributes)
        attributeNames.emplace_back (*attribute.name);
    return true;
}

IViewCreator::AttrType MyKnobTextFactory::getAttributeType (const std::string& attributeName) const
{
    // Names not in the table, including base-class attributes, report kUnknownType from this
    // creator.
    const auto* attribute = findKnobTextAttribute (attributeName);
    return attribute ? attribute->type : kUnknownType;
}

bool MyKnobTextFactory::getAttributeValue (CView* view, const std::string& attributeName,
                                           std::string& stringValue, const IUIDescription*) const
{
    const auto* knobText = dynamic_cast<MyKnobText*> (view);
    const auto* attribute = findKnobTextAttribute (attributeName);
    if (!knobText || !attribute)
        return false;
    // Formats through the row's reader: degrees for angles, six significant digits for numbers,
    // and true/false for Log-Scale.
    stringValue = attribute->read (*knobText);
    return true;
}

//------------------------------------------------------------------------------------------------
MyEQCurveViewFactory::MyEQCurveViewFactory ()
{
    UIViewFactory::registerViewCreator (*this);
}

IdStringPtr MyEQCurveViewFactory::getViewName () const { return "EQ Curve View"; }
IdStringPtr MyEQCurveViewFactory::getBaseViewName () const { return "CControl"; }

CView* MyEQCurveViewFactory::create (const UIAttributes&, const IUIDescription*) const
{
    return new EQCurveView (CRect (0, 0, 100, 20), nullptr, -1, nullptr);
}

bool MyEQCurveViewFactory::apply (CView* view, const UIAttributes& attributes,
                                  const IUIDescription* description) const
{
    auto* curveView = dynamic_cast<EQCurveView*> (view);
    if (!curveView)
        return false;
    for (const auto& attribute : kCurveColorAttributes)
    {
        CColor color;
        // The setter runs only when stringToColor succeeds. An absent or unparsable colour leaves
        // the view's current colour in place, and apply still returns true.
        if (UIViewCreator::stringToColor (attributes.getAttributeValue (*attribute.name), color, description))
            (curveView->*attribute.set) (color);
    }
    return true;
}

bool MyEQCurveViewFactory::getAttributeNames (StringList& attributeNames) const
{
    for (const auto& attribute : kCurveColorAttributes)
        attributeNames.emplace_back (*attribute.name);
    return true;
}

IViewCreator::AttrType MyEQCurveViewFactory::getAttributeType (const std::string& attributeName) const
{
    return findCurveColorAttribute (attributeName) ? kColorType : kUnknownType;
}

bool MyEQCurveViewFactory::getAttributeValue (CView* view, const std::string& attributeName,
                                              std::string& stringValue, const IUIDescription* description) const
{
    const auto* curveView = dynamic_cast<EQCurveView*> (view);
    const auto* attribute = findCurveColorAttribute (attributeName);
    if (!curveView || !attribute)
        return false;
    // Reads the field through the member pointer, so the text reflects the stored colour even if a
    // setter would adjust it.
    UIViewCreator::colorToString (curveView->*(attribute->member), stringValue, description);
    return true;
}

//------------------------------------------------------------------------------------------------
namespace {
// Registered when this object file is loaded; never unregistered.
const MyKnobTextFactory knobTextFactory;
// Constructed during static initialization of this translation unit, so both view names are
// registered before any description that uses them is parsed.
const MyEQCurveViewFactory eqCurveViewFactory;
} // namespace

// The empty body is intended: referencing this function pulls this object file, and with it the
// two static creators, into the link.
void registerVelmoraViewCreators ()
{
}

} // namespace VSTGUI
