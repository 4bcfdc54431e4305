// AudioSource: plays clips from its object's position: its main clip
// (Play/Stop, optionally looping) and any number of one-shots layered on top
// (PlayOneShot). Sources sound through the engine's AudioSystem; without one
// a source plays nothing and says so in the log once.
//
// Playback runs in real (unscaled) time at the source's pitch, so a paused
// game does not hold its sounds; game code lowers the pitch for slow motion.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
public:
    // ---- authored
    std::shared_ptr<AudioClip> clip;
    float pitch = 1;
    float minDistance = 1;    // full loudness up to this distance
    float maxDistance = 500;  // no further rolloff beyond it
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source is enabled
    bool spatial = true;      // false: heard the same everywhere (music, clicks)

    // Volume, always within 0..1.
    float volume() const { return mathf::clamp01(volume_); }
    void setVolume(float v) { volume_ = mathf::clamp01(v); }

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Plays `clip` from its beginning (again, when it already plays).
    void Play();
    // Plays `oneShot` once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    // Stops the main clip and every one-shot.
    void Stop();
    // True while the main clip or a one-shot plays.
    bool isPlaying() const { return main_.active || !oneShots_.empty(); }
    // Seconds into the main clip.
    float time() const { return main_.active ? main_.time : 0.f; }

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float time = 0;
        float volumeScale = 1;
        bool active = false;
    };
    AudioSystem* audio();
    VoiceParams params(float volumeScale) const;

    float volume_ = 1;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace platform
