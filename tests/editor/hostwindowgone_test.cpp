// A host that destroys its window under the open editor: before removed(), right before a
// resize, or inside its own resizeView. The editor's next requests (a copy to the screen, a
// resize, its window's destruction) fail on its own X connection and end nothing; the host's
// Xlib error handler stays the host's and hears nothing of them.

#include "editorfixture.h"

#include "common/displayblock.h"
#include "common/paramids.h"
#include "vstgui/lib/platform/linux/x11frame.h"

#include <chrono>
#include <functional>
#include <thread>

namespace editortest {
namespace {

using namespace Steinberg;

int hostErrors = 0;
Display* hostErrorDisplay = nullptr;
int hostErrorHandler (Display* d, XErrorEvent*)
{
    ++hostErrors;
    hostErrorDisplay = d;
    return 0;
}

struct GoneCase
{
    const char* what;
    /// Takes the parent away at its moment and makes the editor talk to its window afterwards.
    std::function<void (Display* d, Window& parent, VSTGUI::VST3Editor* editor,
                        tolvane::VMEQ_Controller& controller, vmeqhost::ComponentHandler& handler)>
        run;
    bool removedAtOnce = false; ///< removed() right after, before the run loop reads anything
};

void destroyParent (Display* d, Window& parent)
{
    if (!parent)
        return;
    XDestroyWindow (d, parent);
    XSync (d, False);
    parent = 0;
}

const GoneCase kGoneCases[] = {
    {"destroyed, then a redraw copies to the window",
     [] (Display* d, Window& parent, VSTGUI::VST3Editor* editor, tolvane::VMEQ_Controller&,
         vmeqhost::ComponentHandler&) {
         destroyParent (d, parent);
         // The redraw tick may come before the destruction's notice is read (and after the last
         // draw's pause).
         std::this_thread::sleep_for (std::chrono::milliseconds (50));
         editor->getFrame ()->invalid ();
         editor->getPlatformFrame ()->drawPendingAreas ();
     }},
    {"destroyed, then the host changes the zoom",
     [] (Display* d, Window& parent, VSTGUI::VST3Editor*, tolvane::VMEQ_Controller& controller,
         vmeqhost::ComponentHandler&) {
         destroyParent (d, parent);
         controller.setParamNormalized (tolvane::Zoom, 4. / 6.);
     }},
    {"destroyed, then removed at once",
     [] (Display* d, Window& parent, VSTGUI::VST3Editor*, tolvane::VMEQ_Controller&,
         vmeqhost::ComponentHandler&) { destroyParent (d, parent); },
     true},
    {"destroyed inside the host's resizeView",
     [] (Display* d, Window& parent, VSTGUI::VST3Editor*, tolvane::VMEQ_Controller& controller,
         vmeqhost::ComponentHandler& handler) {
         handler.setResizeHandler ([d, &parent] (const ViewRect&) {
             destroyParent (d, parent);
             return true;
         });
         controller.setParamNormalized (tolvane::Zoom, 1.);
         controller.setParamNormalized (tolvane::Zoom, 2. / 6.);
         handler.setResizeHandler (nullptr);
     }},
};

class HostWindowGone : public InProcessEditor, public ::testing::WithParamInterface<GoneCase>
{
protected:
    /// Display blocks and redraw ticks, as the host's run loop goes on.
    void runWithBlocks (int ms)
    {
        tolvane::DisplayBlock block {};
        block.designRate = 96000.;
        block.level = 0.5;
        block.sampleRate = 48000;
        for (auto& m : block.magnitudes)
            m = 0.1f;
        Steinberg::Vst::DataExchangeBlock exchanged {&block, sizeof (block), 0};
        for (int t = 0; t < ms; t += 10)
        {
            controller->onDataExchangeBlocksReceived (0, 1, &exchanged, false);
            pump (10);
        }
    }
};

TEST_P (HostWindowGone, TheEditorCarriesOnAndClosesWithoutAnXErrorReachingTheHost)
{
    const GoneCase& c = GetParam ();
    hostErrors = 0;
    auto* previous = XSetErrorHandler (hostErrorHandler);
    open ();
    runWithBlocks (30);
    c.run (display, parent, editor, *controller, handler);
    if (!c.removedAtOnce)
        runWithBlocks (60);
    close ();
    EXPECT_EQ (hostErrors, 0) << c.what;
    EXPECT_EQ (XSetErrorHandler (previous), &hostErrorHandler) << c.what << ": the host's handler was replaced";

    // The host's own connection still reports its errors to its handler.
    XSetErrorHandler (hostErrorHandler);
    const Window gone = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, gone);
    XMapWindow (display, gone);
    XSync (display, False);
    XSetErrorHandler (previous);
    EXPECT_EQ (hostErrors, 1) << c.what;
    EXPECT_EQ (hostErrorDisplay, display) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Moments, HostWindowGone, ::testing::ValuesIn (kGoneCases),
                          [] (const ::testing::TestParamInfo<GoneCase>& info) { return "case" + std::to_string (info.index); });

// With Xlib's default handler in place (which exits the process on an error), the editor's
// requests into the vanished window leave the process running.
TEST_F (InProcessEditor, ParentDestroyedUnderXlibsDefaultHandlerLeavesTheProcessRunning)
{
    auto* previous = XSetErrorHandler (nullptr);
    open ();
    auto* window = editor->getPlatformFrame ();
    destroyParent (display, parent);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    editor->getFrame ()->invalid ();
    window->drawPendingAreas ();
    pump (30);
    EXPECT_TRUE (window->isWindowGone ());
    controller->setParamNormalized (tolvane::Zoom, 4. / 6.);
    pump (30);
    close ();
    XSetErrorHandler (previous);
    SUCCEED () << "still running";
}

} // namespace
} // namespace editortest
