// AudioSystem: the engine's sound. It owns the back end (recording unless
// another is given), the master volume, and the list of sources that play;
// at the end of each frame it moves their voices on, ends finished ones and
// hands positions, gains and pitches to the back end.
//
//   engine.addSystem<AudioSystem>(engine);                    // recording
//   engine.addSystem<AudioSystem>(engine, openOpenAlBackend(error)); // the window (openal/)
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioSource;
class AudioListener;
class RecordingAudioBackend;
class ComponentRegistry;

class AudioSystem : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Audio; }
    // A null back end means the recording one.
    explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // Master volume, 0..1; it survives scene loads.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);
    // What the listener hears at: the master volume times the player's
    // own "MasterVolume" preference.
    float heardVolume();

    AudioBackend& backend() { return *backend_; }
    // The recording back end, or nullptr when another one sounds.
    RecordingAudioBackend* recording();

    // The running engine's system, or nullptr.
    static AudioSystem* current();

    void endFrame() override;

    // ---- used by sources and listeners
    VoiceId startVoice(AudioSource& source, VoiceStart start);
    void updateVoice(VoiceId id, const VoiceParams& params) { backend_->update(id, params); }
    void stopVoice(VoiceId id) { backend_->stop(id); }
    void sourcePlays(AudioSource& source);
    void sourceSilent(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    size_t playingSourceCount() const { return playing_.size(); }

private:
    void moveVoicesOn(AudioSource& source, float seconds);
    void updateListener();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1;
    VoiceId nextVoice_ = 1;
    std::vector<Ref<AudioSource>> playing_;
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace platform
