#pragma once
// The view creators that make "KnobText" and "EQ Curve View" available to a UI description.

#include "vstgui/uidescription/iviewcreator.h"

namespace VSTGUI {

/// "KnobText" (base "CTextEdit"): a MyKnobText and its seven own attributes.
class MyKnobTextFactory : public ViewCreatorAdapter
{
public:
    /// [main thread] Registers itself with the view factory.
    MyKnobTextFactory ();
    IdStringPtr getViewName () const override;
    IdStringPtr getBaseViewName () const override;
    CView* create (const UIAttributes& attributes, const IUIDescription* description) const override;
    bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override;
    bool getAttributeNames (StringList& attributeNames) const override;
    AttrType getAttributeType (const std::string& attributeName) const override;
    bool getAttributeValue (CView* view, const std::string& attributeName, std::string& stringValue,
                            const IUIDescription* description) const override;
};

/// "EQ Curve View" (base "CControl"): an EQCurveView and its five colours.
class MyEQCurveViewFactory : public ViewCreatorAdapter
{
public:
    /// [main thread] Registers itself with the view factory.
    MyEQCurveViewFactory ();
    IdStringPtr getViewName () const override;
    IdStringPtr getBaseViewName () const override;
    CView* create (const UIAttributes& attributes, const IUIDescription* description) const override;
    bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override;
    bool getAttributeNames (StringList& attributeNames) const override;
    AttrType getAttributeType (const std::string& attributeName) const override;
    bool getAttributeValue (CView* view, const std::string& attributeName, std::string& stringValue,
                            const IUIDescription* description) const override;
};

/// [main thread] The two creators register from static objects when the module (or a test binary)
/// is loaded. Calling this from code that is linked anyway keeps the linker from dropping those
/// objects out of the static library; it registers nothing by itself and may be called any time.
void registerVelmoraViewCreators ();

} // namespace VSTGUI
