#include "enemies/props/SelfDestroy.h"

#include "platform/core/Engine.h"

namespace game {

// The first request wins: asking again on later frames could only ask for a
// later removal, so it is asked once.
void DesrtoyeBlodd::onFrame() {
    if (requested_) return;
    requested_ = true;
    engine().destroy(&object(), kLifeTime);
}

void Destroy::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("lifetime", lifetime);
}

void Destroy::onWake() { engine().destroy(&object(), lifetime); }

}  // namespace game
