// The editor in this process: creation, platform checks, zoom, parameter binding both ways
// through real X events, knob mode, lifetime of editors and EQ-curve sub-controllers.

#include "editorfixture.h"

#include "common/displayblock.h"
#include "common/paramids.h"
#include "base/source/modulerunloop.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/platform/linux/x11frame.h"
#include "vstgui/uidescription/uiattributes.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace editortest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using tolvane::VMEQ_Controller;
using vmeqhost::EditCall;

// The size the editor reports before any zoom; each zoom step scales both by its factor and
// rounds, e.g. 1.75 gives 1575 by 917.
constexpr int kBaseWidth = 900;
constexpr int kBaseHeight = 524;

//--- Creation and the platform ------------------------------------------------------------------

TEST_F (InProcessEditor, NewEditorHasTheTemplateSizeAndBuildsNothingUntilAttached)
{
    // createView only builds the editor object: the frame stays null until attached, and the
    // controller records the editor so getEditor returns it until release.
    IPlugView* plain = controller->createView ("editor");
    ASSERT_NE (plain, nullptr);
    auto* created = dynamic_cast<VSTGUI::VST3Editor*> (plain);
    ASSERT_NE (created, nullptr);
    EXPECT_TRUE (created->getError ().empty ()) << created->getError ();
    ViewRect size;
    ASSERT_EQ (plain->getSize (&size), kResultTrue);
    EXPECT_EQ (size.getWidth (), kBaseWidth);
    EXPECT_EQ (size.getHeight (), kBaseHeight);
    // No frame yet, so the view tree is only built inside attached.
    EXPECT_EQ (created->getFrame (), nullptr);
    EXPECT_EQ (created->getZoomFactor (), 1.);
    EXPECT_EQ (controller->getEditor (), created);
    plain->release ();
    EXPECT_EQ (controller->getEditor (), nullptr); // editorDestroyed
}

TEST_F (InProcessEditor, OnlyX11EmbeddingIsSupported)
{
    IPlugView* plain = controller->createView ("editor");
    ASSERT_NE (plain, nullptr);
    // Matching is exact: only the X11 embed type passes, while a trailing extra character, an
    // empty string or a null type are all refused.
    const std::pair<const char*, tresult> cases[] = {
        {kPlatformTypeX11EmbedWindowID, kResultTrue}, {kPlatformTypeHWND, kResultFalse},
        {kPlatformTypeNSView, kResultFalse},          {"", kResultFalse},
        {"X11EmbedWindowIDx", kResultFalse},         {nullptr, kResultFalse}};
    for (const auto& c : cases)
        EXPECT_EQ (plain->isPlatformTypeSupported (c.first), c.second) << (c.first ? c.first : "null");
    plain->release ();
}

TEST_F (InProcessEditor, AttachFailuresLeaveNothingBehind)
{
    const int referencesBefore = handler.outstandingReferences (); // the controller's
    parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XSync (display, False);
    void* goodParent = reinterpret_cast<void*> (static_cast<uintptr_t> (parent));
    vmeqhost::PlugFrame frameWithoutLoop; // answers no IRunLoop
    struct Case
    {
        const char* what;
        IPlugFrame* frame;
        void* parentWindow;
        FIDString type;
    };
    // Each case fails for a single reason, so every refusal shows that one check on its own leaves
    // no frame, descriptor or active run loop behind.
    const Case cases[] = {
        {"no frame", nullptr, goodParent, kPlatformTypeX11EmbedWindowID},
        {"frame without run loop", &frameWithoutLoop, goodParent, kPlatformTypeX11EmbedWindowID},
        {"wrong platform type", &handler, goodParent, kPlatformTypeHWND},
        {"parent 0", &handler, nullptr, kPlatformTypeX11EmbedWindowID},
        {"parent unknown to the server", &handler, reinterpret_cast<void*> (uintptr_t (0x3fffff01)),
         kPlatformTypeX11EmbedWindowID},
    };
    for (const auto& c : cases)
    {
        IPlugView* plain = controller->createView ("editor");
        ASSERT_NE (plain, nullptr);
        // The frame is set before attached, in the order a host uses.
        plain->setFrame (c.frame);
        EXPECT_EQ (plain->attached (c.parentWindow, c.type), kResultFalse) << c.what;
        EXPECT_EQ (dynamic_cast<VSTGUI::VST3Editor*> (plain)->getFrame (), nullptr) << c.what;
        EXPECT_EQ (loop.eventHandlerCount (), 0u) << c.what;
        EXPECT_EQ (Linux::ModuleRunLoop::instance ().activeRunLoop (), nullptr) << c.what;
        // Dropping the frame before release returns the handler's reference count to the baseline
        // checked after the loop.
        plain->setFrame (nullptr);
        plain->release ();
    }
    EXPECT_EQ (handler.outstandingReferences (), referencesBefore);
}

