#pragma once
// CInvalidRectList: the areas waiting to be redrawn, kept merged so that one redraw serves all of
// them. An area already covered adds nothing; one that overlaps others absorbs them.

#include "vstgui/lib/crect.h"
#include <vector>

namespace VSTGUI {

class CInvalidRectList
{
public:
    /// Adds r (an empty one adds nothing), merged with every area it overlaps. False when r was
    /// empty or already covered. [UI thread]
    bool add (const CRect& r);
    void clear () { areas.clear (); }
    bool empty () const { return areas.empty (); }
    size_t size () const { return areas.size (); }
    const std::vector<CRect>& get () const { return areas; }
    /// The areas, leaving the list empty.
    std::vector<CRect> take ();

private:
    std::vector<CRect> areas;
};

} // namespace VSTGUI
