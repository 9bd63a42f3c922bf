#include "vstgui/lib/platform/cairo/linethinner.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

LineThinner::LineThinner (cairo_t* context) : cr (context)
{
    cairo_matrix_t m;
    cairo_get_matrix (cr, &m);
    reducing = m.xy == 0. && m.yx == 0. && m.xx > 0. && std::fabs (m.yy) > 0.;
    deviceScaleX = m.xx;
    deviceOffsetX = m.x0;
    tolerance = reducing ? kThinningPixels / std::fabs (m.yy) : 0.;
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
    if (!reducing || !hasAnchor)
    {
        if (!hasAnchor)
            moveTo (x, y); // cairo starts a path at a line without a current point
        else
            cairo_line_to (cr, x, y);
        return;
    }
    const Point p {x, y};
    const double at = std::floor (x * deviceScaleX + deviceOffsetX);
    if (!inColumn || at != column)
    {
        endColumn ();
        inColumn = true;
        column = at;
        first = highest = lowest = last = p;
        highestAt = lowestAt = 0;
        count = 1;
        return;
    }
    if (y < highest.y)
    {
        highest = p;
        highestAt = count;
    }
    if (y > lowest.y)
    {
        lowest = p;
        lowestAt = count;
    }
    last = p;
    ++count;
}

void LineThinner::endColumn ()
{
    if (!inColumn)
        return;
    inColumn = false;
    sleeve (first);
    if (count == 1)
        return;
    const bool highestFirst = highestAt <= lowestAt;
    const int firstAt = highestFirst ? highestAt : lowestAt;
    const int secondAt = highestFirst ? lowestAt : highestAt;
    if (firstAt != 0)
        sleeve (highestFirst ? highest : lowest);
    if (secondAt != 0 && secondAt != firstAt && secondAt != count - 1)
        sleeve (highestFirst ? lowest : highest);
    sleeve (last);
}

void LineThinner::sleeve (const Point& p)
{
    if (pending)
    {
        if (p.x > candidate.x)
        {
            const double dx = p.x - anchor.x;
            const double slope = (p.y - anchor.y) / dx;
            if (slope >= low && slope <= high)
            {
                low = std::max (low, (p.y - tolerance - anchor.y) / dx);
                high = std::min (high, (p.y + tolerance - anchor.y) / dx);
                candidate = p;
                return;
            }
        }
        // The run ends at the pending point, which starts the next one.
        send (candidate);
        pending = false;
    }
    if (p.x > anchor.x)
    {
        const double dx = p.x - anchor.x;
        low = (p.y - tolerance - anchor.y) / dx;
        high = (p.y + tolerance - anchor.y) / dx;
        candidate = p;
        pending = true;
        return;
    }
    send (p);
}

void LineThinner::send (const Point& p)
{
    cairo_line_to (cr, p.x, p.y);
    anchor = p;
}

void LineThinner::flush ()
{
    endColumn ();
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