TEST_F (InProcessEditor, AttachBuildsTheTreeInAChildWindowAndLendsTheRunLoop)
{
    // Baseline for the handler's references: after close the editor must have given back every
    // reference it took on the handler.
    const int referencesBefore = handler.outstandingReferences ();
    open ();
    ASSERT_NE (editor->getFrame (), nullptr);
    // The editor draws into its own child of the fixture's parent window, found as the parent's
    // first child.
    const Window child = pluginWindow ();
    ASSERT_NE (child, 0u);
    unsigned w = 0, h = 0;
    windowSize (child, w, h);
    EXPECT_EQ (w, unsigned (kBaseWidth));
    EXPECT_EQ (h, unsigned (kBaseHeight));
    EXPECT_EQ (loop.eventHandlerCount (), 2u); // the X connection and the frame's wake-up descriptor
    EXPECT_GE (loop.timerCount (), 1u);        // redraw and idle timers
    // The frame's own IRunLoop, kept as the frame handed it out.
    EXPECT_EQ (Linux::ModuleRunLoop::instance ().activeRunLoop (), static_cast<Linux::IRunLoop*> (&handler));
    // Every one of the 34 parameters is bound to a control.
    EXPECT_EQ (editor->getNbBoundParameters (), 34u);
    // A second attach while attached is refused.
    EXPECT_EQ (view->attached (reinterpret_cast<void*> (static_cast<uintptr_t> (parent)), kPlatformTypeX11EmbedWindowID),
               kResultFalse);
    // close must unregister both descriptors and all timers and clear the active run loop; the
    // reference check shows the handler was released as often as it was taken.
    close ();
    EXPECT_EQ (loop.eventHandlerCount (), 0u);
    EXPECT_EQ (loop.timerCount (), 0u);
    EXPECT_EQ (Linux::ModuleRunLoop::instance ().activeRunLoop (), nullptr);
    EXPECT_EQ (handler.outstandingReferences (), referencesBefore);
}

//--- Zoom ---------------------------------------------------------------------------------------

TEST_F (InProcessEditor, OpensAtOneHundredPercentWhateverZoomHolds)
{
    // Zoom steps are index over 6, index 0 to 6 giving 50% to 200% in 25% steps, so 4/6 is 150%. A
    // new editor ignores the held value and opens at 1.0, but a later change applies at once: 3/6
    // gives 1.25.
    controller->setParamNormalized (tolvane::Zoom, 4. / 6.); // "150%"
    open ();
    EXPECT_EQ (editor->getZoomFactor (), 1.);
    EXPECT_EQ (editor->getFrame ()->getZoom (), 1.);
    controller->setParamNormalized (tolvane::Zoom, 3. / 6.); // "125%"
    EXPECT_EQ (editor->getZoomFactor (), 1.25);
}

