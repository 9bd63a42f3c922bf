#pragma once
// CDrawContext: the drawing surface a view paints on. This class keeps the drawing state (colours,
// line width and style, draw mode, font, clip, transform stack); a backend (cairo) derives from it
// and does the painting. All coordinates are view coordinates mapped through the current transform.

#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cfont.h"
#include "vstgui/lib/cgraphicstransform.h"
#include "vstgui/lib/clinestyle.h"
#include "vstgui/lib/crect.h"
#include "vstgui/lib/cstring.h"
#include "vstgui/lib/vstguifwd.h"
#include <utility>
#include <vector>

namespace VSTGUI {

enum CDrawStyle : uint32_t
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked
};

enum CDrawModeFlags : uint32_t
{
    kAliasing = 0,
    kAntiAliasing = 1,
    kNonIntegralMode = 0xF000000
};

/// Anti-aliasing on or off, and whether coordinates snap to whole pixels.
class CDrawMode
{
public:
    constexpr CDrawMode (uint32_t mode = kAliasing) : mode (mode) {}
    constexpr uint32_t modeIgnoringIntegralMode () const { return mode & ~kNonIntegralMode; }
    constexpr bool integralMode () const { return !(mode & kNonIntegralMode); }
    constexpr bool antiAliasing () const { return modeIgnoringIntegralMode () == kAntiAliasing; }
    constexpr uint32_t operator() () const { return mode; }
    constexpr bool operator== (const CDrawMode& o) const { return mode == o.mode; }
    constexpr bool operator!= (const CDrawMode& o) const { return mode != o.mode; }

private:
    uint32_t mode;
};

enum CHoriTxtAlign : uint32_t
{
    kLeftText = 0,
    kCenterText,
    kRightText
};

class CDrawContext : public CBaseObject
{
public:
    using LinePair = std::pair<CPoint, CPoint>;
    using LineList = std::vector<LinePair>;
    using PointList = std::vector<CPoint>;

    enum PathDrawMode
    {
        kPathFilled,
        kPathFilledEvenOdd,
        kPathStroked
    };

    /// RAII helper: pushes a transform for the lifetime of the object.
    class Transform
    {
    public:
        Transform (CDrawContext& context, const CGraphicsTransform& transform) : context (context)
        {
            context.pushTransform (transform);
        }
        ~Transform () noexcept { context.popTransform (); }
        Transform (const Transform&) = delete;
        Transform& operator= (const Transform&) = delete;

    private:
        CDrawContext& context;
    };

    /// surfaceRect: the device surface in device pixels (normally at the origin).
    explicit CDrawContext (const CRect& surfaceRect);
    ~CDrawContext () noexcept override;

    // Drawing [UI thread]
    void drawLine (const CPoint& start, const CPoint& end) { drawLine (LinePair (start, end)); }
    virtual void drawLine (const LinePair& line) = 0;
    virtual void drawLines (const LineList& lines);
    virtual void drawPolygon (const PointList& polygonPointList, const CDrawStyle drawStyle = kDrawStroked) = 0;
    /// Filled: the whole rectangle. Stroked: the line runs inside the rectangle's edges.
    virtual void drawRect (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) = 0;
    /// Arc inside rect between two angles in degrees (0 = +x axis, growing clockwise on screen).
    virtual void drawArc (const CRect& rect, const float startAngle, const float endAngle,
                          const CDrawStyle drawStyle = kDrawStroked) = 0;
    virtual void drawEllipse (const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) = 0;
    virtual void drawPoint (const CPoint& point, const CColor& color) = 0;
    /// Draws the bitmap into dest; offset selects the bitmap pixel drawn at dest's top-left.
    virtual void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (0, 0),
                             float alpha = 1.f) = 0;
    /// Fills rect with transparency (clears to nothing).
    virtual void clearRect (const CRect& rect) = 0;

    // Text [UI thread]
    /// Text in the current font and font colour, vertically centred in rect, aligned horizontally.
    virtual void drawString (const UTF8String& string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                             bool antialias = true) = 0;
    /// Text with its baseline starting at point.
    virtual void drawString (const UTF8String& string, const CPoint& point, bool antialias = true) = 0;
    /// Width of the text in the current font, in view coordinates.
    virtual CCoord getStringWidth (const UTF8String& string) = 0;

    // Paths [UI thread]
    /// A new empty path (the caller forgets it), or nullptr when the context has no device.
    virtual CGraphicsPath* createGraphicsPath ();
    virtual void drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                                   CGraphicsTransform* transformation = nullptr) = 0;

    // State [UI thread]
    virtual void setLineStyle (const CLineStyle& style) { currentState.lineStyle = style; }
    const CLineStyle& getLineStyle () const { return currentState.lineStyle; }
    virtual void setLineWidth (CCoord width) { currentState.lineWidth = width; }
    CCoord getLineWidth () const { return currentState.lineWidth; }
    virtual void setDrawMode (CDrawMode mode) { currentState.drawMode = mode; }
    CDrawMode getDrawMode () const { return currentState.drawMode; }
    virtual void setFillColor (const CColor& color) { currentState.fillColor = color; }
    const CColor& getFillColor () const { return currentState.fillColor; }
    virtual void setFrameColor (const CColor& color) { currentState.frameColor = color; }
    const CColor& getFrameColor () const { return currentState.frameColor; }
    virtual void setFontColor (const CColor& color) { currentState.fontColor = color; }
    const CColor& getFontColor () const { return currentState.fontColor; }
    /// Sets the font; a size above 0 or a style other than -1 overrides the font's own.
    virtual void setFont (const CFontRef font, const CCoord& size = 0, const int32_t& style = -1);
    CFontRef getFont () const { return currentState.font; }
    virtual void setGlobalAlpha (float alpha) { currentState.globalAlpha = alpha; }
    float getGlobalAlpha () const { return currentState.globalAlpha; }

    /// Clip in the current coordinates; drawing outside it is dropped. Intersects nothing: it
    /// replaces the clip (callers bound it themselves).
    void setClipRect (const CRect& clip);
    /// The clip in the current coordinates.
    CRect& getClipRect (CRect& clip) const;
    void resetClipRect ();
    /// The clip in device pixels.
    const CRect& getDeviceClipRect () const { return currentState.clipRect; }

    /// Saves and restores every setting above, the clip included (not the transform stack).
    virtual void saveGlobalState ();
    virtual void restoreGlobalState ();

    // Transform stack [UI thread]
    /// Applies transformation to everything drawn until the matching popTransform.
    void pushTransform (const CGraphicsTransform& transformation);
    void popTransform ();
    /// View coordinates to device pixels.
    const CGraphicsTransform& getCurrentTransform () const;

    const CRect& getSurfaceRect () const { return surfaceRect; }
    /// Device pixels per view unit of the whole surface (the backing scale, not the zoom).
    virtual double getScaleFactor () const { return 1.; }

protected:
    struct State
    {
        SharedPointer<CFontDesc> font;
        CColor frameColor {kBlackCColor};
        CColor fillColor {kWhiteCColor};
        CColor fontColor {kBlackCColor};
        CCoord lineWidth {1.};
        CLineStyle lineStyle {};
        CDrawMode drawMode {kAliasing};
        CRect clipRect {};
        float globalAlpha {1.f};
    };
    const State& getState () const { return currentState; }
    /// Every setting at once, the clip included (a backend painting calls it recorded earlier).
    void setState (const State& state) { currentState = state; }

private:
    CRect surfaceRect;
    State currentState;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transformStack;
};

} // namespace VSTGUI
