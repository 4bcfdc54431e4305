/*
 * Applies one stored index to three separate lists when the scene wakes. Each step checks the
 * index against its own list, so a list that is too short drops only its own step.
 */
#include "frontend/splash/SceneHandler.h"

#include <string>

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderSettings.h"

namespace game {

int SceneHandler::location() const { return engine().prefs().getInt(keys::location); }

// Good indices run from 0 to size - 1: with 3 entries, 2 passes and 3 warns. An empty list rejects
// every index.
bool SceneHandler::reaches(size_t size, const char* list) const {
    const int at = location();
    if (at >= 0 && static_cast<size_t>(at) < size) return true;
    platform::Log::warning("SceneHandler on \"" + object().name() + "\": \"location\" " + std::to_string(at) +
                           " is outside " + list + " (" + std::to_string(size) + " entries)");
    return false;
}

void SceneHandler::onWake() {
    // All go off first, so a variant authored active does not stay on beside the chosen one. If
    // the index misses the list, they all stay off.
    for (auto& variant : AllScens)
        if (variant) variant->setActive(false);
    showVariant();
    paintSky();
    playMusic();
}

void SceneHandler::showVariant() {
    if (!reaches(AllScens.size(), "AllScens")) return;
    AllScens[static_cast<size_t>(location())]->setActive(true);
}

void SceneHandler::paintSky() {
    if (!reaches(skys.size(), "skys")) return;
    const auto& sky = skys[static_cast<size_t>(location())];
    auto* air = engine().findObjectOfType<platform::RenderSettings>();
    // An empty sky slot or a scene without RenderSettings keeps its sky as it was.
    if (!sky || !air) return;
    air->skyTopColor = sky->color;
    air->skyHorizonColor = sky->emission;
}

void SceneHandler::playMusic() {
    if (!reaches(clipsmy.size(), "clipsmy")) return;
    audiomy->clip = clipsmy[static_cast<size_t>(location())];
    audiomy->Play();
    // Other clips play at the volume the source already has.
    if (audiomy->clip && audiomy->clip->name == "bg2") audiomy->setVolume(kQuietClipVolume);
}

}  // namespace game
