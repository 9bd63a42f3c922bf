// Controls: value bounds, edit gestures and what the listeners hear; the toggles and the option
// menu the editor uses for Bypass, band In, Type and Slope.

#include "testsupport.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/controls/cparamdisplay.h"
#include "vstgui/lib/platform/cairo/offscreen.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace VSTGUI::test;

// Plain sets clamp into [min, max]. Normalized sets map 0..1 onto the range and clamp: 20 + 0.5 *
// (40 - 20) = 30, 2 gives 40 and -1 gives 20.
TEST (ControlValue, SettersClampIntoTheBounds)
{
    struct Case
    {
        float min, max, set, expected;
        bool normalized;
    };
    const Case cases[] = {
        {0.f, 1.f, 1.5f, 1.f, false},   {0.f, 1.f, -0.5f, 0.f, false}, {20.f, 40.f, 30.f, 30.f, false},
        {20.f, 40.f, 0.5f, 30.f, true}, {20.f, 40.f, 2.f, 40.f, true}, {20.f, 40.f, -1.f, 20.f, true},
    };
    for (const auto& c : cases)
    {
        auto control = makeOwned<CControl> (CRect (0, 0, 10, 10));
        control->setMax (c.max);
        control->setMin (c.min);
        if (c.normalized)
            control->setValueNormalized (c.set);
        else
            control->setValue (c.set);
        EXPECT_FLOAT_EQ (control->getValue (), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST (ControlValue, NewBoundsPullTheValueAndNormalizedFollows)
{
    auto control = makeOwned<CControl> (CRect (0, 0, 10, 10));
    // Raising min above the value 0.5 pulls it up to 0.8. Lowering max to 0.2 pulls it down to
    // 0.2, which normalizes to (0.2 - 0) / (0.2 - 0) = 1.
    control->setValue (0.5f);
    control->setMin (0.8f);
    EXPECT_FLOAT_EQ (control->getValue (), 0.8f);
    control->setMin (0.f);
    control->setMax (0.2f);
    EXPECT_FLOAT_EQ (control->getValue (), 0.2f);
    EXPECT_FLOAT_EQ (control->getValueNormalized (), 1.f);
    // With min equal to max, normalized reads 0 instead of dividing by zero.
    control->setMax (0.f); // empty range
    EXPECT_FLOAT_EQ (control->getValueNormalized (), 0.f);
    EXPECT_FLOAT_EQ (control->getWheelInc (), 0.1f);
}

TEST (ControlEdit, NestedEditsTellTheListenersOnceAndEndWithoutBeginIsIgnored)
{
    RecordingListener main, extra;
    auto control = makeOwned<CControl> (CRect (0, 0, 10, 10), &main, 7);
    control->registerControlListener (&extra);
    // An endEdit with no edit open is ignored. Nested begins are counted, so only the outermost
    // begin and end reach the listeners. The constructor's listener and a registered one hear the
    // same calls.
    control->endEdit (); // nothing open
    EXPECT_FALSE (control->isEditing ());
    control->beginEdit ();
    control->beginEdit ();
    control->setValue (0.5f);
    control->valueChanged ();
    control->endEdit ();
    EXPECT_TRUE (control->isEditing ());
    control->endEdit ();
    EXPECT_FALSE (control->isEditing ());
    const std::vector<std::string> expected {"begin", "value 0.500000", "end"};
    EXPECT_EQ (main.calls, expected);
    EXPECT_EQ (extra.calls, expected);

    // After unregistering, extra keeps its 3 calls, while main gets a fourth.
    control->unregisterControlListener (&extra);
    control->valueChanged ();
    EXPECT_EQ (extra.calls.size (), 3u);
    EXPECT_EQ (main.calls.size (), 4u);
}

TEST (ControlEdit, TagChangeIsAnnouncedBeforeAndAfter)
{
    RecordingListener listener;
    auto control = makeOwned<CControl> (CRect (0, 0, 10, 10), &listener, 3);
    // Setting the current tag 3 announces nothing. The change to 9 sends "will" with the old tag,
    // then "did" with the new one.
    control->setTag (3);
    control->setTag (9);
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"tag will 3", "tag did 9"}));
}

