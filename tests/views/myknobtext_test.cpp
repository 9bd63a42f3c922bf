// MyKnobText as a control: its settings, the typed-text mapping, the knob geometry and its bounds.

#include "views/myknobtext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace VSTGUI;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each test gets a fresh 100 × 20 control with no listener, tag −1, owned by the shared pointer
// and not attached to any frame, so every check starts from the constructor's settings.
struct KnobTextFixture : ::testing::Test
{
    SharedPointer<MyKnobText> knob = makeOwned<MyKnobText> (CRect (0, 0, 100, 20), nullptr, -1, nullptr, nullptr);
};

TEST_F (KnobTextFixture, NewControlDefaults)
{
    // In screen coordinates, where y grows downward, the arc starts at 135° (lower left) and spans
    // 270°, leaving a 90° gap centred on straight down.
    EXPECT_FLOAT_EQ (knob->getStartAngle (), static_cast<float> (3. * kPi / 4.));
    EXPECT_FLOAT_EQ (knob->getRangeAngle (), static_cast<float> (3. * kPi / 2.));
    // 1.5 is the fine-drag factor: with Shift a full-range linear drag takes 200 × 1.5 = 300
    // pixels instead of 200.
    EXPECT_EQ (knob->getZoomFactor (), 1.5f);
    EXPECT_EQ (knob->getMinPlain (), 20.f);
    EXPECT_EQ (knob->getMaxPlain (), 22000.f);
    EXPECT_EQ (knob->logScale, 0);
    EXPECT_EQ (knob->getStyle (), 0);
    // The qualified call reads CView's own dirty flag, bypassing any override; a new control
    // starts out dirty.
    EXPECT_TRUE (knob->CView::isDirty ());
    EXPECT_EQ (knob->getMin (), 0.f);
    EXPECT_EQ (knob->getMax (), 1.f);
}

TEST_F (KnobTextFixture, DirtyMarkingOfTheSetters)
{
    // Each case starts from a clean control, applies one setter and records whether the view's
    // dirty flag is then set: the log flag marks it only when its value changes, the angle setters
    // mark it even for an unchanged value, and here the zoom factor, plain range and inset leave
    // it clean.
    const struct
    {
        const char* what;
        void (*change) (MyKnobText&);
        bool marksDirty;
    } cases[] = {
        {"log flag unchanged", [] (MyKnobText& k) { k.setLogScale (0); }, false},
        {"log flag changed", [] (MyKnobText& k) { k.setLogScale (1); }, true},
        {"same start angle", [] (MyKnobText& k) { k.setStartAngle (k.getStartAngle ()); }, true},
        {"same range angle", [] (MyKnobText& k) { k.setRangeAngle (k.getRangeAngle ()); }, true},
        {"zoom factor", [] (MyKnobText& k) { k.setZoomFactor (3.f); }, false},
        {"plain range", [] (MyKnobText& k) { k.setMinPlain (1.f), k.setMaxPlain (2.f); }, false},
        {"inset", [] (MyKnobText& k) { k.setInsetValue (4.); }, false},
        {"view size", [] (MyKnobText& k) { k.setViewSize (CRect (0, 0, 50, 50), false); }, true},
    };
    for (const auto& c : cases)
    {
        knob->setDirty (false);
        ASSERT_FALSE (knob->CView::isDirty ());
        c.change (*knob);
        EXPECT_EQ (knob->CView::isDirty (), c.marksDirty) << c.what;
    }
}

TEST_F (KnobTextFixture, TypedPlainValuesMapIntoTheValue)
{
    // Expected mappings of 1000 into 20…22000: linear (1000 − 20) / (22000 − 20) ≈ 0.0446,
    // logarithmic ln(1000/20) / ln(22000/20) = ln 50 / ln 1100 ≈ 0.5586.
    const float linear1000 = (1000.f - 20.f) / (22000.f - 20.f);
    const float log1000 = std::log (50.f) / std::log (1100.f);
    const struct
    {
        const char* text;
        int32_t logScale;
        float expected;
    } cases[] = {
        {"1000", 0, linear1000},
        {"1000", 1, log1000},
        {"1000 Hz", 1, log1000},
        {" 1000", 0, linear1000},
        {"1e3", 1, log1000},
        {"20", 0, 0.f},
        {"20", 1, 0.f},
        {"22000", 0, 1.f},
        {"22000", 1, 1.f},
        {"50000", 0, 1.f}, // beyond the range: the upper bound
        {"50000", 1, 1.f},
        {"5", 0, 0.f}, // below: the lower bound
        {"abc", 0, 0.f}, // no number reads as 0
        {"abc", 1, 0.f}, // ln 0 is minus infinity
        {"-5", 1, 0.f},  // no logarithm of a negative value: the lower bound
        {"", 0, 0.f},
    };
    for (const auto& c : cases)
    {
        knob->setLogScale (c.logScale);
        // Reset to 0.5 before each text, so a result of 0 or 1 comes from this text and not from
        // the previous case.
        knob->setValue (0.5f);
        knob->setText (c.text);
        // Taken together, the cases show that the leading number is read even with a unit, a
        // leading space or an exponent. The result is clamped to 0…1. Text without a number reads
        // as 0, which lands on the lower bound on both scales.
        EXPECT_FLOAT_EQ (knob->getValue (), c.expected) << '"' << c.text << "\" log " << c.logScale;
        EXPECT_EQ (knob->getText (), UTF8String (c.text)) << "the typed text is kept";
    }
}

