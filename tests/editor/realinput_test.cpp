// The editor of the built bundle in velmora-editor's own host (EditorWindow and EditorSession),
// driven by the X server's XTest input as a user drives it: a double-click and typing replace a
// field's text, the caret keys still edit it, an open menu highlights the entry under the pointer,
// and what is changed in the window reaches the processor with its next block.

#include "editorsession.h"
#include "editorwindow.h"
#include "realinput.h"
#include "statebytes.h"

#include "common/paramids.h"
#include "host/plugininstance.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace editortest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The band strips of the UI description at 100 %: strip b at x 10 + 178 b, y 354; its rows TYPE,
// FREQ, GAIN, Q, SLOPE at y 34 + 24 row, each field at x 54, 78 x 18.
enum Row
{
    kTypeRow,
    kFreqRow,
    kGainRow,
};
constexpr int fieldCentreX (int band) { return 10 + 178 * band + 54 + 39; }
constexpr int fieldCentreY (int row) { return 354 + 34 + 24 * row + 9; }

class ToolHost : public ::testing::Test
{
protected:
    void SetUp () override
    {
        if (!std::getenv ("DISPLAY"))
            GTEST_SKIP () << "no X display (run under xvfb-run)";
        ASSERT_TRUE (RealInput::available ()) << "xdotool is needed (scripts/install-deps.sh installs it)";
        std::string error;
        module = vmeqhost::Module::load (VMEQ_BUNDLE_PATH, error);
        ASSERT_NE (module, nullptr) << error;
        instance = vmeqhost::PluginInstance::create (module, vmeqhost::HostOptions (), error);
        ASSERT_NE (instance, nullptr) << error;
        ASSERT_TRUE (instance->start (vmeqhost::ProcessConfig (), error)) << error;
        window = vmeqeditor::EditorWindow::open (*instance, error);
        ASSERT_NE (window, nullptr) << error;
        session = std::make_unique<vmeqeditor::EditorSession> (*instance);
        input = std::make_unique<RealInput> (window->display ());
        window->pump (50);
    }

    void TearDown () override
    {
        session.reset ();
        window.reset ();
        if (instance)
        {
            std::string error;
            instance->stop (error);
            EXPECT_TRUE (instance->shutdown ().empty ());
        }
        instance.reset ();
        module.reset ();
    }

    void pump () { window->pump (5); }
    bool waitFor (const std::function<bool ()>& done) { return waitUntil (done, [this] { pump (); }); }
    /// Lets the editor take what the server has sent it.
    void settle (int ms = 150) { window->pump (ms); }

    double parameter (ParamID id) const { return instance->controller ()->getParamNormalized (id); }
    std::string parameterText (ParamID id) const { return instance->parameterText (id, parameter (id)); }

    void doubleClick (int x, int y)
    {
        ASSERT_TRUE (input->moveTo (window->window (), x, y));
        ASSERT_TRUE (input->click (1, 2));
        settle ();
    }

    /// The processor's own stored value of band's field (0 In .. 5 Order).
    double processorBandField (int band, int field)
    {
        std::vector<char> processorState, controllerState;
        std::string error;
        EXPECT_TRUE (instance->saveStates (processorState, controllerState, error)) << error;
        return vmeqbundle::getDouble (processorState, vmeqbundle::bandFieldOffset (band, field));
    }