TEST_F (InProcessEditor, EveryZoomStepResizesFrameWindowAndHost)
{
    open ();
    // factors[i] pairs with normalized i/6, so index 4 sends about 0.667 and expects 1.5, a 1350
    // by 786 window.
    const double factors[] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
    // Down from the top, so that every step changes the factor.
    for (int index = 6; index >= 0; --index)
    {
        const double factor = factors[index];
        handler.setResizeHandler (nullptr);
        // Requests are counted from this step on, so each step checks that it added at least one
        // host resize request.
        const size_t before = handler.resizeRequests ().size ();
        controller->setParamNormalized (tolvane::Zoom, index / 6.);
        // pump lets the editor handle the change on the run loop before any size is read.
        pump ();
        const int w = static_cast<int> (std::lround (kBaseWidth * factor));
        const int h = static_cast<int> (std::lround (kBaseHeight * factor));
        EXPECT_EQ (editor->getZoomFactor (), factor) << index;
        ViewRect size;
        view->getSize (&size);
        EXPECT_EQ (size.getWidth (), w) << index;
        EXPECT_EQ (size.getHeight (), h) << index;
        // The same size must appear in three places: the size the view reports, the VSTGUI frame
        // and the X child window.
        const VSTGUI::CRect frameSize = editor->getFrame ()->getViewSize ();
        EXPECT_EQ (frameSize.getWidth (), w) << index;
        EXPECT_EQ (frameSize.getHeight (), h) << index;
        unsigned ww = 0, wh = 0;
        windowSize (pluginWindow (), ww, wh);
        EXPECT_EQ (int (ww), w) << index;
        EXPECT_EQ (int (wh), h) << index;
        if (index != 2 || before == 0) // 100 % is where the editor started
        {
            ASSERT_GT (handler.resizeRequests ().size (), before) << index;
            EXPECT_EQ (handler.resizeRequests ().back ().getWidth (), w) << index;
            EXPECT_EQ (handler.resizeRequests ().back ().getHeight (), h) << index;
        }
    }
}

TEST_F (InProcessEditor, ZoomReachesOnlyTheNewestEditorAndNoneOnceDestroyed)
{
    // Two editors are created without attaching; only the newer one is tied to the controller's
    // zoom.
    IPlugView* first = controller->createView ("editor");
    IPlugView* second = controller->createView ("editor");
    auto* firstEditor = dynamic_cast<VSTGUI::VST3Editor*> (first);
    auto* secondEditor = dynamic_cast<VSTGUI::VST3Editor*> (second);
    // 6/6 is 200%: the second editor scales to 2.0 while the first stays at 1.0.
    controller->setParamNormalized (tolvane::Zoom, 6. / 6.);
    EXPECT_EQ (firstEditor->getZoomFactor (), 1.);
    EXPECT_EQ (secondEditor->getZoomFactor (), 2.);
    // Releasing the newest editor clears the controller's editor even though the first is still
    // alive; the older one is not taken back.
    second->release ();
    EXPECT_EQ (controller->getEditor (), nullptr);
    controller->setParamNormalized (tolvane::Zoom, 0.); // nothing to rescale: no call, no crash
    EXPECT_EQ (firstEditor->getZoomFactor (), 1.);
    first->release ();
}

TEST_F (InProcessEditor, SetZoomFactorRefusesNonsense)
{
    open ();
    // Zero, negative, NaN and infinite factors are each refused, and the factor stays at the 1.0
    // it opened with.
    for (double bad : {0., -1., double (NAN), double (INFINITY)})
        EXPECT_FALSE (editor->setZoomFactor (bad)) << bad;
    EXPECT_EQ (editor->getZoomFactor (), 1.);
}

//--- Knob mode ----------------------------------------------------------------------------------

TEST_F (InProcessEditor, CreateViewMakesKnobDragsLinear)
{
    // The host asked for circular mode, but createView switches the host knob mode to linear, and
    // the frame built on attach picks that up.
    controller->setKnobMode (kCircularMode);
    open ();
    EXPECT_EQ (EditController::getHostKnobMode (), kLinearMode);
    EXPECT_EQ (editor->getFrame ()->getKnobMode (), VSTGUI::kLinearMode);
    controller->setKnobMode (kRelativCircularMode); // the host's later choice wins
    EXPECT_EQ (editor->getFrame ()->getKnobMode (), VSTGUI::kRelativCircularMode);
}

//--- Parameter to control -----------------------------------------------------------------------

