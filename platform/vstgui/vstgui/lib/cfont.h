#pragma once
// CFontDesc: a font by family name, size in points (pixels at zoom 1) and style bits.

#include "vstgui/lib/cstring.h"
#include "vstgui/lib/vstguifwd.h"

namespace VSTGUI {

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

class CFontDesc : public CBaseObject
{
public:
    CFontDesc (const UTF8String& name = "", const CCoord& size = 0., const int32_t style = 0)
    : name (name), size (size), style (style)
    {
    }

    const UTF8String& getName () const { return name; }
    const CCoord& getSize () const { return size; }
    const int32_t& getStyle () const { return style; }
    virtual void setName (const UTF8String& newName) { name = newName; }
    virtual void setSize (CCoord newSize) { size = newSize; }
    virtual void setStyle (int32_t newStyle) { style = newStyle; }

    bool operator== (const CFontDesc& o) const { return name == o.name && size == o.size && style == o.style; }
    bool operator!= (const CFontDesc& o) const { return !(*this == o); }

private:
    UTF8String name;
    CCoord size;
    int32_t style;
};

/// The family the standard fonts use; any sans family the platform has stands in for it.
inline constexpr const char* kDefaultFontName = "DejaVu Sans";

// Standard fonts: they live for the whole program (never forget them without remembering
// first). Made during static initialisation: do not use them from other static initialisers.
extern const CFontRef kSystemFont;          ///< 12
extern const CFontRef kNormalFontVeryBig;   ///< 18
extern const CFontRef kNormalFontBig;       ///< 14
extern const CFontRef kNormalFont;          ///< 12
extern const CFontRef kNormalFontSmall;     ///< 11
extern const CFontRef kNormalFontSmaller;   ///< 10
extern const CFontRef kNormalFontVerySmall; ///< 9
extern const CFontRef kSymbolFont;          ///< 12

} // namespace VSTGUI
