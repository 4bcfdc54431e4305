// RecordingAudioBackend: the headless back end. It sounds nothing and keeps,
// for every voice started, what was played, when, where, how loud and at
// which pitch, so tests and balancing runs can check the game's sound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Time.h"

namespace platform {

struct PlayedSound {
    VoiceId id = 0;
    uint64_t frame = 0;        // engine frame it started in
    double time = 0;           // scaled game time it started at
    std::string clip;          // clip name
    std::string source;        // name of the object holding the source
    Vec3 position;
    bool spatial = true;
    float volume = 1;          // source volume (already clamped)
    float volumeScale = 1;     // one-shot scale (1 for the main clip)
    float listenerVolume = 1;  // master volume at the start
    float loudness = 1;        // volume x volumeScale x listenerVolume
    float pitch = 1;
    float minDistance = 1;
    float maxDistance = 500;
    bool loop = false;
    bool oneShot = false;
    bool stopped = false;      // stopped or finished since
    uint64_t stopFrame = 0;
};

class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(const Time& time) : time_(time) {}

    void start(const VoiceStart& voice) override;
    void update(VoiceId id, const VoiceParams& params) override;
    void stop(VoiceId id) override;
    void setListener(Vec3 position, Quat rotation, float volume) override;
    const char* name() const override { return "recording"; }

    // Every voice started, oldest first.
    const std::vector<PlayedSound>& played() const { return played_; }
    std::vector<PlayedSound> playedClip(std::string_view clipName) const;
    const PlayedSound* last() const { return played_.empty() ? nullptr : &played_.back(); }
    int activeCount() const;
    void clear() { played_.clear(); }

    Vec3 listenerPosition() const { return listenerPosition_; }
    Quat listenerRotation() const { return listenerRotation_; }
    float listenerVolume() const { return listenerVolume_; }

private:
    PlayedSound* find(VoiceId id);

    const Time& time_;
    std::vector<PlayedSound> played_;
    Vec3 listenerPosition_;
    Quat listenerRotation_;
    float listenerVolume_ = 1;
};

}  // namespace platform