struct HostChange
{
    // Label used in failure messages.
    const char* what;
    ParamID id;
    // Normalized value the host sets; the bound control must end up holding it.
    double normalized;
};

// Only joins the fixture with gtest's value parameter; it adds no members.
class HostDrivesParameter : public InProcessEditor, public ::testing::WithParamInterface<HostChange>
{
};

TEST_P (HostDrivesParameter, BoundControlFollows)
{
    const HostChange change = GetParam ();
    open ();
    // The control is looked up by the parameter id it is bound to.
    auto* control = findControl (editor, int32_t (change.id));
    ASSERT_NE (control, nullptr) << change.what;
    controller->setParamNormalized (change.id, change.normalized);
    // Forty milliseconds of run-loop time let the timers push the new value into the control.
    pump (40);
    // The control holds the same normalized value within 1e-6; text controls and menus must also
    // show the controller's own text for that value, so formatting goes through the parameter and
    // not the control.
    EXPECT_NEAR (control->getValueNormalized (), change.normalized, 1e-6) << change.what;
    if (auto* text = dynamic_cast<VSTGUI::CTextLabel*> (control))
    {
        EXPECT_EQ (text->getText ().getString (), parameterText (change.id)) << change.what;
    }
    // For a menu the selected entry's title is compared, e.g. Zoom at 1/6 selects the 75% entry.
    if (auto* menu = dynamic_cast<VSTGUI::COptionMenu*> (control))
    {
        ASSERT_NE (menu->getCurrent (), nullptr);
        EXPECT_EQ (menu->getCurrent ()->getTitle ().getString (), parameterText (change.id)) << change.what;
    }
}

// The numeric id names each case, because gtest names allow only letters, digits and underscores,
// while the labels hold spaces and colons.
INSTANTIATE_TEST_SUITE_P (
    Cases, HostDrivesParameter,
    ::testing::Values (HostChange {"Band3_Hz knob text", tolvane::Band3_Hz, 0.25},
                       HostChange {"Band2_dB knob text", tolvane::Band2_dB, 0.9},
                       HostChange {"Band5_Q knob text", tolvane::Band5_Q, 0.1},
                       HostChange {"Level knob text", tolvane::Level, 0.0},
                       HostChange {"Band1_Type menu: High Pass", tolvane::Band1_Type, 1.0},
                       HostChange {"Band4_Order menu: 24", tolvane::Band4_Order, 1.0},
                       HostChange {"Zoom menu: 75%", tolvane::Zoom, 1. / 6.},
                       HostChange {"Bypass switch", tolvane::Bypass, 1.0},
                       HostChange {"Band2_In switch", tolvane::Band2_In, 0.0}),
    [] (const ::testing::TestParamInfo<HostChange>& info) { return "id" + std::to_string (info.param.id); });