TEST_F (KnobTextFixture, TypedValuesUseTheControlsOwnRange)
{
    // A gain field: -12..+12 dB, linear.
    knob->setMinPlain (-12.f);
    knob->setMaxPlain (12.f);
    knob->setText ("6 dB");
    // (6 − (−12)) / (12 − (−12)) = 18 / 24 = 0.75; the unit after the number is ignored.
    EXPECT_FLOAT_EQ (knob->getValue (), 0.75f);
    // The same plain range collapsed: no number, the lower bound.
    knob->setMaxPlain (-12.f);
    knob->setText ("-12");
    EXPECT_EQ (knob->getValue (), 0.f);
}

TEST_F (KnobTextFixture, SetValueKeepsTheValueItWasGiven)
{
    // Unbound (no value-to-text function): the printed value is shown, not read back as a typed
    // plain value, which would turn 0.5 into 0.5 Hz and the value into the minimum.
    knob->setValue (0.5f);
    EXPECT_EQ (knob->getValue (), 0.5f);
    EXPECT_EQ (knob->getText (), UTF8String ("0.50"));
    knob->setLogScale (1);
    knob->setValue (0.25f);
    EXPECT_EQ (knob->getValue (), 0.25f);

    // Bound: the binding's text is shown, the value stays.
    knob->setValueToStringFunction2 ([] (float v, std::string& text, CParamDisplay*) {
        // 20 · 1100^v undoes the log mapping; at v = 0.5 it is 20 · √1100 ≈ 663.3, truncated by
        // the int cast to "663 Hz".
        text = std::to_string (static_cast<int> (20.f * std::pow (1100.f, v))) + " Hz";
        return true;
    });
    knob->setValue (0.5f);
    EXPECT_EQ (knob->getValue (), 0.5f);
    EXPECT_EQ (knob->getText (), UTF8String ("663 Hz"));

    // Typed text is still mapped.
    knob->setText ("1000");
    // The log scale is still on from above, so "1000" maps to ln 50 / ln 1100 whatever the binding
    // prints.
    EXPECT_FLOAT_EQ (knob->getValue (), std::log (50.f) / std::log (1100.f));
}

TEST_F (KnobTextFixture, ValueFromPointAroundTheKnob)
{
    // A square control, so the ellipse is a circle of radius 20 around (20, 20).
    knob->setViewSize (CRect (0, 0, 40, 40));
    knob->setInsetValue (0.);
    // Points on a radius-15 circle around the centre, at a screen angle given in degrees with y
    // downward.
    const auto at = [] (double degrees) {
        const double r = degrees * kPi / 180.;
        return CPoint (20. + 15. * std::cos (r), 20. + 15. * std::sin (r));
    };
    // Expected values follow value = (t − 3π/2) / (3π/2) + 0.5 for screen angle t read along the
    // 135°…405° arc: straight above (t = 3π/2) gives 0.5, straight left (t = π) gives 1/6,
    // straight right (t = 2π) gives 5/6. In the gap the result sticks to the nearer end, split at
    // straight down. The centre itself gives the straight-right value.
    const struct
    {
        const char* where;
        CPoint point;
        float expected;
    } cases[] = {
        {"straight above", CPoint (20, 5), 0.5f},
        {"straight left", CPoint (2, 20), 1.f / 6.f},
        {"straight right", CPoint (38, 20), 5.f / 6.f},
        {"the minimum's angle", at (135.), 0.f},
        {"the maximum's angle", at (45.), 1.f},
        {"gap, right of straight down", at (80.), 1.f},
        {"gap, left of straight down", at (100.), 0.f},
        {"the centre itself", CPoint (20, 20), 5.f / 6.f},
    };
    for (const auto& c : cases)
    {
        CPoint p = c.point;
        EXPECT_NEAR (knob->valueFromPoint (p), c.expected, 1e-6) << c.where;
    }

    // A larger value range scales the result.
    knob->setMax (3.f);
    CPoint left (2, 20);
    EXPECT_NEAR (knob->valueFromPoint (left), 0.5f, 1e-6);
}

