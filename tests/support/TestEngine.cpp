/*
 * Builds an engine from the test's seed and screen, then adds the standard systems with its
 * service settings.
 */
#include "support/TestEngine.h"

namespace testsupport {

TestEngine::TestEngine(TestEngineConfig config) : Engine(platform::EngineConfig{config.seed, config.screen}) {
    platform::StandardSystemsConfig systems;
    systems.services = std::move(config.services);
    platform::addStandardSystems(*this, std::move(systems));
}

}  // namespace testsupport
