// MyKnobText driven by synthetic mouse, wheel and key events through its frame: linear and
// circular drags, the fine modifier, cancel, double-click typing, wheel gestures and arrow keys,
// with the value and the begin/change/end calls its listener sees.

#include "views/myknobtext.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/platform/common/manualtimerfactory.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

constexpr double kPi = 3.14159265358979323846;

// What the control tells the party that binds it, in order.
struct EditRecorder : IControlListener
{
    std::vector<std::string> calls;
    std::vector<float> changes;
    void controlBeginEdit (CControl*) override { calls.push_back ("begin"); }
    void controlEndEdit (CControl*) override { calls.push_back ("end"); }
    void valueChanged (CControl* c) override
    {
        calls.push_back ("change");
        changes.push_back (c->getValue ());
    }
    size_t count (const char* what) const
    {
        size_t n = 0;
        for (const auto& c : calls)
            n += c == what;
        return n;
    }
};

struct KnobModeEditor : VSTGUIEditorInterface
{
    int32_t knobMode {kLinearMode};
    int32_t getKnobMode () const override { return knobMode; }
};

// A 40 x 40 knob text at (100, 50) in a frame at zoom 1, so frame pixels are view coordinates.
struct KnobInputFixture : ::testing::Test
{
    ManualTimerFactory timers;
    KnobModeEditor editor;
    CFrame* frame {new CFrame (CRect (0, 0, 300, 200), &editor)};
    MyKnobText* knob {new MyKnobText (CRect (100, 50, 140, 90), nullptr, 7, nullptr, nullptr)};
    EditRecorder recorder;
    CPoint last;

    void SetUp () override
    {
        knob->setListener (&recorder);
        ASSERT_TRUE (frame->addView (knob));
        knob->setValue (0.f);
        knob->setDirty (false); // drawn at 0
        recorder.calls.clear ();
    }
    void TearDown () override
    {
        frame->close ();
        frame->forget ();
    }

    CMouseEventResult press (CPoint where, uint32_t buttons = kLButton)
    {
        last = where;
        return frame->platformOnMouseDown (where, CButtonState (buttons));
    }
    CMouseEventResult moveBy (double dx, double dy, uint32_t buttons = kLButton)
    {
        last.offset (dx, dy);
        CPoint where = last;
        return frame->platformOnMouseMoved (where, CButtonState (buttons));
    }
    CMouseEventResult moveTo (CPoint where, uint32_t buttons = kLButton)
    {
        last = where;
        return frame->platformOnMouseMoved (where, CButtonState (buttons));
    }
    CMouseEventResult release (uint32_t buttons = kLButton)
    {
        CPoint where = last;
        return frame->platformOnMouseUp (where, CButtonState (buttons));
    }
    bool wheel (double delta, Modifiers modifiers = {})
    {
        MouseWheelEvent e;
        e.mousePosition = CPoint (120, 70);
        e.deltaY = delta;
        e.modifiers = modifiers;
        frame->platformOnEvent (e);
        return e.consumed;
    }
    bool key (VirtualKey virt, Modifiers modifiers = {}, EventType type = EventType::KeyDown)
    {
        KeyboardEvent e (type);
        e.virt = virt;
        e.modifiers = modifiers;
        frame->platformOnEvent (e);
        return e.consumed;
    }
    bool typeCharacter (char32_t c)
    {
        KeyboardEvent e;
        e.character = c;
        frame->platformOnEvent (e);
        return e.consumed;
    }
    // Centre of the knob, and a point at screen angle `degrees` around it.
    static CPoint around (double degrees)
    {
        const double r = degrees * kPi / 180.;
        return CPoint (120. + 15. * std::cos (r), 70. + 15. * std::sin (r));
    }
    void openTextField ()
    {
        knob->setStyle (knob->getStyle () | CTextEdit::kDoubleClickStyle);
        press (CPoint (120, 70), kLButton | kDoubleClick);
        ASSERT_NE (knob->getPlatformTextEdit (), nullptr);
        recorder.calls.clear ();
    }
};

