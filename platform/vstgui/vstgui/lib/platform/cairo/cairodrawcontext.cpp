/*
 * Draws a CDrawContext's primitives with cairo, either at once or into a Recording that can be
 * replayed later. Each drawing method first offers itself to recorded, which, while a recording is
 * attached, stores a closure with the current state and transform and hashes the call into a
 * fingerprint instead of drawing. Otherwise each draw is bracketed by begin, which saves cairo's
 * state and installs clip, transform and antialiasing, and end, which restores it. Aliased
 * integral-mode drawing snaps to device pixels, and paths may go through MonotoneFill or
 * PolylineStroke when exact fills or strokes are enabled.
 */
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cgraphicspath.h"
#include "vstgui/lib/platform/cairo/cairobitmap.h"
#include "vstgui/lib/platform/cairo/linethinner.h"
#include "vstgui/lib/platform/cairo/monotonefill.h"
#include "vstgui/lib/platform/cairo/polylinestroke.h"
#include <cmath>
#include <optional>

namespace VSTGUI {

namespace {
constexpr double kPi = 3.14159265358979323846;

/// Device pixels per view unit of a transform (its mean scale).
double transformScale (const CGraphicsTransform& t)
{
    // Square root of the absolute determinant: a uniform 2x zoom gives 2; a scale of 2 by 8 gives
    // 4, the geometric mean of the axes.
    return std::sqrt (std::fabs (t.m11 * t.m22 - t.m12 * t.m21));
}

// Draws a unit circle under a temporary translate and scale so cairo produces an ellipse filling
// r; the matrix is restored before the path is closed and stroked, so stroke widths are not
// squashed. Empty or inverted rects add nothing.
void addEllipseSubpath (cairo_t* cr, const CRect& r)
{
    if (r.getWidth () <= 0. || r.getHeight () <= 0.)
        return;
    cairo_matrix_t saved;
    cairo_get_matrix (cr, &saved);
    cairo_new_sub_path (cr);
    cairo_translate (cr, r.left + r.getWidth () / 2., r.top + r.getHeight () / 2.);
    cairo_scale (cr, r.getWidth () / 2., r.getHeight () / 2.);
    cairo_arc (cr, 0., 0., 1., 0., 2. * kPi);
    cairo_set_matrix (cr, &saved);
    cairo_close_path (cr);
}

// Angles come in degrees and go to cairo in radians (90 becomes pi/2); with y pointing down,
// cairo_arc's increasing angles run clockwise on screen. No new sub-path is started, so cairo
// joins any current point to the arc's start with a line.
void addArcSubpath (cairo_t* cr, const CRect& r, double startDeg, double endDeg, bool clockwise)
{
    if (r.getWidth () <= 0. || r.getHeight () <= 0.)
        return;
    cairo_matrix_t saved;
    cairo_get_matrix (cr, &saved);
    cairo_translate (cr, r.left + r.getWidth () / 2., r.top + r.getHeight () / 2.);
    cairo_scale (cr, r.getWidth () / 2., r.getHeight () / 2.);
    const double a0 = startDeg * kPi / 180., a1 = endDeg * kPi / 180.;
    if (clockwise)
        cairo_arc (cr, 0., 0., 1., a0, a1);
    else
        cairo_arc_negative (cr, 0., 0., 1., a0, a1);
    cairo_set_matrix (cr, &saved);
}

void addRoundRectSubpath (cairo_t* cr, const CRect& r, CCoord radius)
{
    // The radius is clamped to between 0 and half the shorter side: a 40 by 20 rect asked for
    // radius 15 uses 10; a radius of 0 gives a plain rectangle.
    radius = std::max<CCoord> (0., std::min (radius, std::min (r.getWidth (), r.getHeight ()) / 2.));
    if (radius <= 0.)
    {
        cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
        return;
    }
    // Corners are added clockwise from the top-right; the straight edges come from the line
    // cairo_arc draws from the previous arc's end to each new arc's start.
    cairo_new_sub_path (cr);
    cairo_arc (cr, r.right - radius, r.top + radius, radius, -kPi / 2., 0.);
    cairo_arc (cr, r.right - radius, r.bottom - radius, radius, 0., kPi / 2.);
    cairo_arc (cr, r.left + radius, r.bottom - radius, radius, kPi / 2., kPi);
    cairo_arc (cr, r.left + radius, r.top + radius, radius, kPi, 1.5 * kPi);
    cairo_close_path (cr);
}
} // namespace

// Returns false when no recording is attached, so the caller draws now. Otherwise it hashes the
// call kind, the whole drawing state and each given value into the fingerprint, stores the paint
// closure with the current state and transform, and returns true; callers may add further data to
// the fingerprint afterwards.
template <typename Paint, typename... Values>
bool CairoDrawContext::recorded (Call call, Paint&& paint, const Values&... values)
{
    if (!recording)
        return false;
    DrawFingerprint& f = recording->fingerprint;
    f.addValue (call);
    addState (f);
    (f.addValue (values), ...);
    recording->calls.push_back ({getState (), getCurrentTransform (), std::forward<Paint> (paint)});
    return true;
}

// Only pathsUsed is reset, not the paths vector, so later drawGraphicsPath calls overwrite the old
// slots and reuse their storage.
void CairoDrawContext::Recording::clear ()
{
    calls.clear ();
    pathsUsed = 0;
    fingerprint = DrawFingerprint ();
}

void CairoDrawContext::paint (const Recording& r)
{
    // Detaches the recording so the replayed calls draw instead of being recorded again; the
    // caller's state and recording are put back afterwards.
    Recording* const keep = recording;
    recording = nullptr;
    const State own = getState ();
    for (const auto& call : r.calls)
    {
        setState (call.state);
        // The transform stack holds only its identity here: the call's transform is the current one.
        pushTransform (call.transform);
        // The closure also gets the recording, so path calls can read the path copies they were
        // stored with.
        call.paint (*this, r);
        popTransform ();
    }
    setState (own);
    recording = keep;
}

// Feeds every state field that affects output into the fingerprint, so recordings with the same
// calls but different fonts, colours, line style, clip or transform hash differently.
void CairoDrawContext::addState (DrawFingerprint& f) const
{
    const CFontRef font = getFont ();
    if (font)
    {
        f.add (font->getName ().data (), font->getName ().length ());
        f.addValue (font->getSize ());
        f.addValue (font->getStyle ());
    }
    f.addValue (getFrameColor ());
    f.addValue (getFillColor ());
    f.addValue (getFontColor ());
    f.addValue (getLineWidth ());
    const CLineStyle& style = getLineStyle ();
    f.addValue (style.getLineCap ());
    f.addValue (style.getLineJoin ());
    f.addValue (style.getDashPhase ());
    for (CCoord dash : style.getDashLengths ())
        f.addValue (dash);
    f.addValue (getDrawMode () ());
    f.addValue (getGlobalAlpha ());
    f.addValue (getDeviceClipRect ());
    const CGraphicsTransform& t = getCurrentTransform ();
    for (double v : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy})
        f.addValue (v);
}

