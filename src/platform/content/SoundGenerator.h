// Procedural sound clips: voices (oscillators or noise, each with an
// envelope, an optional sweeping filter and an optional note pattern) mixed
// into one mono clip. Recipes are authored in content/sound/*.json.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Fields.h"

namespace platform {

// Attack, decay and release in seconds; sustain is a level (0..1). Each
// note runs attack, decay, holds sustain, and fades out over its last
// `release` seconds.
struct SoundEnvelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.8f;
    float release = 0.05f;
    void describe(Fields& f) {
        f.field("attack", attack).field("decay", decay).field("sustain", sustain).field("release", release);
    }
};

struct SoundFilter {
    std::string type = "none";  // none, lowpass, highpass, bandpass
    float cutoff = 1000;        // Hz at the voice's start
    float cutoffEnd = 0;        // Hz at its end; 0 keeps the cutoff
    float resonance = 0.707f;   // Q
    void describe(Fields& f) {
        f.field("type", type).field("cutoff", cutoff).field("cutoffEnd", cutoffEnd).field("resonance", resonance);
    }
};

struct SoundVoice {
    std::string wave = "sine";  // sine, square, saw, triangle, noise
    float start = 0;            // seconds into the clip
    float duration = 0;         // seconds; 0 runs to the clip's end
    float frequency = 440;      // Hz; for noise the rate new values are drawn at (high: hiss, low: rumble)
    float frequencyEnd = 0;     // Hz at the end (an exponential sweep); 0 keeps the frequency
    float gain = 1;
    float duty = 0.5f;          // square wave: the high part of each cycle
    float vibratoRate = 0;      // Hz
    float vibratoDepth = 0;     // semitones
    float tremoloRate = 0;      // Hz
    float tremoloDepth = 0;     // 0..1
    SoundEnvelope envelope;
    SoundFilter filter;
    std::vector<int> notes;     // MIDI note numbers played in turn (0 rests), repeated over the duration
    float noteLength = 0.25f;   // seconds per note
    int seed = 1;               // noise pattern

    void describe(Fields& f) {
        f.field("wave", wave).field("start", start).field("duration", duration).field("frequency", frequency)
            .field("frequencyEnd", frequencyEnd).field("gain", gain).field("duty", duty)
            .field("vibratoRate", vibratoRate).field("vibratoDepth", vibratoDepth).field("tremoloRate", tremoloRate)
            .field("tremoloDepth", tremoloDepth).field("envelope", envelope).field("filter", filter)
            .field("notes", notes).field("noteLength", noteLength).field("seed", seed);
    }
};

struct SoundRecipe {
    static constexpr float kMaxLength = 30.f;
    static constexpr size_t kMaxVoices = 32;
    static constexpr size_t kMaxNotes = 4096;
    // Synthesis work, in seconds of voice (see voiceSeconds()): per sound,
    // and for all sounds of the content together.
    static constexpr double kMaxVoiceSeconds = 120.0;
    static constexpr double kMaxTotalVoiceSeconds = 600.0;

    int sampleRate = 22050;
    float length = 1;       // seconds
    float gain = 0.8f;      // peak level of the mix (with normalize) or its scale
    bool normalize = true;  // scale the mix so its loudest sample reaches `gain`
    std::vector<SoundVoice> voices;

    void describe(Fields& f) {
        f.field("sampleRate", sampleRate).field("length", length).field("gain", gain).field("normalize", normalize)
            .field("voices", voices);
    }
    bool check(std::string& error) const;
    // The clip's length times its voices, scaled to 44.1 kHz: what it costs
    // to synthesise.
    double voiceSeconds() const;
};

// Synthesises a checked recipe.
std::shared_ptr<AudioClip> synthesize(const SoundRecipe& recipe);

}  // namespace platform