//------------------------------------------------------------------------------------------------
// Linear drags: 200 pixels of travel for the whole range, right and up both count.

struct DragStep
{
    double dx, dy;
    uint32_t buttons;
    float expected; ///< value after the step
};

struct LinearDragCase
{
    const char* name;
    uint32_t pressButtons;
    std::vector<DragStep> steps;
};

class LinearDrag : public KnobInputFixture, public ::testing::WithParamInterface<LinearDragCase>
{
};

TEST_P (LinearDrag, ValueFollowsTravel)
{
    const auto& c = GetParam ();
    EXPECT_EQ (press (CPoint (120, 70), c.pressButtons), kMouseEventHandled);
    EXPECT_EQ (knob->getValue (), 0.f) << "a press alone changes nothing";
    for (const auto& s : c.steps)
    {
        EXPECT_EQ (moveBy (s.dx, s.dy, s.buttons), kMouseEventHandled);
        EXPECT_NEAR (knob->getValue (), s.expected, 1e-5) << c.name << " after " << s.dx << "," << s.dy;
    }
    EXPECT_EQ (release (), kMouseEventHandled);
    EXPECT_EQ (recorder.count ("begin"), 1u);
    EXPECT_EQ (recorder.count ("end"), 1u);
    EXPECT_EQ (recorder.calls.front (), "begin");
    EXPECT_EQ (recorder.calls.back (), "end");
    EXPECT_FALSE (knob->isEditing ());
    uint32_t size = 0;
    EXPECT_FALSE (knob->getAttributeSize (MyKnobText::kMouseStateAttribute, size)) << "record released";
}

const uint32_t L = kLButton, LS = kLButton | kShift;

INSTANTIATE_TEST_SUITE_P (
    Cases, LinearDrag,
    ::testing::Values (
        LinearDragCase {"right", L, {{100, 0, L, 0.5f}, {100, 0, L, 1.f}, {50, 0, L, 1.f}}},
        LinearDragCase {"up", L, {{0, -200, L, 1.f}}},
        LinearDragCase {"right and down cancel", L, {{100, 100, L, 0.f}, {60, 0, L, 0.3f}}},
        LinearDragCase {"back below the minimum", L, {{-80, 0, L, 0.f}, {120, 0, L, 0.2f}}},
        // Fine from the press: 300 pixels (200 × zoom factor 1.5) for the range.
        LinearDragCase {"fine at the press", LS, {{150, 0, LS, 0.5f}, {150, 0, LS, 1.f}}},
        // Shift pressed after 100 pixels: no jump, then a third of the range per 100 pixels.
        LinearDragCase {"fine after 100 pixels", L, {{100, 0, L, 0.5f}, {0, 0.000001, LS, 0.5f},
                                                     {100, -0.000001, LS, 0.5f + 1.f / 3.f}}},
        // Shift released again: back to 200 pixels per range without a jump.
        LinearDragCase {"fine released", LS, {{60, 0, LS, 0.2f}, {0, -0.000001, L, 0.2f}, {40, 0, L, 0.4f}}}),
    [] (const ::testing::TestParamInfo<LinearDragCase>& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum (static_cast<unsigned char> (ch)))
                ch = '_';
        return n;
    });

TEST_F (KnobInputFixture, PressAndReleaseWithoutMovementChangesNothing)
{
    press (CPoint (120, 70));
    release ();
    EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "end"}));
    EXPECT_EQ (knob->getValue (), 0.f);
}

