/*
 * Turns a resource name into a file path against one shared base folder and asks the platform to
 * load it; a bitmap with no platform bitmap reports zero size.
 */
#include "vstgui/lib/cbitmap.h"

#include "vstgui/lib/platform/iplatformbitmap.h"

namespace VSTGUI {

namespace {
// A function-local static, built on first use, so the path can be used whatever the static
// initialisation order.
UTF8String& resourceBasePath ()
{
    static UTF8String path;
    return path;
}
} // namespace

void setResourceBasePath (const UTF8String& path) { resourceBasePath () = path; }
UTF8String getResourceBasePath () { return resourceBasePath (); }

CBitmap::CBitmap (const CResourceDescription& desc) : resourceDesc (desc)
{
    const std::string& name = desc.getName ().getString ();
    if (name.empty ())
        return;
    std::string path = name;
    const std::string base = resourceBasePath ().getString ();
    // Absolute names are used as they stand. With base "res" or "res/", the name "knob.png" gives
    // "res/knob.png" in both cases.
    if (name[0] != '/' && !base.empty ())
        path = base + (base.back () == '/' ? "" : "/") + name;
    platformBitmap = createPlatformBitmapFromPath (path.c_str ());
}

CBitmap::CBitmap (const SharedPointer<IPlatformBitmap>& bitmap) : platformBitmap (bitmap) {}

CBitmap::~CBitmap () noexcept = default;

CCoord CBitmap::getWidth () const { return platformBitmap ? platformBitmap->getSize ().x : 0.; }
CCoord CBitmap::getHeight () const { return platformBitmap ? platformBitmap->getSize ().y : 0.; }
IPlatformBitmap* CBitmap::getPlatformBitmap () const { return platformBitmap; }

} // namespace VSTGUI
