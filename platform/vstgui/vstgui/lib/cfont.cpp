#include "vstgui/lib/cfont.h"

namespace VSTGUI {

namespace {
// The standard fonts live as long as the module. Each keeps the reference it was born with, so
// no forget() of a user can delete it, and it is destroyed with the module's statics: nothing
// is left behind when a host unloads the module.
CFontDesc systemFont (kDefaultFontName, 12, kNormalFace);
CFontDesc normalFontVeryBig (kDefaultFontName, 18, kNormalFace);
CFontDesc normalFontBig (kDefaultFontName, 14, kNormalFace);
CFontDesc normalFont (kDefaultFontName, 12, kNormalFace);
CFontDesc normalFontSmall (kDefaultFontName, 11, kNormalFace);
CFontDesc normalFontSmaller (kDefaultFontName, 10, kNormalFace);
CFontDesc normalFontVerySmall (kDefaultFontName, 9, kNormalFace);
CFontDesc symbolFont (kDefaultFontName, 12, kNormalFace);
} // namespace

const CFontRef kSystemFont = &systemFont;
const CFontRef kNormalFontVeryBig = &normalFontVeryBig;
const CFontRef kNormalFontBig = &normalFontBig;
const CFontRef kNormalFont = &normalFont;
const CFontRef kNormalFontSmall = &normalFontSmall;
const CFontRef kNormalFontSmaller = &normalFontSmaller;
const CFontRef kNormalFontVerySmall = &normalFontVerySmall;
const CFontRef kSymbolFont = &symbolFont;

} // namespace VSTGUI