TEST_F (KnobTextFixture, ValueFromPointHonoursTheInset)
{
    knob->setViewSize (CRect (0, 0, 100, 20));
    // The radii are the half extents less the inset.
    knob->setInsetValue (5.);
    // rx 45, ry 5: a point at (50 + 45 cos t, 10 + 5 sin t) has the angle t.
    const double t = 200. * kPi / 180.;
    CPoint p (50. + 45. * std::cos (t), 10. + 5. * std::sin (t));
    // t = 200° ≈ 3.491 rad gives (3.491 − 4.712) / 4.712 + 0.5 ≈ 0.241.
    const double expected = (t - 3. * kPi / 2.) / (3. * kPi / 2.) + 0.5;
    EXPECT_NEAR (knob->valueFromPoint (p), expected, 1e-5);
}

TEST_F (KnobTextFixture, ValueToPointOfTheMiddleIsTheTop)
{
    knob->setViewSize (CRect (0, 0, 100, 20));
    knob->setInsetValue (2.);
    knob->setValue (0.5f);
    CPoint p;
    knob->valueToPoint (p);
    // Inset 2 leaves a vertical radius of 10 − 2 = 8; the middle value sits at the top, x = 50 and
    // y = 10 − 8, both shifted by half a pixel.
    EXPECT_NEAR (p.x, 50.5, 1e-5);
    EXPECT_NEAR (p.y, 10.5 - 8., 1e-5);

    // And the round trip through valueFromPoint, less the half-pixel offset.
    knob->setValue (0.2f);
    knob->valueToPoint (p);
    p.offset (-0.5, -0.5);
    EXPECT_NEAR (knob->valueFromPoint (p), 0.2f, 1e-5);
}

TEST_F (KnobTextFixture, BoundsPullTheValueAndReplaceTheText)
{
    knob->setValue (0.4f);
    knob->setDirty (false);
    // Raising the minimum above the value 0.4 pulls the value up to 0.6 and marks the view dirty.
    knob->setMin (0.6f);
    EXPECT_EQ (knob->getValue (), 0.6f);
    EXPECT_TRUE (knob->CView::isDirty ());
    knob->setDirty (false);
    // A maximum above the value leaves the value alone but still marks the view dirty; lowering
    // the maximum below 0.8 afterwards pulls the value down to 0.7.
    knob->setMax (0.8f);
    EXPECT_EQ (knob->getValue (), 0.6f);
    EXPECT_TRUE (knob->CView::isDirty ());
    knob->setValue (0.8f);
    knob->setMax (0.7f);
    EXPECT_EQ (knob->getValue (), 0.7f);
}

TEST_F (KnobTextFixture, CopyKeepsEverySetting)
{
    knob->setStartAngle (1.f);
    knob->setRangeAngle (2.f);
    knob->setZoomFactor (3.f);
    knob->setMinPlain (-12.f);
    knob->setMaxPlain (12.f);
    knob->setLogScale (1);
    knob->setInsetValue (6.5);
    // newCopy returns a new view; owned takes over that reference, so the copy is released when
    // the test ends.
    auto copy = owned (static_cast<MyKnobText*> (knob->newCopy ()));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getStartAngle (), 1.f);
    EXPECT_EQ (copy->getRangeAngle (), 2.f);
    EXPECT_EQ (copy->getZoomFactor (), 3.f);
    EXPECT_EQ (copy->getMinPlain (), -12.f);
    EXPECT_EQ (copy->getMaxPlain (), 12.f);
    EXPECT_EQ (copy->logScale, 1);
    EXPECT_EQ (copy->getInsetValue (), 6.5);
}

TEST_F (KnobTextFixture, SizeToFitWithoutABitmapChangesNothing)
{
    knob->setViewSize (CRect (10, 20, 50, 40));
    // Without a background bitmap there is nothing to size to, so the call returns false and the
    // size stays.
    EXPECT_FALSE (knob->sizeToFit ());
    EXPECT_EQ (knob->getViewSize (), CRect (10, 20, 50, 40));
}

} // namespace
