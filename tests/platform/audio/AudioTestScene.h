// The shared headless engine (its sound back end records), and clips of a given
// length made of silence.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/TestEngine.h"

namespace audiotest {

// Gives audio tests a running engine to put sources in, silent clips of a chosen length, and a
// fixed frame step to move time on, so that what was played can be read from the recording back
// end.
constexpr float kFrame = 1.f / 60.f;

inline std::shared_ptr<platform::AudioClip> makeClip(std::string name, float seconds, int rate = 22050) {
    auto clip = std::make_shared<platform::AudioClip>(rate, std::vector<int16_t>(size_t(seconds * float(rate)), 0));
    clip->name = std::move(name);
    return clip;
}

struct AudioScene {
    // Must stay declared before audio and record: members are initialised in declaration order,
    // and both references are taken from the engine.
    testsupport::TestEngine engine;
    platform::AudioSystem& audio = engine.audio();
    platform::RecordingAudioBackend& record = *audio.recording();

    platform::AudioSource& source(const std::string& name, platform::Vec3 at = {}) {
        platform::SceneObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        auto* s = o.addComponent<platform::AudioSource>();
        s->playOnAwake = false;
        return *s;
    }
    // Rounds to the nearest whole frame: 0.25 s gives 15 + 0.5, cut to 15 frames.
    void runSeconds(float seconds) { engine.runFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
};

}  // namespace audiotest
