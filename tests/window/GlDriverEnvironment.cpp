// Sanitizer runs of the window tests: the GL driver's own one-time
// allocations (dispatch tables, driver state) are not ours to free. The
// driver is kept loaded for the whole program so the leak report at exit
// can name those libraries, and they are suppressed by name; anything our
// code leaks is still reported.
#include <gtest/gtest.h>

#include <cstdlib>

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
        // The driver's shader cache writes from a thread of its own, which
        // the driver's exit handler stops just before the leak checker
        // stops every thread to scan them; the writer runs at the lowest
        // priority, so on a busy machine it is still going away while the
        // checker works. Without the cache no driver thread ends at exit
        // (and the tests leave no cache files behind). Set before the
        // driver first loads; a value given from outside is kept.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        platform::ContextOptions hidden;
        hidden.visible = false;
        std::string error;
        // Never closed: closing the last GL window unloads the driver.
        if (!gKeptGlContext) gKeptGlContext = platform::GlContext::open(hidden, error).release();
    }
};

const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

}  // namespace
