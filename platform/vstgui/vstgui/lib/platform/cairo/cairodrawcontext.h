#pragma once
// CairoDrawContext: the cairo drawing backend. It paints on any cairo_t (an image surface for
// off-screen rendering, an xlib surface in the editor) with the state kept by CDrawContext.

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cgraphicspath.h"
#include "vstgui/lib/platform/cairo/drawfingerprint.h"
#include <cairo.h>
#include <functional>
#include <vector>

namespace VSTGUI {

class CairoDrawContext : public CDrawContext
{
public:
    /// cr may be null (a context with no device: createGraphicsPath answers nullptr and nothing is
    /// drawn). The context references cr for its lifetime. surfaceRect in device pixels.
    CairoDrawContext (cairo_t* cr, const CRect& surfaceRect);
    ~CairoDrawContext () noexcept override;

    cairo_t* getCairo () const { return cr; }

    /// [UI thread] Paths of one contour that no vertical line crosses more than twice (the
    /// spectrum's region) are filled with the exact area they cover of each pixel (on, the
    /// default) or, off, by cairo's own rasteriser, the reference they are held to.
    void setExactFills (bool on) { exactFills = on; }
    /// [UI thread] Anti-aliased solid strokes of one sub-path of lines that vertical lines cross
    /// about once (the spectrum's outline, the curve), with butt or square ends and miter or
    /// bevel joins, are painted with the coverage computed per sub-column (on, the default) or,
    /// off, by cairo's own stroker, the reference they are held to.
    void setExactStrokes (bool on) { exactStrokes = on; }

    /// The drawing calls of a redraw, held to be painted later, and their fingerprint. Kept from
    /// one redraw to the next, it keeps the storage of its paths' copies.
    class Recording
    {
    public:
        const DrawFingerprint& getFingerprint () const { return fingerprint; }
        /// Forgets the calls; keeps the storage.
        void clear ();

    private:
        friend class CairoDrawContext;
        struct Call
        {
            State state;
            CGraphicsTransform transform;
            std::function<void (CairoDrawContext&, const Recording&)> paint;
        };
        /// A path as it was drawn (its owner may change it before the recording is painted).
        struct PathCopy
        {
            std::vector<CGraphicsPath::Element> elements;
            std::vector<CGraphicsPath::ElementExtra> extras;
        };
        std::vector<Call> calls;
        std::vector<PathCopy> paths;
        size_t pathsUsed {0};
        DrawFingerprint fingerprint;
    };
    /// [UI thread] From now on the context paints nothing: each drawing call is kept in
    /// recording with what it draws with (nullptr paints again). Text is still measured and
    /// paths are still made as when painting. recording must outlive that use.
    void recordInto (Recording* recording) { this->recording = recording; }
    /// [UI thread] Paints the calls of recording, as they would have painted when made, on a
    /// context whose transform stack holds only its identity (each call brings its own
    /// transform and clip); the context's own settings are left as they were.
    void paint (const Recording& recording);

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
    enum class Call : uint32_t
    {
        line,
        polygon,
        rect,
        arc,
        ellipse,
        point,
        bitmap,
        clear,
        stringInRect,
        stringAtPoint,
        path
    };
    /// When recording: keeps paint (which makes the call again) with the settings it draws
    /// with, folds the call, the settings and values into the fingerprint, and answers true (the
    /// call then paints nothing). False when painting.
    template <typename Paint, typename... Values>
    bool recorded (Call call, Paint&& paint, const Values&... values);
    void addState (DrawFingerprint& fingerprint) const;

    /// Saves cairo, applies clip and transform; false when there is nothing to draw on.
    bool begin ();
    void end ();
    void setSourceColor (const CColor& color);
    void applyLineStyle ();
    void applyFont ();
    void strokeOrFill (CDrawStyle style);
    using PathElements = std::vector<CGraphicsPath::Element>;
    using PathExtras = std::vector<CGraphicsPath::ElementExtra>;
    void paintPath (const PathElements& elements, const PathExtras& extras, PathDrawMode mode,
                    const CGraphicsTransform* transformation);
    void addPathElements (const PathElements& elements, const PathExtras& extras);
    /// Fills a path of one contour that no vertical line crosses more than twice with the exact
    /// area it covers of each pixel (MonotoneFill); false, nothing painted, for any other path.
    bool fillMonotone (const PathElements& elements);
    /// Strokes the path that cairo holds, with the line style applied, by PolylineStroke; false,
    /// nothing painted and the path kept, for a path or a pen that it does not draw.
    bool strokePolyline ();
    /// Offset from a snapped device coordinate to the centre of an aliased line (half its width).
    double pixelOffset () const;

    cairo_t* cr;
    Recording* recording {nullptr};
    bool exactFills {true};
    bool exactStrokes {true};
};

} // namespace VSTGUI