TEST_F (KnobInputFixture, MovesReportEveryChange)
{
    press (CPoint (120, 70));
    // The drag's record sits in the view's attribute store under 'ktms', pointer-sized.
    static_assert (MyKnobText::kMouseStateAttribute == 0x6b746d73u, "four-character code k t m s");
    uint32_t size = 0;
    EXPECT_TRUE (knob->getAttributeSize (MyKnobText::kMouseStateAttribute, size));
    EXPECT_EQ (size, sizeof (void*));
    moveBy (20, 0);
    moveBy (0, 0); // the same point: nothing
    moveBy (20, 0);
    release ();
    EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "change", "change", "end"}));
    ASSERT_EQ (recorder.changes.size (), 2u);
    EXPECT_NEAR (recorder.changes[0], 0.1f, 1e-6);
    EXPECT_NEAR (recorder.changes[1], 0.2f, 1e-6);
}

TEST_F (KnobInputFixture, CancelRestoresTheValueAtThePress)
{
    knob->setValue (0.3f);
    knob->setDirty (false);
    press (CPoint (120, 70));
    moveBy (80, 0);
    EXPECT_NEAR (knob->getValue (), 0.7f, 1e-6);
    EXPECT_EQ (knob->onMouseCancel (), kMouseEventHandled);
    EXPECT_FLOAT_EQ (knob->getValue (), 0.3f);
    EXPECT_FALSE (knob->isEditing ());
    EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "change", "change", "end"}));
    EXPECT_FLOAT_EQ (recorder.changes.back (), 0.3f);
    // Nothing open any more: up and cancel are harmless.
    EXPECT_EQ (knob->onMouseCancel (), kMouseEventHandled);
    EXPECT_EQ (release (), kMouseEventHandled);
    EXPECT_EQ (recorder.calls.size (), 4u);
}

TEST_F (KnobInputFixture, OtherButtonsAndIdleMovesAreLeftAlone)
{
    const uint32_t buttons[] = {kRButton, kMButton, kLButton | kRButton, kButton4, 0};
    for (uint32_t b : buttons)
    {
        CPoint where (120, 70);
        EXPECT_EQ (knob->onMouseDown (where, CButtonState (b)), kMouseEventNotHandled) << b;
    }
    CPoint where (130, 70);
    EXPECT_EQ (knob->onMouseMoved (where, CButtonState (kLButton)), kMouseEventNotHandled);
    EXPECT_TRUE (recorder.calls.empty ());
}

//------------------------------------------------------------------------------------------------
// Circular drags: Alt flips the frame's mode.

TEST_F (KnobInputFixture, AltMakesTheDragCircular)
{
    press (around (0.), kLButton | kAlt);
    EXPECT_EQ (knob->getValue (), 0.f) << "a circular press does not jump";
    moveTo (CPoint (120, 55), kLButton | kAlt); // straight above the centre
    EXPECT_NEAR (knob->getValue (), 0.5f, 1e-6);
    moveTo (CPoint (105, 70), kLButton | kAlt); // straight left
    EXPECT_NEAR (knob->getValue (), 1.f / 6.f, 1e-6);
    release ();
    EXPECT_EQ (recorder.count ("begin"), 1u);
    EXPECT_EQ (recorder.count ("end"), 1u);
}

TEST_F (KnobInputFixture, CircularIsTheDefaultOfOtherModes)
{
    editor.knobMode = kCircularMode;
    press (around (0.));
    moveTo (CPoint (120, 55));
    EXPECT_NEAR (knob->getValue (), 0.5f, 1e-6);
    release ();
    // ... and Alt makes that linear.
    knob->setValue (0.f);
    knob->setDirty (false);
    press (CPoint (120, 70), kLButton | kAlt);
    moveBy (0, -100, kLButton | kAlt);
    EXPECT_NEAR (knob->getValue (), 0.5f, 1e-6);
    release ();
}

