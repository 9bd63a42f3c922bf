#pragma once
// IPlatformBitmap: pixels of a CBitmap held by the drawing backend.

#include "vstgui/lib/cpoint.h"
#include "vstgui/lib/vstguibase.h"

namespace VSTGUI {

class IPlatformBitmap : public CBaseObject
{
public:
    /// Size in pixels.
    virtual CPoint getSize () const = 0;
};

/// Loads a PNG file; nullptr when it cannot be read. Defined by the drawing backend.
SharedPointer<IPlatformBitmap> createPlatformBitmapFromPath (UTF8StringPtr absolutePath);

} // namespace VSTGUI
