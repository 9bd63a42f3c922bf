/*
 * Keeps the drawing state that every backend shares. That is a current state with a save/restore
 * stack, plus a transform stack whose top maps view coordinates to the device pixels in which the
 * clip is stored.
 */
#include "vstgui/lib/cdrawcontext.h"

#include "vstgui/lib/cgraphicspath.h"

namespace VSTGUI {

CDrawContext::CDrawContext (const CRect& surfaceRect) : surfaceRect (surfaceRect)
{
    currentState.clipRect = surfaceRect;
    currentState.font = kNormalFont;
    // The identity entry at the bottom keeps transformStack.back() valid at all times.
    transformStack.emplace_back ();
}

CDrawContext::~CDrawContext () noexcept = default;

void CDrawContext::drawLines (const LineList& lines)
{
    for (const auto& line : lines)
        drawLine (line);
}

CGraphicsPath* CDrawContext::createGraphicsPath () { return new CGraphicsPath (); }

void CDrawContext::setFont (const CFontRef font, const CCoord& size, const int32_t& style)
{
    if (!font)
        return;
    // Either override gives a new owned font. A 12-point font set with size 18 and style -1
    // becomes an 18-point font that keeps its own style.
    if (size > 0. || style != -1)
    {
        currentState.font = makeOwned<CFontDesc> (font->getName (), size > 0. ? size : font->getSize (),
                                                  style != -1 ? style : font->getStyle ());
    }
    else
        currentState.font = font;
}

void CDrawContext::setClipRect (const CRect& clip)
{
    // The clip is stored in device pixels and limited to the surface, so getClipRect has to map it
    // back through the inverse transform.
    currentState.clipRect = getCurrentTransform ().transformed (clip);
    currentState.clipRect.bound (surfaceRect);
}

CRect& CDrawContext::getClipRect (CRect& clip) const
{
    clip = getCurrentTransform ().inverse ().transformed (currentState.clipRect);
    return clip;
}

void CDrawContext::resetClipRect () { currentState.clipRect = surfaceRect; }

void CDrawContext::saveGlobalState () { stateStack.push_back (currentState); }

void CDrawContext::restoreGlobalState ()
{
    // A restore with no matching save leaves the current state as it is.
    if (stateStack.empty ())
        return;
    currentState = stateStack.back ();
    stateStack.pop_back ();
}

void CDrawContext::pushTransform (const CGraphicsTransform& transformation)
{
    // Composes with the top entry, so nested pushes add up rather than replace each other.
    transformStack.push_back (transformStack.back () * transformation);
}

void CDrawContext::popTransform ()
{
    // The bottom entry (identity) always stays.
    if (transformStack.size () > 1)
        transformStack.pop_back ();
}

const CGraphicsTransform& CDrawContext::getCurrentTransform () const { return transformStack.back (); }

} // namespace VSTGUI
