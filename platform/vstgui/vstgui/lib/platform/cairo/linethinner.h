#pragma once
// The lines of a path on their way to cairo, with the points that add nothing to the picture
// left out. A curve sampled far finer than the pixels (the EQ curve's 20 points per unit, a
// spectrum's 2049 bins on a log axis) costs cairo's anti-aliased rasteriser for every edge; this
// keeps what shows:
// 1. Runs of points inside one device pixel column become the run's first point, its highest
//    and lowest (in their order) and its last: the column's vertical extent is kept.
// 2. Of what is left, points are dropped while one straight line from the last point sent
//    passes within kThinningPixels (vertically) of them and of every point dropped before.
// Paths under a rotating or shearing transform go to cairo as they are.

typedef struct _cairo cairo_t;

namespace VSTGUI {

class LineThinner
{
public:
    /// How far (device pixels) a point left out may lie from the line drawn in its place.
    static constexpr double kThinningPixels = 1. / 16.;

    /// Reads the device transform of cr now: the path goes in with it unchanged.
    explicit LineThinner (cairo_t* cr);

    /// A new sub-path starts here (cairo_move_to).
    void moveTo (double x, double y);
    /// A line from the current point (cairo_line_to).
    void lineTo (double x, double y);
    /// Sends what is held back; before any other element of the path, and at its end.
    void flush ();
    /// Lines go on from wherever another element (a curve, an arc, a close) left cairo.
    void followCurrentPoint ();

private:
    struct Point
    {
        double x, y;
    };
    void endColumn ();
    void sleeve (const Point& p);
    void send (const Point& p);

    cairo_t* cr;
    bool reducing {false};
    double deviceScaleX {1.}, deviceOffsetX {0.};
    double tolerance {0.}; ///< kThinningPixels in the path's vertical units

    // Step 1: the run of points in one pixel column.
    bool inColumn {false};
    double column {0.};
    Point first {}, highest {}, lowest {}, last {};
    int highestAt {0}, lowestAt {0}, count {0};

    // Step 2: the line from the anchor (the last point sent) to the pending point, and the
    // slopes that stay within the tolerance of every point dropped since the anchor.
    bool hasAnchor {false};
    Point anchor {};
    bool pending {false};
    Point candidate {};
    double low {0.}, high {0.};
};

} // namespace VSTGUI