TEST (ParamDisplay, ShowsTheValueThroughTheFunctionElseWithThePrecision)
{
    auto display = makeOwned<CParamDisplay> (CRect (0, 0, 50, 20));
    // The default precision gives two decimals; precision 4 rounds 0.123456 to 0.1235.
    EXPECT_EQ (display->getValueText (0.123456f), "0.12");
    display->setPrecision (4);
    EXPECT_EQ (display->getValueText (0.123456f), "0.1235");
    // When the function returns true, its text is used (0.5 * 100 gives "50 %"). When it returns
    // false, the precision text is used.
    display->setValueToStringFunction2 ([] (float v, std::string& s, CParamDisplay*) {
        if (v < 0.f)
            return false;
        s = std::to_string (static_cast<int> (v * 100)) + " %";
        return true;
    });
    EXPECT_EQ (display->getValueText (0.5f), "50 %");
    EXPECT_EQ (display->getValueText (-1.f), "-1.0000"); // the function declined
}

namespace {
struct ToggleInFrame : ::testing::Test
{
    ToggleInFrame ()
    {
        frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
        button = new COnOffButton (CRect (10, 10, 30, 30), &listener, 0);
        frame->addView (button);
    }
    RecordingListener listener;
    SharedPointer<CFrame> frame;
    COnOffButton* button;
};
} // namespace

TEST_F (ToggleInFrame, ClickInsideFlipsTheValueWithinOneEdit)
{
    // Each click inside flips the value, first 0 to 1 and then back to 0, inside one begin/end
    // pair. "value 1.000000" comes from std::to_string.
    for (float expected : {1.f, 0.f})
    {
        listener.calls.clear ();
        CPoint p (20, 20);
        frame->platformOnMouseDown (p, kLButton);
        frame->platformOnMouseUp (p, kLButton);
        EXPECT_EQ (button->getValue (), expected);
        EXPECT_EQ (listener.calls,
                   (std::vector<std::string> {"begin", "value " + std::to_string (expected), "end"}));
    }
}

