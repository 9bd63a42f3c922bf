#pragma once
// The lines of a path on their way to cairo, with the points that add nothing to the picture
// left out. A curve sampled far finer than the pixels (the EQ curve's 20 points per unit) costs
// cairo's anti-aliased rasteriser for every edge: of a run of lines that advance to the right,
// points are dropped while one straight line from the last point sent passes within
// kThinningPixels (device pixels, vertically) of them and of every point dropped before (the
// slopes that do form an interval that shrinks with each point). Lines that go straight up or
// back to the left, and paths under a rotating or shearing transform, go to cairo as they are.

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
    void send (const Point& p);

    cairo_t* cr;
    bool thinning {false};
    double tolerance {0.}; ///< kThinningPixels in the path's vertical units

    /// The line from the anchor (the last point sent) to the candidate (held back), and the
    /// slopes from the anchor that stay within the tolerance of every point dropped since.
    bool hasAnchor {false};
    Point anchor {};
    bool pending {false};
    Point candidate {};
    double low {0.}, high {0.};
};

} // namespace VSTGUI
