#pragma once
// IUIDescription: what view creators may ask of the UI description that builds a view: named
// colours, fonts, bitmaps and control tags, and the controller in charge of the current scope.

#include "vstgui/lib/vstguifwd.h"

namespace VSTGUI {

class IController;

class IUIDescription
{
public:
    virtual ~IUIDescription () noexcept = default;

    /// A named bitmap, or nullptr. Owned by the description.
    virtual CBitmap* getBitmap (UTF8StringPtr name) const = 0;
    /// A named font, or nullptr. Owned by the description.
    virtual CFontRef getFont (UTF8StringPtr name) const = 0;
    /// A named colour or a colour literal ("#rrggbb", "#rrggbbaa"); false when neither.
    virtual bool getColor (UTF8StringPtr name, CColor& color) const = 0;
    /// The tag for a control-tag name, or -1.
    virtual int32_t getTagForName (UTF8StringPtr name) const = 0;
    /// The listener a control with this tag name gets (the current controller's choice), or nullptr.
    virtual IControlListener* getControlListener (UTF8StringPtr name) const = 0;
    /// The controller of the scope being built, or nullptr.
    virtual IController* getController () const = 0;

    /// The name under which the description holds exactly this colour / font / bitmap / tag,
    /// or nullptr.
    virtual UTF8StringPtr lookupColorName (const CColor& color) const = 0;
    virtual UTF8StringPtr lookupFontName (const CFontRef font) const = 0;
    virtual UTF8StringPtr lookupBitmapName (const CBitmap* bitmap) const = 0;
    virtual UTF8StringPtr lookupControlTagName (const int32_t tag) const = 0;

    /// Attribute naming the controller's custom view for an element: "custom-view-name".
    static const IdStringPtr kCustomViewName;
};

} // namespace VSTGUI