TEST_F (InProcessEditor, MenusListTheParameterEntries)
{
    open ();
    auto* type = findControl<VSTGUI::COptionMenu> (editor, tolvane::Band3_Type);
    ASSERT_NE (type, nullptr);
    // Type names in menu order; normalized 1.0 picks the last one, "High Pass", as the
    // parameterized case above expects.
    const char* names[] = {"Bell", "Low Shelf", "High Shelf", "L Shelf 12", "H Shelf 12", "Low Pass", "High Pass"};
    ASSERT_EQ (type->getNbEntries (), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (type->getEntry (i)->getTitle ().getString (), names[i]);
    auto* zoom = findControl<VSTGUI::COptionMenu> (editor, tolvane::Zoom);
    ASSERT_NE (zoom, nullptr);
    // Seven zoom entries match the seven zoom factors, the last being 200%.
    EXPECT_EQ (zoom->getNbEntries (), 7);
    EXPECT_EQ (zoom->getEntry (6)->getTitle ().getString (), "200%");
}

//--- Control to parameter, through X events -----------------------------------------------------

TEST_F (InProcessEditor, DragOnKnobTextIsOneEditReachingTheHost)
{
    open ();
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band2_dB);
    ASSERT_NE (knob, nullptr);
    const double start = controller->getParamNormalized (tolvane::Band2_dB);
    const VSTGUI::CPoint at = centreInWindow (knob);
    handler.clearCalls ();
    press (at);
    // Five motions 10 px apart with the button mask held move 50 px up in total, with rising
    // timestamps 1001 to 1005.
    for (int step = 1; step <= 5; ++step)
        motion (VSTGUI::CPoint (at.x, at.y - 10. * step), Button1Mask, 1000 + step);
    release (VSTGUI::CPoint (at.x, at.y - 50.));
    const auto calls = handler.calls ();
    // At least a beginEdit, one performEdit and an endEdit.
    ASSERT_GE (calls.size (), 3u);
    EXPECT_EQ (calls.front ().kind, EditCall::beginEdit);
    EXPECT_EQ (calls.back ().kind, EditCall::endEdit);
    int performs = 0;
    for (const auto& call : calls)
    {
        // Every call in the gesture concerns Band2_dB alone.
        EXPECT_EQ (call.id, tolvane::Band2_dB);
        performs += call.kind == EditCall::performEdit;
    }
    EXPECT_GE (performs, 1);
    // Zero open edits means every beginEdit was matched by an endEdit.
    EXPECT_EQ (handler.openEdits (), 0);
    // Upwards raises the value; the controller holds what was sent, and the text shows it.
    const double now = controller->getParamNormalized (tolvane::Band2_dB);
    EXPECT_GT (now, start);
    // The last performEdit sits just before the closing endEdit, and its value is what the
    // controller now holds.
    EXPECT_DOUBLE_EQ (calls[calls.size () - 2].value, now);
    pump (40);
    EXPECT_EQ (knob->getText ().getString (), parameterText (tolvane::Band2_dB));
}

TEST_F (InProcessEditor, WheelStepsAreFramedByOneEditThatEndsAfterAPause)
{
    open ();
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band4_dB);
    ASSERT_NE (knob, nullptr);
    const VSTGUI::CPoint at = centreInWindow (knob);
    handler.clearCalls ();
    // Button4 is the X wheel-up button; each notch arrives as a press and release pair with its
    // own timestamp.
    for (int notch = 0; notch < 3; ++notch)
    {
        press (at, Button4, 0, 2000 + notch);
        release (at, Button4, 0, 2000 + notch);
    }
    // After three notches the edit is still open: wheel steps do not close it notch by notch.
    EXPECT_EQ (handler.openEdits (), 1);
    pump (700); // the wheel-edit timer (500 ms) runs on the host's run loop
    EXPECT_EQ (handler.openEdits (), 0);
    const auto calls = handler.calls ();
    ASSERT_FALSE (calls.empty ());
    EXPECT_EQ (calls.front ().kind, EditCall::beginEdit);
    EXPECT_EQ (calls.back ().kind, EditCall::endEdit);
    int performs = 0;
    for (const auto& call : calls)
        performs += call.kind == EditCall::performEdit;
    // One performEdit per notch, all inside a single begin and end pair.
    EXPECT_EQ (performs, 3);
}

TEST_F (InProcessEditor, DoubleClickThenTypedValueSetsTheParameter)
{
    open ();
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band1_Hz);
    ASSERT_NE (knob, nullptr);
    const VSTGUI::CPoint at = centreInWindow (knob);
    // Two clicks 100 ms apart, each released 10 ms after its press, count as a double-click.
    press (at, Button1, 0, 5000);
    release (at, Button1, Button1Mask, 5010);
    press (at, Button1, 0, 5100);
    release (at, Button1, Button1Mask, 5110);
    ASSERT_NE (knob->getPlatformTextEdit (), nullptr) << "a double-click opens the text field";
    handler.clearCalls ();
    // Clear the field, type 440, commit.
    for (int i = 0; i < 12; ++i)
        key (XK_BackSpace);
    key (XK_4);
    key (XK_4);
    key (XK_0);
    key (XK_Return);
    // Return commits the value and closes the text field.
    EXPECT_EQ (knob->getPlatformTextEdit (), nullptr);
    // The frequency maps logarithmically from 20 Hz to 41000 Hz: 440 Hz gives ln 22 / ln 2050,
    // about 0.405.
    const double expected = std::log (440. / 20.) / std::log (41000. / 20.);
    EXPECT_NEAR (controller->getParamNormalized (tolvane::Band1_Hz), expected, 1e-6);
    const auto calls = handler.calls ();
    // A typed value makes exactly one begin, perform and end.
    ASSERT_EQ (calls.size (), 3u);
    EXPECT_EQ (calls[0].kind, EditCall::beginEdit);
    EXPECT_EQ (calls[1].kind, EditCall::performEdit);
    EXPECT_EQ (calls[2].kind, EditCall::endEdit);
    EXPECT_NEAR (calls[1].value, expected, 1e-6);
}

