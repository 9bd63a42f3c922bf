// cairo and fontconfig keep process-wide caches that the loaded module filled; this frees them
// after the last test, so that the leak checker of the sanitizer build sees only what the editor
// itself might have lost. Linked into the test programs that open the built bundle.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {
class FreeDrawingCaches : public ::testing::Environment
{
public:
    void TearDown () override
    {
        cairo_debug_reset_static_data ();
        FcFini ();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment (new FreeDrawingCaches);
} // namespace
