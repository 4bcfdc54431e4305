/*
 * Appends a PlayedSound for each voice started, stamped with the engine's frame and time, and
 * marks it when the voice stops. Records stay in start order, stopped or not, until clear().
 * start() takes the listener volume from the last setListener() call, so that call has to come
 * first for the recorded loudness to be current.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace platform {

void RecordingAudioBackend::start(const VoiceStart& voice) {
    PlayedSound s;
    s.id = voice.id;
    s.frame = time_.frameCount();
    s.time = time_.time();
    s.clip = voice.clip ? voice.clip->name : std::string();
    s.source = voice.sourceName;
    s.position = voice.params.position;
    s.spatial = voice.params.spatial;
    s.volume = voice.volume;
    s.volumeScale = voice.volumeScale;
    s.listenerVolume = listenerVolume_;
    // Volume 0.5, scale 2 and listener volume 0.8 give 0.8; distance plays no part.
    s.loudness = voice.volume * voice.volumeScale * listenerVolume_;
    s.pitch = voice.params.pitch;
    s.minDistance = voice.params.minDistance;
    s.maxDistance = voice.params.maxDistance;
    s.loop = voice.loop;
    s.oneShot = voice.oneShot;
    played_.push_back(std::move(s));
}

PlayedSound* RecordingAudioBackend::find(VoiceId id) {
    // Recent voices are at the back.
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

// A record describes the start of a voice, so later changes of position, gain or pitch leave it as
// it was.
void RecordingAudioBackend::update(VoiceId, const VoiceParams&) {}

void RecordingAudioBackend::stop(VoiceId id) {
    PlayedSound* s = find(id);
    // The first stop fixes stopFrame; a repeated stop, or one for an id gone since clear(),
    // changes nothing.
    if (!s || s->stopped) return;
    s->stopped = true;
    s->stopFrame = time_.frameCount();
}

void RecordingAudioBackend::setListener(Vec3 position, Quat rotation, float volume) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    listenerVolume_ = volume;
}

std::vector<PlayedSound> RecordingAudioBackend::playedClip(std::string_view clipName) const {
    std::vector<PlayedSound> out;
    for (const auto& s : played_)
        if (s.clip == clipName) out.push_back(s);
    return out;
}

int RecordingAudioBackend::activeCount() const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(), [](const auto& s) { return !s.stopped; }));
}

}  // namespace platform