    /// The colour of one pixel of the window, 0xRRGGBB.
    uint32_t pixelAt (int x, int y)
    {
        XSync (window->display (), False);
        XImage* image = XGetImage (window->display (), window->window (), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const uint32_t p = static_cast<uint32_t> (XGetPixel (image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage (image);
        return p;
    }

    std::shared_ptr<vmeqhost::Module> module;
    std::unique_ptr<vmeqhost::PluginInstance> instance;
    std::unique_ptr<vmeqeditor::EditorWindow> window;
    std::unique_ptr<vmeqeditor::EditorSession> session;
    std::unique_ptr<RealInput> input;
};

TEST_F (ToolHost, TypingAfterADoubleClickReplacesTheFieldsText)
{
    ASSERT_EQ (parameterText (tolvane::Band1_dB), "0.00");
    doubleClick (fieldCentreX (0), fieldCentreY (kGainRow));
    ASSERT_TRUE (input->type ("-6"));
    ASSERT_TRUE (input->key ("Return"));
    EXPECT_TRUE (waitFor ([&] { return std::abs (parameter (tolvane::Band1_dB) - 0.25) < 1e-9; }))
        << "the field committed " << parameterText (tolvane::Band1_dB);
    EXPECT_EQ (parameterText (tolvane::Band1_dB), "-6.00");
}

TEST_F (ToolHost, CaretKeysEditTheTextAfterADoubleClick)
{
    struct Case
    {
        const char* keys; // pressed after the double-click, before typing
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"Home", "1", "180"},          {"End", "0", "800"},       {"BackSpace", "440", "440"},
        {"Delete", "1000", "1000"},    {"End BackSpace", "5", "85"}, {"End shift+Home", "99", "99"},
    };
    for (const auto& c : cases)
    {
        ParamValue normalized = 0.;
        std::string error;
        ASSERT_TRUE (instance->setParameterFromText ("Band1_Hz", "80", normalized, error)) << error;
        settle ();
        doubleClick (fieldCentreX (0), fieldCentreY (kFreqRow));
        ASSERT_TRUE (input->key (c.keys));
        ASSERT_TRUE (input->type (c.typed));
        ASSERT_TRUE (input->key ("Return"));
        EXPECT_TRUE (waitFor ([&] { return parameterText (tolvane::Band1_Hz) == c.expected; }))
            << c.keys << " then " << c.typed << " gave " << parameterText (tolvane::Band1_Hz);
    }
}

TEST_F (ToolHost, AnOpenMenuHighlightsTheEntryUnderThePointer)
{
    // Band 1's TYPE menu (y 388..406) opens its seven rows of 19 pixels above itself, from y 255.
    const int menuX = fieldCentreX (0), menuY = fieldCentreY (kTypeRow);
    const int listTop = 388 - 7 * 19;
    auto rowY = [&] (int row) { return listTop + 19 * row + 9; };
    const int probeX = 10 + 54 + 74; // right of the titles, inside the row's highlight
    const uint32_t closed = pixelAt (probeX, rowY (4));
    ASSERT_TRUE (input->moveTo (window->window (), menuX, menuY));
    ASSERT_TRUE (input->click (1));
    ASSERT_TRUE (waitFor ([&] { return pixelAt (probeX, rowY (4)) != closed; })) << "no list opened above the menu";
    const uint32_t plain = pixelAt (probeX, rowY (4));
    ASSERT_EQ (pixelAt (probeX, rowY (3)), plain);

    ASSERT_TRUE (input->moveTo (window->window (), menuX, rowY (3)));
    EXPECT_TRUE (waitFor ([&] { return pixelAt (probeX, rowY (3)) != plain; })) << "the entry under the pointer";
    EXPECT_EQ (pixelAt (probeX, rowY (4)), plain);
    std::string error;
    EXPECT_TRUE (window->screenshot (std::string (VMEQ_TEST_OUTPUT_DIR) + "/menu-hover.png", error)) << error;

    ASSERT_TRUE (input->moveTo (window->window (), menuX, rowY (5)));
    EXPECT_TRUE (waitFor ([&] { return pixelAt (probeX, rowY (5)) != plain; }));
    EXPECT_TRUE (waitFor ([&] { return pixelAt (probeX, rowY (3)) == plain; })) << "the old entry still lit";
    EXPECT_EQ (parameter (tolvane::Band1_Type), 0.) << "hovering chose an entry";

    ASSERT_TRUE (input->click (1));
    EXPECT_TRUE (waitFor ([&] { return parameterText (tolvane::Band1_Type) == "Low Pass"; }))
        << parameterText (tolvane::Band1_Type);
}

TEST_F (ToolHost, WhatIsChangedInTheWindowReachesTheProcessorWithItsNextBlock)
{
    ASSERT_EQ (session->playBlock (), kResultOk);
    ASSERT_DOUBLE_EQ (processorBandField (0, 3), 0.5);

    doubleClick (fieldCentreX (0), fieldCentreY (kGainRow));
    ASSERT_TRUE (input->type ("-6"));
    ASSERT_TRUE (input->key ("Return"));
    ASSERT_TRUE (waitFor ([&] { return std::abs (parameter (tolvane::Band1_dB) - 0.25) < 1e-9; }));
    EXPECT_DOUBLE_EQ (processorBandField (0, 3), 0.5) << "the processor changed before its next block";
    ASSERT_EQ (session->playBlock (), kResultOk);
    EXPECT_DOUBLE_EQ (processorBandField (0, 3), 0.25);

    // A click on the Bypass switch (864, 12, 26 x 16) in the header.
    ASSERT_TRUE (input->moveTo (window->window (), 877, 20));
    ASSERT_TRUE (input->click (1));
    ASSERT_TRUE (waitFor ([&] { return parameter (tolvane::Bypass) == 1.; }));
    ASSERT_EQ (session->playBlock (), kResultOk);
    std::vector<char> processorState, controllerState;
    std::string error;
    ASSERT_TRUE (instance->saveStates (processorState, controllerState, error)) << error;
    EXPECT_GT (vmeqbundle::getInt32 (processorState, 0), 0) << "the processor is not bypassed";
}

} // namespace
} // namespace editortest
