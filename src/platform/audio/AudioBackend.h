// AudioBackend: where the AudioSystem's voices sound. The window uses OpenAL
// Soft (audio/openal/); headless runs and tests use the recording back end,
// which keeps what was played instead of sounding it.
//
// A voice is one playing clip: the main clip of a source or one of its
// one-shots. Gains given to a back end already include the source volume and
// the volume scale; the listener volume is set separately.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace platform {

using VoiceId = uint32_t;

// What may change while a voice plays.
struct VoiceParams {
    Vec3 position;           // world position (ignored when not spatial)
    float gain = 1;          // source volume x volume scale
    float pitch = 1;
    float minDistance = 1;   // full loudness up to here, then rolls off
    float maxDistance = 500; // no further rolloff beyond here
    bool spatial = true;
};

struct VoiceStart {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    bool loop = false;
    bool oneShot = false;
    float offset = 0;          // seconds into the clip
    std::string sourceName;    // the object holding the source, for records and logs
    float volume = 1;          // source volume at the start
    float volumeScale = 1;     // one-shot scale (1 for the main clip)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(const VoiceStart& voice) = 0;
    virtual void update(VoiceId id, const VoiceParams& params) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void setListener(Vec3 position, Quat rotation, float volume) = 0;
    // Once per frame after all voices were updated.
    virtual void endFrame() {}
    virtual const char* name() const = 0;
};

}  // namespace platform
