/*
 * Keeps the playback time of the sources' voices and drives the back end from it. Sources start
 * voices here and enter playing_; endFrame then sets the listener, moves the voices on by unscaled
 * time, stops those past their clip's length, drops sources that fell silent and closes the back
 * end's frame. Sources and listeners are held as Refs that can become empty, so both lists are
 * swept for such entries.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PrefStore.h"

namespace platform {

// The fallback recorder keeps a reference to the engine's Time, so the engine has to outlive it.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>(engine.time())) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findSystem<AudioSystem>() : nullptr;
}

void AudioSystem::setListenerVolume(float v) { listenerVolume_ = mathf::clamp01(v); }

RecordingAudioBackend* AudioSystem::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

VoiceId AudioSystem::startVoice(AudioSource&, VoiceStart start) {
    updateListener();  // the voice starts at this moment's master volume
    start.id = nextVoice_++;
    backend_->start(start);
    return start.id;
}

void AudioSystem::sourcePlays(AudioSource& source) {
    // One entry per source, however many voices it has: a second entry would move its voices on
    // twice a frame.
    for (const auto& r : playing_)
        if (r.get() == &source) return;
    playing_.emplace_back(&source);
}

void AudioSystem::sourceSilent(AudioSource& source) {
    std::erase_if(playing_, [&](const Ref<AudioSource>& r) { return r.rawUnchecked() == &source; });
}

void AudioSystem::addListener(AudioListener& listener) {
    // Taking it out first avoids a duplicate and puts a listener that is enabled again at the
    // back, where updateListener looks.
    removeListener(listener);
    listeners_.emplace_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r.rawUnchecked() == &listener; });
}

// The player's master volume ("MasterVolume", 0..1, 1 when unset) scales
// whatever master volume the scene set, sound or music alike.
float AudioSystem::heardVolume() {
    float master = engine_.prefs().getFloat("MasterVolume", 1.f);
    // A NaN or infinite preference counts as unset. With a scene volume of 0.5 and a preference of
    // 0.5, sounds are heard at 0.25.
    if (!std::isfinite(master)) master = 1.f;
    return listenerVolume_ * mathf::clamp01(master);
}

void AudioSystem::updateListener() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
    // Without a listener the default position and rotation are used, and the master volume still
    // applies.
    if (listeners_.empty()) {
        backend_->setListener({}, {}, heardVolume());
        return;
    }
    const Transform& t = listeners_.back()->transform();
    backend_->setListener(t.position(), t.rotation(), heardVolume());
}

void AudioSystem::moveVoicesOn(AudioSource& source, float seconds) {
    // The sign of the pitch is dropped: 0.1 s at pitch -2 moves a voice 0.2 s forwards.
    float step = seconds * std::fabs(source.pitch);
    auto finished = [&](AudioSource::Voice& v, bool loops) {
        float length = v.clip->length();
        v.time += step;
        if (!loops) return v.time >= length;
        // Keeps the remainder when wrapping: a 2 s loop at 1.9 s moved by 0.3 s lands at 0.2 s. An
        // empty clip has length 0, and fmod by 0 would give NaN.
        if (length > 0) v.time = std::fmod(v.time, length);
        return false;
    };
    if (source.main_.active) {
        if (finished(source.main_, source.loop)) {
            backend_->stop(source.main_.id);
            source.main_.active = false;
        } else {
            backend_->update(source.main_.id, source.params(1.f));
        }
    }
    std::erase_if(source.oneShots_, [&](AudioSource::Voice& v) {
        if (!finished(v, false)) {
            backend_->update(v.id, source.params(v.volumeScale));
            return false;
        }
        backend_->stop(v.id);
        return true;
    });
}

void AudioSystem::endFrame() {
    updateListener();
    float seconds = engine_.time().unscaledDeltaTime();
    for (auto& r : playing_)
        if (AudioSource* source = r.get()) moveVoicesOn(*source, seconds);
    // Runs after the moves, so a source whose last voice ended in this frame leaves the list at
    // once.
    std::erase_if(playing_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
    backend_->endFrame();
}

}  // namespace platform