// Takes its own reference on cr, released in the destructor; with a null cr begin always fails, so
// drawing does nothing.
CairoDrawContext::CairoDrawContext (cairo_t* cr, const CRect& surfaceRect) : CDrawContext (surfaceRect), cr (cr)
{
    if (cr)
        cairo_reference (cr);
}

CairoDrawContext::~CairoDrawContext () noexcept
{
    if (cr)
        cairo_destroy (cr);
}

// Saves cairo's state, clips to the device clip rect under an identity matrix, then installs the
// current transform and antialias mode. Returns false, drawing nothing, when there is no cairo
// context or the clip is empty; each true return must be paired with end to pop the save.
bool CairoDrawContext::begin ()
{
    if (!cr)
        return false;
    const CRect& clip = getDeviceClipRect ();
    if (clip.isEmpty ())
        return false;
    cairo_save (cr);
    cairo_identity_matrix (cr);
    cairo_reset_clip (cr);
    cairo_rectangle (cr, clip.left, clip.top, clip.getWidth (), clip.getHeight ());
    cairo_clip (cr);
    const CGraphicsTransform& t = getCurrentTransform ();
    cairo_matrix_t m;
    // cairo_matrix_init takes its arguments in the order xx, yx, xy, yy, x0, y0.
    cairo_matrix_init (&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_set_matrix (cr, &m);
    cairo_set_antialias (cr, getDrawMode ().antiAliasing () ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_new_path (cr);
    return true;
}

void CairoDrawContext::end () { cairo_restore (cr); }

void CairoDrawContext::setSourceColor (const CColor& color)
{
    // Global alpha multiplies the colour's own alpha: a colour at 50% under a global alpha of 0.5
    // paints at 25%.
    cairo_set_source_rgba (cr, color.normRed (), color.normGreen (), color.normBlue (),
                           color.normAlpha () * getGlobalAlpha ());
}

void CairoDrawContext::applyLineStyle ()
{
    const CLineStyle& style = getLineStyle ();
    cairo_set_line_width (cr, getLineWidth ());
    switch (style.getLineCap ())
    {
        case CLineStyle::kLineCapButt: cairo_set_line_cap (cr, CAIRO_LINE_CAP_BUTT); break;
        case CLineStyle::kLineCapRound: cairo_set_line_cap (cr, CAIRO_LINE_CAP_ROUND); break;
        case CLineStyle::kLineCapSquare: cairo_set_line_cap (cr, CAIRO_LINE_CAP_SQUARE); break;
    }
    switch (style.getLineJoin ())
    {
        case CLineStyle::kLineJoinMiter: cairo_set_line_join (cr, CAIRO_LINE_JOIN_MITER); break;
        case CLineStyle::kLineJoinRound: cairo_set_line_join (cr, CAIRO_LINE_JOIN_ROUND); break;
        case CLineStyle::kLineJoinBevel: cairo_set_line_join (cr, CAIRO_LINE_JOIN_BEVEL); break;
    }
    const auto& dashes = style.getDashLengths ();
    if (dashes.empty ())
        cairo_set_dash (cr, nullptr, 0, 0.);
    else
    {
        // Dash lengths are in line widths.
        std::vector<double> scaled;
        // A zero line width uses 1 as the unit so the dashes keep a length: at width 2, lengths 3
        // and 1 become 6 and 2.
        const double unit = getLineWidth () > 0. ? getLineWidth () : 1.;
        for (auto d : dashes)
            scaled.push_back (d * unit);
        cairo_set_dash (cr, scaled.data (), static_cast<int> (scaled.size ()), style.getDashPhase () * unit);
    }
}

void CairoDrawContext::applyFont ()
{
    CFontRef font = getFont ();
    // Falls back to kDefaultFontName when there is no font or its name is empty, and to size 12
    // when there is no font or its size is not positive.
    const char* name = font && !font->getName ().empty () ? font->getName ().data () : kDefaultFontName;
    const int32_t style = font ? font->getStyle () : 0;
    cairo_select_font_face (cr, name, (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                            (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size (cr, font && font->getSize () > 0. ? font->getSize () : 12.);
}

void CairoDrawContext::strokeOrFill (CDrawStyle style)
{
    // The fill comes first and preserves the path when a stroke follows, so the frame is drawn
    // over the same path; the path is cleared at the end either way.
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        setSourceColor (getFillColor ());
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve (cr);
        else
            cairo_fill (cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        applyLineStyle ();
        setSourceColor (getFrameColor ());
        cairo_stroke (cr);
    }
    cairo_new_path (cr);
}

double CairoDrawContext::pixelOffset () const
{
    // Half the rounded device line width, the offset from a pixel's edge to the line's centre:
    // width 1 gives 0.5, covering exactly one pixel column; width 2 gives 1, covering two.
    // Antialiased or non-integral drawing uses no offset.
    if (getDrawMode ().antiAliasing () || !getDrawMode ().integralMode ())
        return 0.;
    // The line fills the whole device pixels that start at the snapped coordinate.
    const double width = std::max (1., std::round (getLineWidth () * transformScale (getCurrentTransform ())));
    return width / 2.;
}

void CairoDrawContext::drawLine (const LinePair& line)
{
    // While recording, only the two end points are hashed beyond the state that recorded adds.
    if (recorded (Call::line, [line] (CairoDrawContext& c, const Recording&) { c.drawLine (line); }, line.first, line.second))
        return;
    if (!begin ())
        return;
    if (!getDrawMode ().antiAliasing () && getDrawMode ().integralMode ())
    {
        // Aliased lines sit on whole device pixels: snap in device space.
        const CGraphicsTransform& t = getCurrentTransform ();
        // End points go to device space and are floored, then drawn under an identity matrix, so
        // the line width has to be converted to device pixels by hand as well.
        CPoint a = t.transformed (line.first), b = t.transformed (line.second);
        const double offset = pixelOffset ();
        cairo_identity_matrix (cr);
        cairo_move_to (cr, std::floor (a.x) + offset, std::floor (a.y) + offset);
        cairo_line_to (cr, std::floor (b.x) + offset, std::floor (b.y) + offset);
        const double width = getLineWidth () * transformScale (t);
        applyLineStyle ();
        // applyLineStyle set the width in user units; it is replaced by the rounded device width,
        // at least 1.
        cairo_set_line_width (cr, std::max (1., std::round (width)));
        setSourceColor (getFrameColor ());
        cairo_stroke (cr);
    }
    else
    {
        cairo_move_to (cr, line.first.x, line.first.y);
        cairo_line_to (cr, line.second.x, line.second.y);
        strokeOrFill (kDrawStroked);
    }
    end ();
}

void CairoDrawContext::drawLines (const LineList& lines)
{
    // Each line is drawn, or recorded, as its own call.
    for (const auto& line : lines)
        drawLine (line);
}

void CairoDrawContext::drawPolygon (const PointList& points, const CDrawStyle drawStyle)
{
    if (recorded (Call::polygon, [points, drawStyle] (CairoDrawContext& c, const Recording&) { c.drawPolygon (points, drawStyle); },
                  drawStyle))
    {
        // The point list is hashed after recorded returns, as raw bytes.
        recording->fingerprint.add (points.data (), points.size () * sizeof (CPoint));
        return;
    }
    if (points.empty () || !begin ())
        return;
    cairo_move_to (cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size (); ++i)
        cairo_line_to (cr, points[i].x, points[i].y);
    // A stroked polygon stays open as a polyline; filled ones are closed.
    if (drawStyle != kDrawStroked)
        cairo_close_path (cr);
    strokeOrFill (drawStyle);
    end ();
}

void CairoDrawContext::drawRect (const CRect& rect, const CDrawStyle drawStyle)
{
    if (recorded (Call::rect, [rect, drawStyle] (CairoDrawContext& c, const Recording&) { c.drawRect (rect, drawStyle); }, rect,
                  drawStyle))
        return;
    if (!begin ())
        return;
    // Normalizing puts left before right and top before bottom so width and height are not
    // negative.
    CRect r (rect);
    r.normalize ();
    const CGraphicsTransform& t = getCurrentTransform ();
    const bool snap = !getDrawMode ().antiAliasing () && getDrawMode ().integralMode ();
    if (snap)
    {
        // Work in device pixels with whole-pixel edges.
        r = t.transformed (r);
        // Edges are rounded to whole device pixels: left 10.4 and right 20.6 become 10 and 21.
        r (std::round (r.left), std::round (r.top), std::round (r.right), std::round (r.bottom));
        cairo_identity_matrix (cr);
    }
    // A positive stroke width is at least one device pixel when snapping.
    const double lineWidth = snap ? std::max (1., std::round (getLineWidth () * transformScale (t))) : getLineWidth ();
    if (drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked)
    {
        cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
        setSourceColor (getFillColor ());
        cairo_fill (cr);
    }
    if ((drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked) && lineWidth > 0.)
    {
        CRect s (r);
        // The stroke is inset by half its width so it lies wholly inside the rect: a 1-pixel frame
        // covers just the outermost ring of pixels.
        s.inset (lineWidth / 2., lineWidth / 2.);
        cairo_rectangle (cr, s.left, s.top, s.getWidth (), s.getHeight ());
        applyLineStyle ();
        cairo_set_line_width (cr, lineWidth);
        setSourceColor (getFrameColor ());
        cairo_stroke (cr);
    }
    cairo_new_path (cr);
    end ();
}

void CairoDrawContext::drawArc (const CRect& rect, const float startAngle, const float endAngle,
                                const CDrawStyle drawStyle)
{
    if (recorded (
            Call::arc,
            [rect, startAngle, endAngle, drawStyle] (CairoDrawContext& c, const Recording&) {
                c.drawArc (rect, startAngle, endAngle, drawStyle);
            },
            rect, startAngle, endAngle, drawStyle))
        return;
    if (!begin ())
        return;
    // Arcs are always drawn clockwise from startAngle to endAngle; begin cleared the path, so a
    // fill is closed by the chord between the arc's ends.
    addArcSubpath (cr, rect, startAngle, endAngle, true);
    strokeOrFill (drawStyle);
    end ();
}

void CairoDrawContext::drawEllipse (const CRect& rect, const CDrawStyle drawStyle)
{
    if (recorded (Call::ellipse, [rect, drawStyle] (CairoDrawContext& c, const Recording&) { c.drawEllipse (rect, drawStyle); }, rect,
                  drawStyle))
        return;
    if (!begin ())
        return;
    addEllipseSubpath (cr, rect);
    strokeOrFill (drawStyle);
    end ();
}

void CairoDrawContext::drawPoint (const CPoint& point, const CColor& color)
{
    if (recorded (Call::point, [point, color] (CairoDrawContext& c, const Recording&) { c.drawPoint (point, color); }, point, color))
        return;
    if (!begin ())
        return;
    // A point fills the single device pixel containing the transformed position.
    CPoint p = getCurrentTransform ().transformed (point);
    cairo_identity_matrix (cr);
    cairo_rectangle (cr, std::floor (p.x), std::floor (p.y), 1., 1.);
    setSourceColor (color);
    cairo_fill (cr);
    end ();
}

void CairoDrawContext::drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    // The same bitmap object may hold other pixels by the next redraw.
    if (recorded (
            Call::bitmap,
            [kept = SharedPointer<CBitmap> (bitmap), dest, offset, alpha] (CairoDrawContext& c, const Recording&) {
                c.drawBitmap (kept, dest, offset, alpha);
            },
            dest, offset, alpha))
    {
        // No bitmap pixels enter the fingerprint; the fingerprint is marked unrepeatable instead.
        recording->fingerprint.markUnrepeatable ();
        return;
    }
    if (!bitmap)
        return;
    // Only bitmaps whose platform bitmap is a CairoBitmap are drawn; any other is skipped without
    // drawing.
    auto* cairoBitmap = dynamic_cast<CairoBitmap*> (bitmap->getPlatformBitmap ());
    if (!cairoBitmap || !begin ())
        return;
    cairo_rectangle (cr, dest.left, dest.top, dest.getWidth (), dest.getHeight ());
    cairo_clip (cr);
    // The surface origin is set to dest's corner minus offset, so offset picks the part shown
    // inside the clipped dest: offset (10, 0) shows the bitmap from its column 10.
    cairo_set_source_surface (cr, cairoBitmap->getSurface (), dest.left - offset.x, dest.top - offset.y);
    cairo_paint_with_alpha (cr, static_cast<double> (alpha) * getGlobalAlpha ());
    end ();
}

void CairoDrawContext::clearRect (const CRect& rect)
{
    if (recorded (Call::clear, [rect] (CairoDrawContext& c, const Recording&) { c.clearRect (rect); }, rect))
        return;
    if (!begin ())
        return;
    // The CLEAR operator makes the rect transparent; end's restore returns the operator to its
    // previous value.
    cairo_set_operator (cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
    cairo_fill (cr);
    end ();
}

void CairoDrawContext::drawString (const UTF8String& string, const CRect& rect, const CHoriTxtAlign hAlign,
                                   bool antialias)
{
    if (recorded (
            Call::stringInRect,
            [string, rect, hAlign, antialias] (CairoDrawContext& c, const Recording&) { c.drawString (string, rect, hAlign, antialias); },
            rect, hAlign, antialias))
    {
        // The text is hashed after recorded returns, as raw bytes.
        recording->fingerprint.add (string.data (), string.length ());
        return;
    }
    if (string.empty () || !begin ())
        return;
    applyFont ();
    cairo_font_options_t* options = cairo_font_options_create ();
    cairo_font_options_set_antialias (options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // The options are copied into the context, so they can be destroyed right away.
    cairo_set_font_options (cr, options);
    cairo_font_options_destroy (options);
    cairo_text_extents_t text;
    cairo_text_extents (cr, string, &text);
    cairo_font_extents_t font;
    cairo_font_extents (cr, &font);
    // Horizontal alignment uses the advance width: centring text 60 units wide in a rect 100 wide
    // starts it at left + 20.
    double x = rect.left;
    if (hAlign == kCenterText)
        x = rect.left + (rect.getWidth () - text.x_advance) / 2.;
    else if (hAlign == kRightText)
        x = rect.right - text.x_advance;
    // Centres the font's ascent-plus-descent box vertically: top 0, height 20, ascent 12 and
    // descent 4 give a baseline at (20 + 12 - 4) / 2 = 14.
    const double baseline = rect.top + (rect.getHeight () + font.ascent - font.descent) / 2.;
    cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
    // Text is clipped to the rect, so overflowing text is cut off rather than drawn outside.
    cairo_clip (cr);
    setSourceColor (getFontColor ());
    cairo_move_to (cr, x, baseline);
    cairo_show_text (cr, string);
    end ();
}

void CairoDrawContext::drawString (const UTF8String& string, const CPoint& point, bool antialias)
{
    if (recorded (
            Call::stringAtPoint,
            [string, point, antialias] (CairoDrawContext& c, const Recording&) { c.drawString (string, point, antialias); }, point,
            antialias))
    {
        recording->fingerprint.add (string.data (), string.length ());
        return;
    }
    if (string.empty () || !begin ())
        return;
    applyFont ();
    cairo_font_options_t* options = cairo_font_options_create ();
    cairo_font_options_set_antialias (options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options (cr, options);
    cairo_font_options_destroy (options);
    setSourceColor (getFontColor ());
    // The point is the baseline origin of the text; there is no alignment or clipping.
    cairo_move_to (cr, point.x, point.y);
    cairo_show_text (cr, string);
    end ();
}

// Measures without begin, so it works even when the clip is empty; it installs the current
// transform and font, then save and restore undo both. Returns the advance width in user units, or
// 0 for an empty string or no cairo context.
CCoord CairoDrawContext::getStringWidth (const UTF8String& string)
{
    if (!cr || string.empty ())
        return 0.;
    cairo_save (cr);
    const CGraphicsTransform& t = getCurrentTransform ();
    cairo_matrix_t m;
    cairo_matrix_init (&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_set_matrix (cr, &m);
    applyFont ();
    cairo_text_extents_t text;
    cairo_text_extents (cr, string, &text);
    cairo_restore (cr);
    return text.x_advance;
}

CGraphicsPath* CairoDrawContext::createGraphicsPath ()
{
    // No path can be made without a cairo context.
    if (!cr)
        return nullptr;
    return CDrawContext::createGraphicsPath ();
}

// Straight runs made of begin and line elements go through LineThinner; it is flushed before every
// other element so the elements stay in order, and after each one it follows cairo's new current
// point. The last run is flushed at the end.
void CairoDrawContext::addPathElements (const PathElements& elements, const PathExtras& extras)
{
    using E = CGraphicsPath::Element;
    LineThinner lines (cr);
    for (const auto& e : elements)
    {
        const bool line = e.type == E::kLine || e.type == E::kBeginSubpath;
        if (!line)
            lines.flush ();
        switch (e.type)
        {
            case E::kBeginSubpath:
                lines.flush ();
                cairo_new_sub_path (cr);
                lines.moveTo (e.points[0].x, e.points[0].y);
                break;
            case E::kLine: lines.lineTo (e.points[0].x, e.points[0].y); break;
            case E::kBezierCurve:
            {
                // Curves, arcs and shapes take their extra data from extras at index e.extra.
                const auto& x = extras[e.extra];
                cairo_curve_to (cr, x.control1.x, x.control1.y, x.control2.x, x.control2.y, e.points[0].x,
                                e.points[0].y);
                break;
            }
            case E::kArc:
            {
                const auto& x = extras[e.extra];
                addArcSubpath (cr, x.rect, x.startAngle, x.endAngle, x.clockwise);
                break;
            }
            case E::kEllipse: addEllipseSubpath (cr, extras[e.extra].rect); break;
            case E::kRect:
            {
                const CRect& r = extras[e.extra].rect;
                cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
                break;
            }
            case E::kRoundRect: addRoundRectSubpath (cr, extras[e.extra].rect, extras[e.extra].radius); break;
            case E::kCloseSubpath: cairo_close_path (cr); break;
        }
        if (!line)
            lines.followCurrentPoint ();
    }
    lines.flush ();
}

// Returns false, drawing nothing and leaving cr unchanged, unless the path is one kBeginSubpath
// followed only by lines and an optional final close, at least three elements long, and
// MonotoneFill accepts the contour; then it fills it with the fill colour over the clip extents in
// device pixels.
bool CairoDrawContext::fillMonotone (const PathElements& elements)
{
    // One sub-path of straight lines only, in device pixels.
    using E = CGraphicsPath::Element;
    if (elements.size () < 3 || elements.front ().type != E::kBeginSubpath)
        return false;
    std::vector<MonotoneFill::Point> points;
    points.reserve (elements.size ());
    for (size_t i = 0; i < elements.size (); ++i)
    {
        const E& e = elements[i];
        // A close as the last element adds no point; a close anywhere else makes the path
        // unsuitable.
        if (e.type == E::kCloseSubpath && i + 1 == elements.size ())
            break;
        if (e.type != E::kLine && i > 0)
            return false;
        MonotoneFill::Point p {e.points[0].x, e.points[0].y};
        // Points are converted with the full cairo matrix, including any path transform composed
        // by paintPath.
        cairo_user_to_device (cr, &p.x, &p.y);
        points.push_back (p);
    }
    MonotoneFill fill;
    if (!fill.setContour (points))
        return false;
    // The matrix changes only after the contour is accepted; identity makes the clip extents come
    // back in device pixels like the points, and paintPath restores the matrix.
    cairo_identity_matrix (cr);
    double x1 = 0., y1 = 0., x2 = 0., y2 = 0.;
    cairo_clip_extents (cr, &x1, &y1, &x2, &y2);
    setSourceColor (getFillColor ());
    fill.paint (cr, static_cast<int> (std::floor (x1)), static_cast<int> (std::floor (y1)),
                static_cast<int> (std::ceil (x2)), static_cast<int> (std::ceil (y2)));
    return true;
}

bool CairoDrawContext::strokePolyline ()
{
    // Only undashed strokes with butt or square caps and miter or bevel joins are handled;
    // anything else returns false and the caller uses cairo_stroke.
    const CLineStyle& style = getLineStyle ();
    if (!style.getDashLengths ().empty () || style.getLineCap () == CLineStyle::kLineCapRound ||
        style.getLineJoin () == CLineStyle::kLineJoinRound)
        return false;
    // Cairo's pen is round in the context's units: the transform must keep it round.
    cairo_matrix_t m;
    cairo_get_matrix (cr, &m);
    // Only rotation with uniform scale is accepted: both matrix columns must have equal length and
    // be orthogonal, within 1e-9 relative. With a 2x scale, a line width of 1.5 becomes a pen 3
    // device pixels wide.
    const double scale = std::hypot (m.xx, m.yx);
    if (!(scale > 0.) || std::fabs (std::hypot (m.xy, m.yy) - scale) > 1e-9 * scale ||
        std::fabs (m.xx * m.xy + m.yx * m.yy) > 1e-9 * scale * scale)
        return false;
    PolylineStroke::Pen pen;
    pen.width = cairo_get_line_width (cr) * scale;
    pen.join = style.getLineJoin () == CLineStyle::kLineJoinBevel ? PolylineStroke::Join::bevel
                                                                   : PolylineStroke::Join::miter;
    pen.miterLimit = cairo_get_miter_limit (cr);
    pen.cap = style.getLineCap () == CLineStyle::kLineCapSquare ? PolylineStroke::Cap::square
                                                                 : PolylineStroke::Cap::butt;

    // The path as cairo holds it, in device pixels (already on its 1/256 pixel grid): one move,
    // lines, and at most a close (which cairo follows with a move back to the start).
    cairo_identity_matrix (cr);
    cairo_path_t* path = cairo_copy_path (cr);
    std::vector<PolylineStroke::Point> points;
    bool lines = path && path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0;
    bool closed = false;
    // Walks the path data by each header's length: the first entry must be a move and later ones
    // lines; a close not at the start ends the polyline, and may be followed only by one move that
    // is the very last entry. A curve, an extra move or a leading close makes lines false.
    for (int i = 0; lines && i < path->num_data; i += path->data[i].header.length)
    {
        const cairo_path_data_t& d = path->data[i];
        const bool start = i == 0;
        if (closed)
            lines = d.header.type == CAIRO_PATH_MOVE_TO && i + d.header.length == path->num_data;
        else if (d.header.type == CAIRO_PATH_CLOSE_PATH)
            closed = !start;
        else if ((d.header.type == CAIRO_PATH_MOVE_TO) == start && d.header.type != CAIRO_PATH_CURVE_TO)
            points.push_back ({path->data[i + 1].point.x, path->data[i + 1].point.y});
        else
            lines = false;
    }
    if (path)
        cairo_path_destroy (path);
    PolylineStroke stroke;
    bool painted = false;
    // Nothing is painted when the path was not a plain polyline or PolylineStroke rejects the
    // points with this pen.
    if (lines && stroke.setPath (points, closed, pen))
    {
        double x1 = 0., y1 = 0., x2 = 0., y2 = 0.;
        cairo_clip_extents (cr, &x1, &y1, &x2, &y2);
        painted = stroke.paint (cr, static_cast<int> (std::floor (x1)), static_cast<int> (std::floor (y1)),
                                static_cast<int> (std::ceil (x2)), static_cast<int> (std::ceil (y2)));
    }
    // The caller's matrix is restored in every case; on a false return cairo still holds the path,
    // so the caller can stroke it normally.
    cairo_set_matrix (cr, &m);
    return painted;
}

void CairoDrawContext::drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode, CGraphicsTransform* transformation)
{
    if (!path)
        return;
    // Without a recording the path is painted now from its current elements.
    if (!recording)
    {
        paintPath (path->getElements (), path->getExtras (), mode, transformation);
        return;
    }
    Recording& r = *recording;
    // Path copies live in reusable slots: a slot is added only when every existing one is in use,
    // and the closure captures the slot index rather than the data, reading it from the recording
    // it is replayed from.
    if (r.pathsUsed == r.paths.size ())
        r.paths.emplace_back ();
    const size_t copy = r.pathsUsed++;
    r.paths[copy].elements = path->getElements ();
    r.paths[copy].extras = path->getExtras ();
    // The extra transform is copied into the closure, so replay does not read the caller's object.
    std::optional<CGraphicsTransform> extra;
    if (transformation)
        extra = *transformation;
    recorded (
        Call::path,
        [copy, mode, extra] (CairoDrawContext& c, const Recording& painted) {
            c.paintPath (painted.paths[copy].elements, painted.paths[copy].extras, mode, extra ? &*extra : nullptr);
        },
        mode);
    // The path data is hashed after recorded returns, through the same fingerprint.
    DrawFingerprint& f = r.fingerprint;
    if (transformation)
        for (double v : {transformation->m11, transformation->m12, transformation->m21, transformation->m22,
                         transformation->dx, transformation->dy})
            f.addValue (v);
    // Elements are a type, an index and a point: no padding.
    const auto& elements = path->getElements ();
    f.add (elements.data (), elements.size () * sizeof (elements[0]));
    for (const auto& x : path->getExtras ())
    {
        // Every extras field is hashed, whether or not its element type uses it.
        for (double v : {x.control1.x, x.control1.y, x.control2.x, x.control2.y, x.rect.left, x.rect.top, x.rect.right,
                         x.rect.bottom, x.startAngle, x.endAngle, x.radius})
            f.addValue (v);
        f.addValue (x.clockwise);
    }
}

void CairoDrawContext::paintPath (const PathElements& elements, const PathExtras& extras, PathDrawMode mode,
                                  const CGraphicsTransform* transformation)
{
    if (!begin ())
        return;
    cairo_matrix_t saved;
    cairo_get_matrix (cr, &saved);
    // The path's own transform is composed on top of the context transform, only while the path is
    // built.
    if (transformation)
    {
        cairo_matrix_t m;
        cairo_matrix_init (&m, transformation->m11, transformation->m21, transformation->m12, transformation->m22,
                           transformation->dx, transformation->dy);
        cairo_transform (cr, &m);
    }
    // The exact fill is tried only for antialiased fills with exactFills set; when it succeeds the
    // path is not built at all.
    if (exactFills && mode != kPathStroked && getDrawMode ().antiAliasing () && fillMonotone (elements))
    {
        cairo_set_matrix (cr, &saved);
        end ();
        return;
    }
    addPathElements (elements, extras);
    cairo_set_matrix (cr, &saved); // line widths in the context's units, not the path's
    if (mode == kPathStroked)
    {
        if (getLineWidth () > 0.)
        {
            applyLineStyle ();
            setSourceColor (getFrameColor ());
            // With exactStrokes set and antialiasing on, PolylineStroke paints the stroke;
            // cairo_stroke runs when either is off or strokePolyline returns false.
            if (!(exactStrokes && getDrawMode ().antiAliasing () && strokePolyline ()))
                cairo_stroke (cr);
        }
    }
    else
    {
        // kPathFilledEvenOdd selects the even-odd rule; any other fill mode uses nonzero winding.
        cairo_set_fill_rule (cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setSourceColor (getFillColor ());
        cairo_fill (cr);
    }
    cairo_new_path (cr);
    end ();
}

} // namespace VSTGUI