TEST_F (ToggleInFrame, ReleaseOutsideOrOtherButtonChangesNothing)
{
    CPoint p (20, 20), outside (80, 80);
    frame->platformOnMouseDown (p, kLButton);
    // A release outside the button still opens and closes the edit, but sends no value and leaves
    // 0.
    frame->platformOnMouseUp (outside, kLButton);
    EXPECT_EQ (button->getValue (), 0.f);
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin", "end"}));

    listener.calls.clear ();
    // The right button is not handled and starts no edit.
    EXPECT_EQ (frame->platformOnMouseDown (p, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE (listener.calls.empty ());
}

namespace {
struct MenuInFrame : ::testing::Test
{
    MenuInFrame ()
    {
        frame = owned (new CFrame (CRect (0, 0, 200, 200), nullptr));
        // Three entries make the range 0..2; tag 24 goes to the listener.
        menu = new COptionMenu (CRect (20, 20, 100, 40), &listener, 24);
        for (const char* title : {"Bell", "Low Shelf", "High Shelf"})
            menu->addEntry (title);
        frame->addView (menu);
    }
    RecordingListener listener;
    SharedPointer<CFrame> frame;
    COptionMenu* menu;
};
} // namespace

TEST_F (MenuInFrame, EntriesSetTheRangeAndClickOpensTheListBelow)
{
    EXPECT_EQ (menu->getMax (), 2.f);
    EXPECT_EQ (menu->getCurrentIndex (), 0);
    CPoint p (50, 30);
    // The open list is a second view added to the frame, and opening it tells the listener
    // nothing.
    frame->platformOnMouseDown (p, kLButton);
    ASSERT_TRUE (menu->isPopupOpen ());
    EXPECT_EQ (frame->getNbViews (), 2u);
    EXPECT_TRUE (listener.calls.empty ());

    // Rows start at the menu's bottom edge (y 40); the third row is a click at 40 + 2.5 rows.
    const CCoord rowHeight = (menu->getFont ()->getSize () + 8.);
    // The row height is the font size + 8, so 2.5 rows below y 40 is the middle of the third row.
    CPoint third (50, 40 + 2.5 * rowHeight);
    frame->platformOnMouseDown (third, kLButton);
    EXPECT_FALSE (menu->isPopupOpen ());
    // Choosing a row closes the list, removes its view and reports the new index 2 within one
    // edit.
    EXPECT_EQ (frame->getNbViews (), 1u);
    EXPECT_EQ (menu->getCurrentIndex (), 2);
    EXPECT_EQ (std::string (menu->getCurrent ()->getTitle ()), "High Shelf");
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin", "value 2.000000", "end"}));
}

TEST_F (MenuInFrame, ClickOutsideTheListClosesItWithoutChoosing)
{
    CPoint p (50, 30), outside (190, 190);
    frame->platformOnMouseDown (p, kLButton);
    // A click outside the open list closes it, leaving index 0 and telling the listener nothing.
    frame->platformOnMouseDown (outside, kLButton);
    EXPECT_FALSE (menu->isPopupOpen ());
    EXPECT_EQ (menu->getCurrentIndex (), 0);
    EXPECT_TRUE (listener.calls.empty ());
}

TEST_F (MenuInFrame, RemovingTheMenuClosesItsList)
{
    CPoint p (50, 30);
    frame->platformOnMouseDown (p, kLButton);
    // Removing the menu while its list is open also removes the list view, leaving the frame with
    // no views.
    frame->removeView (menu);
    EXPECT_EQ (frame->getNbViews (), 0u);
}

TEST (OptionMenu, WithoutAFrameAClickStepsToTheNextEntryAndWraps)
{
    RecordingListener listener;
    auto menu = makeOwned<COptionMenu> (CRect (0, 0, 80, 20), &listener, 1);
    menu->addEntry ("6");
    menu->addEntry ("12");
    CPoint p (5, 5);
    // With no frame there is no list: each click steps to the next entry, and from the last it
    // wraps to 0. Two clicks of begin/value/end give 6 calls. setCurrent refuses index 5, which is
    // past the two entries.
    menu->onMouseDown (p, kLButton);
    EXPECT_EQ (menu->getCurrentIndex (), 1);
    menu->onMouseDown (p, kLButton);
    EXPECT_EQ (menu->getCurrentIndex (), 0);
    EXPECT_EQ (listener.calls.size (), 6u);
    EXPECT_FALSE (menu->setCurrent (5));
    EXPECT_TRUE (menu->setCurrent (1));
    EXPECT_EQ (menu->getCurrentIndex (), 1);
}

TEST_F (MenuInFrame, TheOpenListHighlightsTheEntryUnderThePointerAndChoosesNothing)
{
    CPoint p (50, 30);
    frame->platformOnMouseDown (p, kLButton);
    ASSERT_TRUE (menu->isPopupOpen ());
    // A pixel right of the titles, inside the list's border (x 20..100, rows from y 40).
    const CCoord rowHeight = menu->getFont ()->getSize () + 8.;
    // Renders the whole frame and samples x 94, right of the titles but inside the list's border,
    // at a row's vertical middle. Tests compare these colors with each other, never with fixed
    // values.
    auto rowPixel = [&] (int row) {
        return renderViewToImage (frame).getPixel (94, static_cast<int32_t> (40 + (row + 0.5) * rowHeight));
    };
    // Before any hover, rows 1 and 2 share the same plain color.
    const CColor plain = rowPixel (2);
    EXPECT_EQ (rowPixel (1), plain);

    CPoint overThird (50, 40 + 2.5 * rowHeight);
    // The highlight follows the pointer to the row under it, moves with it to the next row, and
    // clears outside the list. Hovering never chooses: the list stays open at index 0 and the
    // listener hears nothing.
    EXPECT_EQ (frame->platformOnMouseMoved (overThird, CButtonState ()), kMouseEventHandled);
    EXPECT_NE (rowPixel (2), plain);
    EXPECT_EQ (rowPixel (1), plain);
    CPoint overSecond (50, 40 + 1.5 * rowHeight);
    frame->platformOnMouseMoved (overSecond, CButtonState ());
    EXPECT_NE (rowPixel (1), plain);
    EXPECT_EQ (rowPixel (2), plain);
    CPoint outside (190, 190);
    frame->platformOnMouseMoved (outside, CButtonState ());
    EXPECT_EQ (rowPixel (1), plain);

    EXPECT_TRUE (menu->isPopupOpen ());
    EXPECT_TRUE (listener.calls.empty ());
    EXPECT_EQ (menu->getCurrentIndex (), 0);
}