TEST_F (InProcessEditor, ClickOnSwitchTogglesThroughTheHost)
{
    open ();
    auto* button = findControl (editor, tolvane::Bypass);
    ASSERT_NE (button, nullptr);
    // Bypass starts off, so one click must take it to 1.
    ASSERT_EQ (controller->getParamNormalized (tolvane::Bypass), 0.);
    handler.clearCalls ();
    const VSTGUI::CPoint at = centreInWindow (button);
    press (at);
    release (at);
    // The click reaches the controller only through the handler's performEdit, checked below.
    EXPECT_EQ (controller->getParamNormalized (tolvane::Bypass), 1.);
    const auto calls = handler.calls ();
    ASSERT_EQ (calls.size (), 3u);
    EXPECT_EQ (calls[1].kind, EditCall::performEdit);
    EXPECT_EQ (calls[1].value, 1.);
}

//--- The EQ-curve sub-controller and the display path -------------------------------------------

tolvane::DisplayBlock makeBlock (double level, bool bypass, float magnitude)
{
    // Every band gets the same settings, and the design rate of 96 kHz differs from the host rate
    // of 48 kHz, so a test can tell which rate the view used; every magnitude bin holds the same
    // value.
    tolvane::DisplayBlock block {};
    for (int b = 0; b < tolvane::kNumBands; ++b)
        block.bands[b] = tolvane::BandParams {1., 0.5, 0.3, 0.75, 0., 0.};
    block.designRate = 96000.;
    block.bypass = bypass ? 1 : 0;
    block.level = level;
    block.sampleRate = 48000;
    for (auto& m : block.magnitudes)
        m = magnitude;
    return block;
}

TEST_F (InProcessEditor, TheCurveViewOfTheEditorReceivesDisplayBlocks)
{
    open ();
    // Attaching the editor registers exactly one curve sub-controller with the controller.
    ASSERT_EQ (controller->getCurveControllers ().size (), 1u);
    // The curve view is looked up with -1 instead of a parameter id.
    auto* curve = findControl<VSTGUI::EQCurveView> (editor, -1);
    ASSERT_NE (curve, nullptr);
    auto block = makeBlock (1.0, true, 0.5f);
    DataExchangeBlock blocks[] = {{&block, sizeof (block), 0}};
    // One block, delivered with the background-thread flag false; the view is updated before the
    // call returns.
    controller->onDataExchangeBlocksReceived (0, 1, blocks, false);
    // Level 1.0 is shown as 12 dB; the two-editor test below shows 0.25 as -6 dB.
    EXPECT_DOUBLE_EQ (curve->levelDb, 12.);
    EXPECT_TRUE (curve->bypass);
    // Bins placed by the host rate, bands designed at the block's design rate.
    EXPECT_FLOAT_EQ (curve->frequencies[2] - curve->frequencies[1], 48000.f / 4096.f);
    // Bin 100 carries the 0.5 magnitude through as a positive value.
    EXPECT_GT (curve->magnitudes[100], 0.f);
    pump (40); // drawn on the idle timer without complaint
}

TEST_F (InProcessEditor, BlocksAfterTheEditorClosedReachNothing)
{
    open ();
    close ();
    // close removes the sub-controller, so the block below finds none and must simply be ignored.
    EXPECT_TRUE (controller->getCurveControllers ().empty ());
    auto block = makeBlock (0.5, false, 0.1f);
    DataExchangeBlock blocks[] = {{&block, sizeof (block), 0}};
    controller->onDataExchangeBlocksReceived (0, 1, blocks, false);
}

