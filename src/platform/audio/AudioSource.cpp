/*
 * Turns a source's settings into voices of the AudioSystem and keeps a Voice record for them:
 * main_ for the clip, oneShots_ for the layers on top. Play and PlayOneShot fill a VoiceStart,
 * store the id that startVoice returns, then list the source with sourcePlays so that the system's
 * endFrame moves it on. The system, a friend, retires finished records itself; Stop clears them
 * from this side.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void AudioSource::describe(Fields& f) {
    Component::describe(f);
    f.field("clip", clip)
        .field("volume", volume_)
        .field("pitch", pitch)
        .field("minDistance", minDistance)
        .field("maxDistance", maxDistance)
        .field("loop", loop)
        .field("playOnAwake", playOnAwake)
        .field("spatial", spatial);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

AudioSystem* AudioSource::audio() {
    AudioSystem* system = engine().findSystem<AudioSystem>();
    if (!system) warnOnce("AudioSource on \"" + object().name() + "\": the engine has no AudioSystem, nothing is played");
    return system;
}

VoiceParams AudioSource::params(float volumeScale) const {
    VoiceParams p;
    p.position = transform().position();
    // The clamped volume times the scale: volume 0.5 at scale 2 gives a gain of 1.
    p.gain = volume() * volumeScale;
    p.pitch = pitch;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.spatial = spatial;
    return p;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem* system = audio();
    if (!system) return;
    // main_ holds a single id, so the old voice has to end before its id is overwritten; nothing
    // could stop it afterwards.
    if (main_.active) system->stopVoice(main_.id);
    VoiceStart start;
    start.clip = clip;
    start.params = params(1.f);
    start.loop = loop;
    start.sourceName = object().name();
    start.volume = volume();
    main_ = Voice{system->startVoice(*this, std::move(start)), clip, 0.f, 1.f, true};
    system->sourcePlays(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning("AudioSource on \"" + object().name() + "\": PlayOneShot was given no clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    AudioSystem* system = audio();
    if (!system) return;
    VoiceStart start;
    // Copied rather than moved, because the Voice record below takes the pointer too and the
    // system reads the clip's length from it.
    start.clip = oneShot;
    start.params = params(volumeScale);
    start.oneShot = true;
    start.sourceName = object().name();
    start.volume = volume();
    start.volumeScale = volumeScale;
    VoiceId id = system->startVoice(*this, std::move(start));
    oneShots_.push_back(Voice{id, std::move(oneShot), 0.f, volumeScale, true});
    system->sourcePlays(*this);
}

void AudioSource::Stop() {
    if (!isPlaying()) return;
    if (AudioSystem* system = engine().findSystem<AudioSystem>()) {
        if (main_.active) system->stopVoice(main_.id);
        for (const auto& v : oneShots_) system->stopVoice(v.id);
        system->sourceSilent(*this);
    }
    // Cleared even when the engine has no AudioSystem, so isPlaying() is false after Stop either
    // way.
    main_.active = false;
    oneShots_.clear();
}

}  // namespace platform
