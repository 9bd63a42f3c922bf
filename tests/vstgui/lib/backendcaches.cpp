// Frees cairo's and fontconfig's process-wide caches after the last test, so that the leak
// checker of the sanitizer build reports only leaks of our own.

#include "vstgui/lib/platform/cairo/offscreen.h"
#include <gtest/gtest.h>

namespace {
class BackendCaches : public ::testing::Environment
{
public:
    void TearDown () override { VSTGUI::releaseCairoBackendCaches (); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment (new BackendCaches);
} // namespace