TEST_F (InProcessEditor, SubControllerOutlivingItsViewIsPassedOver)
{
    // A standalone curve view owned by this test, outside any editor.
    auto curve = VSTGUI::makeOwned<VSTGUI::EQCurveView> (VSTGUI::CRect (0, 0, 100, 50), nullptr, -1, nullptr);
    // Sub-controllers built directly register with the controller on construction, whether or not
    // they ever get a view.
    auto* first = new tolvane::EQCurveViewController<VMEQ_Controller> (controller.get ());
    auto* second = new tolvane::EQCurveViewController<VMEQ_Controller> (controller.get ());
    VSTGUI::UIAttributes attributes;
    // verifyView keeps the view it is given and returns it; given null, it returns null and keeps
    // no view.
    EXPECT_EQ (first->verifyView (curve.get (), attributes, nullptr), curve.get ());
    EXPECT_EQ (first->getView (), curve.get ());
    EXPECT_EQ (second->verifyView (nullptr, attributes, nullptr), nullptr);
    EXPECT_EQ (second->getView (), nullptr);
    curve = nullptr; // the view is deleted: its listener lets go
    EXPECT_EQ (first->getView (), nullptr);
    auto block = makeBlock (0.5, false, 0.1f);
    DataExchangeBlock blocks[] = {{&block, sizeof (block), 0}};
    controller->onDataExchangeBlocksReceived (0, 1, blocks, false);
    // The block reached no view, yet both sub-controllers stay registered until they are deleted.
    ASSERT_EQ (controller->getCurveControllers ().size (), 2u);
    // Deleting a sub-controller removes just that one from the controller's list and leaves the
    // other in place.
    delete first;
    ASSERT_EQ (controller->getCurveControllers ().size (), 1u);
    EXPECT_EQ (controller->getCurveControllers ()[0], second);
    delete second;
    EXPECT_TRUE (controller->getCurveControllers ().empty ());
}

TEST_F (InProcessEditor, TwoOpenEditorsBothFollowTheBlocks)
{
    open ();
    // A second editor attached to its own parent window, sharing the handler as its frame.
    IPlugView* other = controller->createView ("editor");
    Window otherParent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 50, 50, 0, 0, 0);
    XSync (display, False);
    other->setFrame (&handler);
    ASSERT_EQ (other->attached (reinterpret_cast<void*> (static_cast<uintptr_t> (otherParent)), kPlatformTypeX11EmbedWindowID),
               kResultOk);
    // Each attached editor adds its own curve sub-controller.
    ASSERT_EQ (controller->getCurveControllers ().size (), 2u);
    auto block = makeBlock (0.25, false, 0.2f);
    DataExchangeBlock blocks[] = {{&block, sizeof (block), 0}};
    controller->onDataExchangeBlocksReceived (0, 1, blocks, false);
    auto* mine = findControl<VSTGUI::EQCurveView> (editor, -1);
    auto* theirs = findControl<VSTGUI::EQCurveView> (dynamic_cast<VSTGUI::VST3Editor*> (other), -1);
    ASSERT_NE (mine, nullptr);
    ASSERT_NE (theirs, nullptr);
    // One block updates both views: level 0.25 shows as -6 dB in each.
    EXPECT_DOUBLE_EQ (mine->levelDb, -6.);
    EXPECT_DOUBLE_EQ (theirs->levelDb, -6.);
    // The host order is removed, drop the frame, release; afterwards only the first editor's
    // sub-controller remains.
    other->removed ();
    other->setFrame (nullptr);
    other->release ();
    XDestroyWindow (display, otherParent);
    EXPECT_EQ (controller->getCurveControllers ().size (), 1u);
}

//--- Lifetime -----------------------------------------------------------------------------------