TEST_F (KnobInputFixture, CrossingTheGapStaysAtTheEnd)
{
    const uint32_t b = kLButton | kAlt;
    press (around (30.), b);
    const struct
    {
        double degrees;
        float expected;
    } path[] = {
        {40., 0.5f + 130.f / 270.f}, // just before the maximum
        {80., 1.f},                  // in the gap, maximum side
        {100., 1.f},                 // gap, minimum side: a jump of the whole range is refused
        {150., 1.f},                 // still more than half a range from the maximum
        {200., 1.f},
        {300., 0.5f + 30.f / 270.f}, // back within half a range: follows again
    };
    for (const auto& p : path)
    {
        moveTo (around (p.degrees), b);
        EXPECT_NEAR (knob->getValue (), p.expected, 1e-5) << p.degrees;
    }
    release ();
}

//------------------------------------------------------------------------------------------------
// Double-click typing

TEST_F (KnobInputFixture, DoubleClickOpensTheFieldOnlyWithItsStyle)
{
    // Without the style a double-click is an ordinary press.
    press (CPoint (120, 70), kLButton | kDoubleClick);
    EXPECT_TRUE (knob->isEditing ());
    EXPECT_EQ (knob->getPlatformTextEdit (), nullptr);
    release ();

    knob->setStyle (knob->getStyle () | CTextEdit::kDoubleClickStyle);
    recorder.calls.clear ();
    press (CPoint (120, 70)); // first click of the double-click
    release ();
    EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "end"}));
    EXPECT_EQ (press (CPoint (120, 70), kLButton | kDoubleClick), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_NE (knob->getPlatformTextEdit (), nullptr);
    EXPECT_EQ (frame->getFocusView (), knob);
    EXPECT_FALSE (knob->isEditing ());
    EXPECT_EQ (recorder.calls.size (), 2u) << "opening the field opens no edit";
}

TEST_F (KnobInputFixture, ReturnCommitsTheTypedPlainValue)
{
    knob->setLogScale (1);
    openTextField ();
    knob->getPlatformTextEdit ()->setText ("");
    for (char32_t c : std::u32string (U"1000 Hz"))
        typeCharacter (c);
    EXPECT_TRUE (key (VirtualKey::Return));
    EXPECT_EQ (knob->getPlatformTextEdit (), nullptr);
    EXPECT_FLOAT_EQ (knob->getValue (), std::log (50.f) / std::log (1100.f));
    EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "change", "end"}));
}

TEST_F (KnobInputFixture, EscapeDiscardsTheTypedText)
{
    knob->setValue (0.25f);
    openTextField ();
    const UTF8String before = knob->getText ();
    knob->getPlatformTextEdit ()->setText ("5000");
    EXPECT_TRUE (key (VirtualKey::Escape));
    EXPECT_EQ (knob->getPlatformTextEdit (), nullptr);
    EXPECT_EQ (knob->getValue (), 0.25f);
    EXPECT_EQ (knob->getText (), before);
    EXPECT_TRUE (recorder.calls.empty ());
}

//------------------------------------------------------------------------------------------------
// Wheel and arrow keys: steps of the wheel increment (0.1 of the range), a tenth with Shift.

TEST_F (KnobInputFixture, WheelStepsTheNormalizedValue)
{
    knob->setMax (2.f); // steps are normalized: 0.1 of the range is 0.2 here
    knob->setValue (1.f);
    const struct
    {
        double delta;
        bool fine;
        float expected;
    } steps[] = {
        {1., false, 1.2f}, {1., true, 1.22f}, {-2., false, 0.82f}, {10., false, 2.f}, {-30., false, 0.f},
    };
    for (const auto& s : steps)
    {
        EXPECT_TRUE (wheel (s.delta, s.fine ? Modifiers (ModifierKey::Shift) : Modifiers ()));
        EXPECT_NEAR (knob->getValue (), s.expected, 1e-5) << s.delta << (s.fine ? " fine" : "");
    }
}

