// Sanitizer runs of the window tests: the GL driver's own one-time
// allocations (dispatch tables, driver state) are not ours to free. The
// driver is kept loaded for the whole program so the leak report at exit
// can name those libraries, and they are suppressed by name; anything our
// code leaks is still reported.
#include <gtest/gtest.h>

#include "platform/sdl/GlContext.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLdispatch.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libepoxy.so\n"
           "leak:libSDL2\n"
           "leak:libX11.so\n"
           "leak:libdbus\n";
}

// Held for the whole run; outside any unnamed namespace so that an
// optimising build cannot drop the pointer and leave the context unreachable.
platform::GlContext* gKeptGlContext = nullptr;

namespace {

class KeepGlDriverLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        platform::ContextOptions hidden;
        hidden.visible = false;
        std::string error;
        // Never closed: closing the last GL window unloads the driver.
        if (!gKeptGlContext) gKeptGlContext = platform::GlContext::open(hidden, error).release();
    }
};

const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

}  // namespace
