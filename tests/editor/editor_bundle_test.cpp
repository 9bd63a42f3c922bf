// The editor of the built bundle, opened through our host as Linux hosts open it: its size and
// zoom steps, synthetic X input reaching the host as one edit, and the live display end to end
// (audio through the processor, display blocks through a host queue, the message fallback, or
// Ardour 7's way) changing the curve's pixels. Screenshots are written as test artefacts.

#include "editorwindow.h"
#include "musicsignal.h"

#include "common/paramids.h"
#include "host/plugininstance.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using vmeqhost::EditCall;
using vmeqhost::HostOptions;

struct Flavour
{
    const char* name;
    HostOptions options;
};

HostOptions withQueue ()
{
    HostOptions options;
    options.offerQueue = true;
    return options;
}

/// Pixels of a PNG, 0x00RRGGBB.
std::vector<uint32_t> readPixels (const std::string& path, int& width, int& height)
{
    std::vector<uint32_t> pixels;
    cairo_surface_t* surface = cairo_image_surface_create_from_png (path.c_str ());
    if (cairo_surface_status (surface) == CAIRO_STATUS_SUCCESS)
    {
        width = cairo_image_surface_get_width (surface);
        height = cairo_image_surface_get_height (surface);
        const int stride = cairo_image_surface_get_stride (surface);
        const unsigned char* data = cairo_image_surface_get_data (surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back (reinterpret_cast<const uint32_t*> (data + y * stride)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy (surface);
    return pixels;
}

class BundleEditor : public ::testing::TestWithParam<Flavour>
{
protected:
    void SetUp () override
    {
        if (!std::getenv ("DISPLAY"))
            GTEST_SKIP () << "no X display (run under xvfb-run)";
        std::string error;
        module = vmeqhost::Module::load (VMEQ_BUNDLE_PATH, error);
        ASSERT_NE (module, nullptr) << error;
        instance = vmeqhost::PluginInstance::create (module, GetParam ().options, error);
        ASSERT_NE (instance, nullptr) << error;
        ASSERT_TRUE (instance->start (config, error)) << error;
        window = vmeqeditor::EditorWindow::open (*instance, error);
        ASSERT_NE (window, nullptr) << error;
    }

    void TearDown () override
    {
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

    void playBlocks (int count)
    {
        for (int block = 0; block < count; ++block)
        {
            for (int32 i = 0; i < config.maxSamplesPerBlock; ++i)
            {
                const float s = signal.next ();
                buffers.input (0)[i] = s;
                buffers.input (1)[i] = s;
            }
            ASSERT_EQ (instance->process (buffers, config.maxSamplesPerBlock), kResultOk);
            window->pump (2);
        }
    }

    std::string artefact (const std::string& stem) const
    {
        return std::string (VMEQ_TEST_OUTPUT_DIR) + "/" + stem + "-" + GetParam ().name + ".png";
    }

    vmeqhost::ProcessConfig config;
    std::shared_ptr<vmeqhost::Module> module;
    std::unique_ptr<vmeqhost::PluginInstance> instance;
    std::unique_ptr<vmeqeditor::EditorWindow> window;
    vmeqeditor::MusicSignal signal {48000.};
    vmeqhost::AudioBuffers<float> buffers {2, 1024};
};

TEST_P (BundleEditor, OpensAtItsSizeAndFollowsZoomSteps)
{
    EXPECT_EQ (window->width (), 900);
    EXPECT_EQ (window->height (), 524);
    const double factors[] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
    for (int index : {6, 0, 3, 2})
    {
        instance->controller ()->setParamNormalized (tolvane::Zoom, index / 6.);
        window->pump (20);
        EXPECT_EQ (window->width (), int (std::lround (900 * factors[index]))) << index;
        EXPECT_EQ (window->height (), int (std::lround (524 * factors[index]))) << index;
        ViewRect size;
        window->view ()->getSize (&size);
        EXPECT_EQ (size.getWidth (), window->width ()) << index;
    }
}

TEST_P (BundleEditor, DragOnAFieldIsOneEditAtTheHost)
{
    // Band 2's GAIN field: band strip at x 188, field at (54, 82) size 78 x 18, strip at y 354.
    const int x = 188 + 54 + 39, y = 354 + 82 + 9;
    window->pump (20);
    instance->handler ().clearCalls ();
    ASSERT_TRUE (window->sendButton (x, y, Button1, true, 0, 100));
    window->pump (0);
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (window->sendMotion (x, y - 12 * step, Button1Mask, 100 + step));
        window->pump (0);
    }
    ASSERT_TRUE (window->sendButton (x, y - 48, Button1, false, Button1Mask, 200));
    window->pump (20);
    const auto calls = instance->handler ().calls ();
    ASSERT_GE (calls.size (), 3u);
    EXPECT_EQ (calls.front ().kind, EditCall::beginEdit);
    EXPECT_EQ (calls.front ().id, tolvane::Band2_dB);
    EXPECT_EQ (calls.back ().kind, EditCall::endEdit);
    EXPECT_EQ (instance->handler ().openEdits (), 0);
    EXPECT_GT (instance->controller ()->getParamNormalized (tolvane::Band2_dB), 0.5);
}

TEST_P (BundleEditor, AudioMovesTheSpectrumOnScreen)
{
    std::string error;
    window->pump (40);
    const std::string before = artefact ("editor-silent");
    ASSERT_TRUE (window->screenshot (before, error)) << error;
    // A visible curve: band 3 cut by 6 dB at 1 kHz.
    ParamValue value = 0.;
    ASSERT_TRUE (instance->setParameterFromText ("Band3_dB", "-6", value, error)) << error;
    ASSERT_TRUE (instance->setParameterFromText ("Band3_Hz", "1000", value, error)) << error;
    playBlocks (120);
    window->pump (60);
    const std::string after = artefact ("editor-playing");
    ASSERT_TRUE (window->screenshot (after, error)) << error;

    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    const auto silent = readPixels (before, w0, h0);
    const auto playing = readPixels (after, w1, h1);
    ASSERT_EQ (w0, 900);
    ASSERT_EQ (w1, 900);
    ASSERT_EQ (h0, h1);
    // In the curve view (x 10..890, y 46..346) the spectrum fill now covers many pixels.
    int changed = 0;
    for (int y = 50; y < 340; ++y)
        for (int x = 20; x < 880; ++x)
            changed += silent[size_t (y * w0 + x)] != playing[size_t (y * w0 + x)];
    EXPECT_GT (changed, 20000) << "the spectrum did not reach the screen";
    // The curve dips at 1 kHz: at x = 10 + 880 * ln(100) / ln(2200) the curve line lies below 0 dB
    // (y 196) by about 6 dB at 10 px per dB, so near y 196 + 60 the line colour shows.
    const int xc = 10 + int (std::lround (880. * std::log (100.) / std::log (2200.)));
    bool lineBelowZero = false;
    for (int y = 230; y < 270; ++y)
    {
        const uint32_t p = playing[size_t (y * w1 + xc)];
        const int r = int (p >> 16), g = int ((p >> 8) & 0xFF), b = int (p & 0xFF);
        lineBelowZero |= r > 180 && g > 120 && b < 120; // the amber curve
    }
    EXPECT_TRUE (lineBelowZero);
}

INSTANTIATE_TEST_SUITE_P (Hosts, BundleEditor,
                          ::testing::Values (Flavour {"queue", withQueue ()}, Flavour {"messages", HostOptions ()},
                                             Flavour {"ardour7", HostOptions::ardour7 ()}),
                          [] (const ::testing::TestParamInfo<Flavour>& info) { return std::string (info.param.name); });

} // namespace
