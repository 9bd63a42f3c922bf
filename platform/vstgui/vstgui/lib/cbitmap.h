#pragma once
// CBitmap: an image loaded from a PNG file, drawn by the draw context. The pixels live in a
// platform bitmap (IPlatformBitmap) that the drawing backend creates.

#include "vstgui/lib/cpoint.h"
#include "vstgui/lib/cstring.h"
#include "vstgui/lib/vstguifwd.h"

namespace VSTGUI {

/// Folder where bitmaps named by a relative path are looked up (the module's resource folder).
/// [main thread] Set once when the editor is created; empty means the current directory.
void setResourceBasePath (const UTF8String& path);
UTF8String getResourceBasePath ();

/// A bitmap named by a file name (relative to the resource base path) or an absolute path.
class CResourceDescription
{
public:
    CResourceDescription (UTF8StringPtr name = nullptr) : name (name) {}
    CResourceDescription (const UTF8String& name) : name (name) {}
    const UTF8String& getName () const { return name; }

private:
    UTF8String name;
};

class CBitmap : public CBaseObject
{
public:
    /// Loads the PNG; isLoaded tells whether that worked (a missing file gives an empty bitmap).
    explicit CBitmap (const CResourceDescription& desc);
    /// Wraps a platform bitmap made by the backend.
    explicit CBitmap (const SharedPointer<IPlatformBitmap>& platformBitmap);
    ~CBitmap () noexcept override;

    /// Size in pixels; 0 when nothing was loaded.
    CCoord getWidth () const;
    CCoord getHeight () const;
    CPoint getSize () const { return {getWidth (), getHeight ()}; }
    bool isLoaded () const { return platformBitmap != nullptr; }

    const CResourceDescription& getResourceDescription () const { return resourceDesc; }
    IPlatformBitmap* getPlatformBitmap () const;

private:
    CResourceDescription resourceDesc;
    SharedPointer<IPlatformBitmap> platformBitmap;
};

} // namespace VSTGUI
