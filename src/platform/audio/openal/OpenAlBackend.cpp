/*
 * Plays voices through OpenAL sources and buffers. start() gets the clip's buffer and a source,
 * applies the parameters and files the source under the voice id; update() and stop() look the id
 * up and ignore one they don't find. Stopped sources go to a free list for reuse, while a buffer
 * is shared by the voices of its clip and deleted by endFrame() once the clip is gone. The AL
 * calls act on the current context, which openOpenAlBackend sets before it builds the back end.
 */
#include "platform/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Our space is left-handed with z forward; OpenAL's is right-handed with -z
// forward: mirroring z maps one onto the other.
void toAl(Vec3 v, ALfloat out[3]) {
    // For example (1, 2, 3) becomes (1, 2, -3). The same mapping serves positions and directions.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// A volume scale may lift one-shots above full gain.
constexpr ALfloat kMaxSourceGain = 4.f;

class OpenAlBackend : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // With the rolloff factor of 1 set in apply(), a source with minimum distance 20 heard
        // from 40 away has a gain of 20 / 40 = 0.5. The clamped model holds the gain at 1 nearer
        // than the minimum and stops the fall at the maximum.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    ~OpenAlBackend() override {
        // The order matters: release() detaches the buffers and moves the voices' sources to
        // freeSources_, so the next loop deletes those too. Buffers can be deleted only once no
        // source uses them, and all of this needs the context, which goes before its device.
        for (auto& [id, voice] : voices_) release(voice.source);
        for (ALuint s : freeSources_) alDeleteSources(1, &s);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "OpenAL Soft"; }

    void start(const VoiceStart& voice) override {
        // Nothing is filed for a missing or empty clip, so later update() and stop() calls for
        // this id have no effect.
        if (!voice.clip || voice.clip->samples().empty()) return;
        ALuint buffer = bufferFor(voice.clip);
        ALuint source = acquireSource();
        if (!buffer || !source) return;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // A reused source still has the settings of its last voice, so looping, the gain cap and
        // the parameters are set again for every start.
        alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
        apply(source, voice.params);
        // Counted within the buffer attached above; set before the play call, it takes effect as
        // the source starts.
        if (voice.offset > 0) alSourcef(source, AL_SEC_OFFSET, voice.offset);
        alSourcePlay(source);
        voices_[voice.id] = Voice{source, voice.clip};
    }

    void update(VoiceId id, const VoiceParams& params) override {
        auto it = voices_.find(id);
        if (it != voices_.end()) apply(it->second.source, params);
    }

    void stop(VoiceId id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        release(it->second.source);
        voices_.erase(it);
    }

    void setListener(Vec3 position, Quat rotation, float volume) override {
        ALfloat p[3];
        toAl(position, p);
        alListenerfv(AL_POSITION, p);
        // OpenAL takes the orientation as six floats, the forward vector first and then up.
        ALfloat orientation[6];
        toAl(rotation * Vec3::forward(), orientation);
        toAl(rotation * Vec3::up(), orientation + 3);
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, volume);
    }

    void endFrame() override { dropUnusedBuffers(); }

private:
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // kept while it sounds
    };
    struct Buffer {
        ALuint id = 0;
        // Weak, so that the cache doesn't keep a clip alive; its expiry tells dropUnusedBuffers
        // that the buffer can go.
        std::weak_ptr<const AudioClip> clip;
    };

    // Both branches set the relative flag, position and rolloff, so a voice can change between
    // spatial and not spatial while it plays.
    static void apply(ALuint source, const VoiceParams& p) {
        // OpenAL rejects a negative gain, which would leave the previous one in force.
        alSourcef(source, AL_GAIN, std::max(0.f, p.gain));
        // OpenAL plays forwards only, at a pitch above 0.
        alSourcef(source, AL_PITCH, std::max(0.01f, std::fabs(p.pitch)));
        if (p.spatial) {
            ALfloat pos[3];
            toAl(p.position, pos);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(source, AL_POSITION, pos);
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
            // Kept at or above the reference distance: a minimum of 20 with a maximum of 5 gives
            // 20 for both, which means full loudness at any distance.
            alSourcef(source, AL_MAX_DISTANCE, std::max(std::max(0.01f, p.minDistance), p.maxDistance));
            alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
        } else {
            // Heard as if at the listener.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
        }
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        // The address alone is not enough to reuse a buffer; its weak pointer must still lead to
        // this very clip.
        if (it != buffers_.end() && it->second.clip.lock() == clip) return it->second.id;
        if (it != buffers_.end()) {  // an old clip at the same address
            alDeleteBuffers(1, &it->second.id);
            buffers_.erase(it);
        }
        // OpenAL holds an error until it is read, so an old one is cleared here; otherwise the
        // check below would blame this clip for it.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        const auto& samples = clip->samples();
        alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->sampleRate());
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            warnOnce("could not load clip \"" + clip->name + "\" (OpenAL error " + std::to_string(err) + ")");
            if (id) alDeleteBuffers(1, &id);
            // The failure is not cached, so the next start of this clip tries again.
            return 0;
        }
        buffers_[clip.get()] = Buffer{id, clip};
        return id;
    }

    // Takes the most recently freed source, or creates one when none is free. Returns 0 when
    // OpenAL can't give another, and start() then drops the voice.
    ALuint acquireSource() {
        if (!freeSources_.empty()) {
            ALuint s = freeSources_.back();
            freeSources_.pop_back();
            return s;
        }
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            warnOnce("out of OpenAL sources: some sounds are not played");
            return 0;
        }
        return s;
    }

    // Leaves voices_ alone: stop() erases the entry itself, and the destructor calls this while it
    // walks the map.
    void release(ALuint source) {
        alSourceStop(source);
        // OpenAL refuses to delete a buffer that is still attached to a source, so an idle source
        // must let go of it.
        alSourcei(source, AL_BUFFER, 0);
        freeSources_.push_back(source);
    }

    // Buffers of clips that no longer exist (and so no voice plays).
    void dropUnusedBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The flag is shared by both callers, so one warning is logged in the life of the back end,
    // whichever cause comes first.
    void warnOnce(const std::string& what) {
        if (warned_) return;
        warned_ = true;
        Log::warning("audio: " + what);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<ALuint> freeSources_;
    bool warned_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& error, const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        error = "no audio output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // A context may exist and still fail to become current; it has to be destroyed before its
        // device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device gave no OpenAL context";
        return nullptr;
    }
    // From here the back end owns the device and the context, and its destructor frees them.
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform
