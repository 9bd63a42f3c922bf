/*
 * Keeps the invalid areas merged: add drops empty or covered rectangles, otherwise it grows the
 * new one over each area it overlaps.
 */
#include "vstgui/lib/cinvalidrectlist.h"

namespace VSTGUI {

bool CInvalidRectList::add (const CRect& rect)
{
    if (rect.isEmpty ())
        return false;
    CRect r (rect);
    for (const auto& area : areas)
    {
        if (area.left <= r.left && area.top <= r.top && area.right >= r.right && area.bottom >= r.bottom)
            return false;
    }
    // The union may reach areas that r alone did not touch: merge until nothing overlaps.
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (auto it = areas.begin (); it != areas.end (); ++it)
        {
            if (it->rectOverlap (r))
            {
                r.unite (*it);
                areas.erase (it);
                merged = true;
                // Erasing invalidates the iterator, and the grown r may now reach areas already
                // passed, so the scan restarts: with (0,0,10,10) and (20,0,30,10), adding
                // (5,0,25,10) gives (0,0,25,10), then (0,0,30,10).
                break;
            }
        }
    }
    areas.push_back (r);
    return true;
}

std::vector<CRect> CInvalidRectList::take ()
{
    std::vector<CRect> result;
    result.swap (areas);
    return result;
}

} // namespace VSTGUI