TEST_F (InProcessEditor, ControllerTerminatedWithTheEditorOpen)
{
    open ();
    // The handler is detached before terminate, so the edits from the drag below reach no handler.
    controller->setComponentHandler (nullptr);
    controller->terminate ();
    pump (40);
    // The view keeps working on its own and closes cleanly; the controller no longer answers.
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band2_dB);
    ASSERT_NE (knob, nullptr);
    const VSTGUI::CPoint at = centreInWindow (knob);
    press (at);
    motion (VSTGUI::CPoint (at.x, at.y - 20.));
    release (VSTGUI::CPoint (at.x, at.y - 20.));
    pump (40);
    // close still runs removed, drops the frame and releases the view.
    close ();
}

TEST_F (InProcessEditor, OpenAndClose100TimesLeavesNothingRegistered)
{
    // Clients of the module run loop before the cycles; 100 opens and closes must leave the count
    // unchanged.
    const size_t timersBefore = Linux::ModuleRunLoop::instance ().clientCount ();
    const int referencesBefore = handler.outstandingReferences ();
    for (int i = 0; i < 100; ++i)
    {
        open ();
        // Every tenth cycle runs the timers for 20 ms, so some closes happen after timers have
        // fired.
        pump (i % 10 == 0 ? 20 : 0);
        close ();
        ASSERT_EQ (loop.eventHandlerCount (), 0u) << i;
        ASSERT_EQ (loop.timerCount (), 0u) << i;
        // ASSERT stops at the first cycle that leaves something registered and names its index.
        ASSERT_TRUE (controller->getCurveControllers ().empty ()) << i;
    }
    EXPECT_EQ (Linux::ModuleRunLoop::instance ().clientCount (), timersBefore);
    EXPECT_EQ (handler.outstandingReferences (), referencesBefore);
}

TEST_F (InProcessEditor, HostThatDropsTheFrameFirstStillClosesCleanly)
{
    open ();
    view->setFrame (nullptr); // before removed(): the editor closes with the frame
    EXPECT_EQ (editor->getFrame (), nullptr);
    EXPECT_EQ (loop.eventHandlerCount (), 0u);
    // Marked detached, so the fixture's close skips removed, which is called here instead.
    isAttached = false;
    // Once dropping the frame has closed the editor, removed has nothing left to undo and answers
    // kResultFalse.
    EXPECT_EQ (view->removed (), kResultFalse);
}

// Xlib reads events into its own queue whenever it waits for a reply; the socket is then quiet
// and the run loop never reports the connection. The redraw tick must still handle them.
TEST_F (InProcessEditor, EventsAlreadyQueuedByXlibAreHandledOnTheNextTick)
{
    open ();
    auto* button = findControl (editor, tolvane::Bypass);
    ASSERT_NE (button, nullptr);
    const VSTGUI::CPoint at = centreInWindow (button);
    // A press and a release on Bypass, sent straight through XSendEvent instead of the fixture's
    // send, which would pump after each.
    for (bool down : {true, false})
    {
        XEvent event;
        std::memset (&event, 0, sizeof (event));
        event.type = down ? ButtonPress : ButtonRelease;
        event.xbutton.window = pluginWindow ();
        event.xbutton.x = int (at.x);
        event.xbutton.y = int (at.y);
        event.xbutton.button = Button1;
        event.xbutton.state = down ? 0 : Button1Mask;
        event.xbutton.same_screen = True;
        XSendEvent (display, pluginWindow (), False, down ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    // The test's own connection flushes, so the server has delivered both events.
    XSync (display, False);
    // The editor's own connection takes the events into its queue, as a round trip would.
    Display* pluginDisplay = editor->getPlatformFrame ()->getDisplay ();
    XSync (pluginDisplay, False);
    ASSERT_GE (XEventsQueued (pluginDisplay, QueuedAlready), 2); // ours, maybe after Expose and the like
    loop.runFor (50); // the descriptor stays quiet; only the timers run
    // The switch toggled, so the redraw tick drained the events Xlib had already queued.
    EXPECT_EQ (controller->getParamNormalized (tolvane::Bypass), 1.);
}

} // namespace
} // namespace editortest
