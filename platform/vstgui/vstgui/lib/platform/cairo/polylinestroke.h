#pragma once
// The stroke of one sub-path of straight lines (a spectrum's outline: thousands of short lines that
// crowd the upper octaves' pixel columns), painted with the coverage it has of each pixel. Cairo's
// anti-aliased stroke walks each of the outline's edges in 15 sample rows per pixel, which costs
// milliseconds for the spectrum's 8000 pixels of vertical travel; here the region cairo strokes
// (each line thickened to the pen's width between butt or square ends, and the wedge of its miter
// or bevel join on the outer side of each turn) is cut into fine vertical sub-columns. Across each
// sub-column's centre the region of a graph of x is one span [top, bottom], found from the pieces
// that reach it; its exact length within each pixel row, averaged over the pixel's sub-columns,
// gives the coverage. Where a vertical line crosses the region more than once the spans are
// merged exactly; a path for which that happens in too many places is left to cairo.

typedef struct _cairo cairo_t;

#include <cstddef>
#include <vector>

namespace VSTGUI {

class PolylineStroke
{
public:
    struct Point
    {
        double x, y;
    };
    enum class Join
    {
        miter,
        bevel
    };
    enum class Cap
    {
        butt,
        square
    };
    /// The pen as cairo strokes with it, in device pixels.
    struct Pen
    {
        double width {1.};
        Join join {Join::miter};
        double miterLimit {10.}; ///< longest miter over the width; a sharper turn is bevelled
        Cap cap {Cap::butt};
    };

    /// Sub-columns per pixel column: the coverage of an edge that runs up a pixel is off by at
    /// most half of one sub-column's share.
    static constexpr int kSubColumns = 16;

    /// Takes the points in device pixels (closed: a line back to the first point, joined there,
    /// and no ends). False, and nothing kept, for a point that is not a number or a pen without
    /// width; a path of fewer than two distinct points strokes nothing.
    bool setPath (const std::vector<Point>& devicePoints, bool closed, const Pen& pen);

    /// [UI thread] Paints the stroke with cr's source, within cr's clip: cr's transform must be
    /// the identity (device pixels) and clip the device rectangle drawn to. False, and nothing
    /// painted, when vertical lines cross the stroke more than once in too many sub-columns (the
    /// path is no graph of x; cairo strokes it).
    bool paint (cairo_t* cr, int clipLeft, int clipTop, int clipRight, int clipBottom) const;

private:
    /// One convex part of the stroked region (a thickened line or a join's wedge) as the bounds
    /// its edges set on y along a vertical line, within [left, right].
    struct Piece
    {
        struct Edge
        {
            double x, y, slope;
            bool above; ///< the piece lies below this edge (larger y): the edge bounds its top
        };
        double left, right, top, bottom; ///< bounding box
        Edge edges[4];
        int edgeCount;
    };
    /// Adds the convex polygon (its corners in order, 3 or 4) unless it has no area.
    static void addPiece (std::vector<Piece>& pieces, const Point* corners, int count);
    void makePieces (std::vector<Piece>& pieces) const;
    /// The pieces of the last paint, their storage kept for the next.
    static std::vector<Piece>& storedPieces ();

    std::vector<Point> points;
    bool closed {false};
    Pen pen;
};

} // namespace VSTGUI
