/*
 * Lines, rectangles and graphics paths are appended to the public vectors lines, rects and paths
 * in call order, each with the colours and width the context held at that moment; for paths, the
 * draw mode and line style are recorded too. Polygons, arcs, ellipses, points, bitmaps, strings
 * and clears are accepted and dropped, and every string measures 0 wide. Built with withDevice
 * false, the context returns null from createGraphicsPath, so a view drawing into it takes its
 * branch for a context without paths.
 */
#pragma once
// A draw context that paints nothing and records what a view asks of it: every line, rectangle
// and path with the colours, width and mode in force at that moment.

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cgraphicspath.h"
#include <vector>

namespace viewtest {

using namespace VSTGUI;

class RecordingContext : public CDrawContext
{
public:
    struct Line
    {
        CPoint start, end;
        CColor frame;
        CCoord width;
    };
    struct Rect
    {
        CRect rect;
        CDrawStyle style;
        CColor fill, frame;
        CCoord width;
    };
    struct Path
    {
        std::vector<CPoint> points; ///< begin point, then every line end (close adds none)
        bool closed {false};
        PathDrawMode mode;
        CColor fill, frame;
        CCoord width;
        CDrawMode drawMode;
        CLineStyle lineStyle;
    };

    explicit RecordingContext (const CRect& surface, bool withDevice = true)
    : CDrawContext (surface), withDevice (withDevice)
    {
    }

    std::vector<Line> lines;
    std::vector<Rect> rects;
    std::vector<Path> paths;

    void drawLine (const LinePair& line) override
    {
        lines.push_back ({line.first, line.second, getFrameColor (), getLineWidth ()});
    }
    void drawPolygon (const PointList&, const CDrawStyle) override {}
    void drawRect (const CRect& rect, const CDrawStyle style) override
    {
        rects.push_back ({rect, style, getFillColor (), getFrameColor (), getLineWidth ()});
    }
    void drawArc (const CRect&, const float, const float, const CDrawStyle) override {}
    void drawEllipse (const CRect&, const CDrawStyle) override {}
    void drawPoint (const CPoint&, const CColor&) override {}
    void drawBitmap (CBitmap*, const CRect&, const CPoint&, float) override {}
    void clearRect (const CRect&) override {}
    void drawString (const UTF8String&, const CRect&, const CHoriTxtAlign, bool) override {}
    void drawString (const UTF8String&, const CPoint&, bool) override {}
    CCoord getStringWidth (const UTF8String&) override { return 0.; }

    CGraphicsPath* createGraphicsPath () override
    {
        return withDevice ? new CGraphicsPath () : nullptr;
    }
    void drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode, CGraphicsTransform*) override
    {
        Path p;
        // A close element only sets closed; every other element contributes its points[0].
        for (const auto& e : path->getElements ())
        {
            if (e.type == CGraphicsPath::Element::kCloseSubpath)
                p.closed = true;
            else
                p.points.push_back (e.points[0]);
        }
        // State is read when drawGraphicsPath is called, so the record shows the colours and width
        // set just before the draw, not those in force when the path was created.
        p.mode = mode;
        p.fill = getFillColor ();
        p.frame = getFrameColor ();
        p.width = getLineWidth ();
        p.drawMode = getDrawMode ();
        p.lineStyle = getLineStyle ();
        paths.push_back (std::move (p));
    }

private:
    bool withDevice;
};

} // namespace viewtest
