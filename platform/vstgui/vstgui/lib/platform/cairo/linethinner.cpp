#include "vstgui/lib/platform/cairo/linethinner.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

LineThinner::LineThinner (cairo_t* context) : cr (context)
{
    cairo_matrix_t m;
    cairo_get_matrix (cr, &m);
    thinning = m.xy == 0. && m.yx == 0. && m.xx > 0. && std::fabs (m.yy) > 0.;
    tolerance = thinning ? kThinningPixels / std::fabs (m.yy) : 0.;
}

void LineThinner::moveTo (double x, double y)
{
    flush ();
    cairo_move_to (cr, x, y);
    hasAnchor = true;
    anchor = {x, y};
}

void LineThinner::lineTo (double x, double y)
{
    if (!hasAnchor)
    {
        moveTo (x, y); // cairo starts a path at a line without a current point
        return;
    }
    if (!thinning)
    {
        send ({x, y});
        return;
    }
    if (pending)
    {
        if (x > candidate.x)
        {
            const double dx = x - anchor.x;
            const double slope = (y - anchor.y) / dx;
            if (slope >= low && slope <= high)
            {
                // The candidate is dropped: the line to this point passes within the tolerance
                // of it and of all dropped before; the next line must too.
                low = std::max (low, (y - tolerance - anchor.y) / dx);
                high = std::min (high, (y + tolerance - anchor.y) / dx);
                candidate = {x, y};
                return;
            }
        }
        // The run ends at the candidate, which starts the next one.
        send (candidate);
        pending = false;
    }
    if (x > anchor.x)
    {
        const double dx = x - anchor.x;
        low = (y - tolerance - anchor.y) / dx;
        high = (y + tolerance - anchor.y) / dx;
        candidate = {x, y};
        pending = true;
        return;
    }
    send ({x, y});
}

void LineThinner::send (const Point& p)
{
    cairo_line_to (cr, p.x, p.y);
    anchor = p;
}

void LineThinner::flush ()
{
    if (pending)
        send (candidate);
    pending = false;
}

void LineThinner::followCurrentPoint ()
{
    hasAnchor = cairo_has_current_point (cr);
    if (hasAnchor)
        cairo_get_current_point (cr, &anchor.x, &anchor.y);
}

} // namespace VSTGUI