TEST_F (KnobInputFixture, WheelBurstIsOneEditEndingAfterHalfASecond)
{
    wheel (1.);
    timers.advance (300);
    wheel (1.);
    timers.advance (300);
    wheel (1.);
    EXPECT_EQ (recorder.count ("begin"), 1u);
    EXPECT_EQ (recorder.count ("change"), 3u);
    EXPECT_EQ (recorder.count ("end"), 0u);
    timers.advance (499);
    EXPECT_TRUE (knob->isEditing ());
    timers.advance (1);
    EXPECT_FALSE (knob->isEditing ());
    EXPECT_EQ (recorder.calls.back (), "end");
    EXPECT_NEAR (knob->getValue (), 0.3f, 1e-6);

    // The wheel gesture's timer is gone: no second end later.
    timers.advance (2000);
    EXPECT_EQ (recorder.count ("end"), 1u);
}

TEST_F (KnobInputFixture, PressEndsAWheelGestureBeforeItsOwnEdit)
{
    wheel (1.);
    press (CPoint (120, 70));
    EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "change", "end", "begin"}));
    release ();
    timers.advance (1000);
    EXPECT_EQ (recorder.calls.back (), "end");
    EXPECT_EQ (recorder.count ("end"), 2u);
}

TEST_F (KnobInputFixture, MoveAndCancelDuringAWheelGesture)
{
    wheel (1.);
    // A move without a press has no drag to follow; a cancel closes the gesture's edit.
    CPoint where (130, 70);
    EXPECT_EQ (knob->onMouseMoved (where, CButtonState (kLButton)), kMouseEventNotHandled);
    EXPECT_EQ (knob->onMouseCancel (), kMouseEventHandled);
    EXPECT_FALSE (knob->isEditing ());
    EXPECT_NEAR (knob->getValue (), 0.1f, 1e-6);
    timers.advance (1000);
    EXPECT_EQ (recorder.count ("end"), 1u);
}

TEST_F (KnobInputFixture, KeysDoNothingWhileTheFieldIsClosed)
{
    for (VirtualKey k : {VirtualKey::Up, VirtualKey::Down, VirtualKey::Return, VirtualKey::Escape})
        EXPECT_FALSE (key (k));
    EXPECT_EQ (knob->getValue (), 0.f);
    EXPECT_TRUE (recorder.calls.empty ());
}

TEST_F (KnobInputFixture, ArrowKeysStepWhileTheFieldIsOpen)
{
    knob->setValue (0.5f);
    openTextField ();
    const struct
    {
        VirtualKey key;
        bool fine;
        float expected;
    } steps[] = {
        {VirtualKey::Up, false, 0.6f},   {VirtualKey::Right, false, 0.7f}, {VirtualKey::Down, true, 0.69f},
        {VirtualKey::Left, false, 0.59f}, {VirtualKey::Up, false, 0.69f},
    };
    for (const auto& s : steps)
    {
        recorder.calls.clear ();
        EXPECT_TRUE (key (s.key, s.fine ? Modifiers (ModifierKey::Shift) : Modifiers ()));
        EXPECT_NEAR (knob->getValue (), s.expected, 1e-5);
        EXPECT_EQ (recorder.calls, (std::vector<std::string> {"begin", "change", "end"}));
    }
    // Key-up events and other keys are not taken.
    EXPECT_FALSE (key (VirtualKey::Up, {}, EventType::KeyUp));
    EXPECT_NEAR (knob->getValue (), 0.69f, 1e-5);
}

TEST_F (KnobInputFixture, ControlDestroyedMidDragReleasesItsRecord)
{
    // Run under the address sanitizer: the record must not leak or be freed twice.
    press (CPoint (120, 70));
    moveBy (10, 0);
    auto copy = owned (static_cast<MyKnobText*> (knob->newCopy ()));
    uint32_t size = 0;
    EXPECT_FALSE (copy->getAttributeSize (MyKnobText::kMouseStateAttribute, size)) << "the copy has no drag";
    frame->removeView (knob);
}

} // namespace
