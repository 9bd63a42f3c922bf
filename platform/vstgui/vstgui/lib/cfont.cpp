#include "vstgui/lib/cfont.h"

namespace VSTGUI {

namespace {
// Each standard font holds one extra reference so that no forget() can delete it.
CFontDesc* standardFont (CCoord size)
{
    auto* font = new CFontDesc (kDefaultFontName, size, kNormalFace);
    return font;
}
} // namespace

const CFontRef kSystemFont = standardFont (12);
const CFontRef kNormalFontVeryBig = standardFont (18);
const CFontRef kNormalFontBig = standardFont (14);
const CFontRef kNormalFont = standardFont (12);
const CFontRef kNormalFontSmall = standardFont (11);
const CFontRef kNormalFontSmaller = standardFont (10);
const CFontRef kNormalFontVerySmall = standardFont (9);
const CFontRef kSymbolFont = standardFont (12);

} // namespace VSTGUI
