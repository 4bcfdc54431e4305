// Dresses a scene when it wakes with one of its environment variants, the
// one at the stored index "location" (never written, so the first): that
// variant's objects are the only ones active, its sky material becomes the
// scene's sky and its clip plays on the music source ("bg2" at volume 0.2).
//
// A sky material paints the sky of the scene's RenderSettings: its colour
// is the top of the sky, its emission the horizon. A stored index that one
// of the lists does not reach skips that list's step, with one log line.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace game {

class SceneHandler : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> AllScens;
    std::vector<std::shared_ptr<platform::Material>> skys;
    platform::Ref<platform::AudioSource> audiomy;
    std::vector<std::shared_ptr<platform::AudioClip>> clipsmy;

    static constexpr float kQuietClipVolume = 0.2f;

    void describe(platform::Fields& f) override {
        f.field("AllScens", AllScens).field("skys", skys).field("audiomy", audiomy).field("clipsmy", clipsmy);
    }
    void onWake() override;

private:
    int location() const;
    void showVariant();
    void paintSky();
    void playMusic();
    bool reaches(size_t size, const char* list) const;
};

}  // namespace game
