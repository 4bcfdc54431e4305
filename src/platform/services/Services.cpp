/*
 * Builds the services from the engine's clock and the settings, and passes the end of each frame
 * on to the browser and application controls.
 */
#include "platform/services/Services.h"

namespace platform {

Services::Services(Engine& engine, const ServiceSettings& settings)
    : ads_(engine.time()), browser_(settings.browser), social_(engine.time()), packages_(settings.packages) {}

Services& Services::current() { return Engine::current().system<Services>(); }

void Services::endFrame() {
    browser_.reapFinished();
    app_.frameEnded();
}

}  // namespace platform
