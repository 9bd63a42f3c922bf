#pragma once
// CairoDrawContext: the cairo drawing backend. It paints on any cairo_t (an image surface for
// off-screen rendering, an xlib surface in the editor) with the state kept by CDrawContext.

#include "vstgui/lib/cdrawcontext.h"
#include <cairo.h>

namespace VSTGUI {

class CairoDrawContext : public CDrawContext
{
public:
    /// cr may be null (a context with no device: createGraphicsPath answers nullptr and nothing is
    /// drawn). The context references cr for its lifetime. surfaceRect in device pixels.
    CairoDrawContext (cairo_t* cr, const CRect& surfaceRect);
    ~CairoDrawContext () noexcept override;

    cairo_t* getCairo () const { return cr; }

    using CDrawContext::drawLine;
    void drawLine (const LinePair& line) override;
    void drawLines (const LineList& lines) override;
    void drawPolygon (const PointList& polygonPointList, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawRect (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawArc (const CRect& rect, const float startAngle, const float endAngle,
                  const CDrawStyle drawStyle = kDrawStroked) override;
    void drawEllipse (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawPoint (const CPoint& point, const CColor& color) override;
    void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (0, 0),
                     float alpha = 1.f) override;
    void clearRect (const CRect& rect) override;
    void drawString (const UTF8String& string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                     bool antialias = true) override;
    void drawString (const UTF8String& string, const CPoint& point, bool antialias = true) override;
    CCoord getStringWidth (const UTF8String& string) override;
    CGraphicsPath* createGraphicsPath () override;
    void drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                           CGraphicsTransform* transformation = nullptr) override;

private:
    /// Saves cairo, applies clip and transform; false when there is nothing to draw on.
    bool begin ();
    void end ();
    void setSourceColor (const CColor& color);
    void applyLineStyle ();
    void applyFont ();
    void strokeOrFill (CDrawStyle style);
    void addPathElements (const CGraphicsPath& path);
    /// Offset from a snapped device coordinate to the centre of an aliased line (half its width).
    double pixelOffset () const;

    cairo_t* cr;
};

} // namespace VSTGUI
