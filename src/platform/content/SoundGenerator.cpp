/*
 * Computes audio clips from recipes of voices. check() tests a recipe's ranges and its cost;
 * synthesize() does not test again and relies on those ranges, for instance where it divides by
 * noteLength and resonance. Each voice is rendered by a VoiceRenderer of its own, sample by sample
 * through oscillator, optional filter and envelope, and added to one shared mix. Only then is the
 * mix scaled, clipped and turned into 16-bit samples.
 */
#include "platform/content/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {
namespace {

constexpr float kTwoPi = 6.28318530718f;

bool between(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

bool checkVoice(const SoundVoice& v, std::string& error) {
    static const char* const kWaves[] = {"sine", "square", "saw", "triangle", "noise"};
    if (std::none_of(std::begin(kWaves), std::end(kWaves), [&](const char* w) { return v.wave == w; })) {
        error = "wave \"" + v.wave + "\": expected sine, square, saw, triangle or noise";
        return false;
    }
    const std::string& f = v.filter.type;
    if (f != "none" && f != "lowpass" && f != "highpass" && f != "bandpass") {
        error = "filter type \"" + f + "\": expected none, lowpass, highpass or bandpass";
        return false;
    }
    const SoundEnvelope& e = v.envelope;
    bool ok = between(v.start, 0, SoundRecipe::kMaxLength) && between(v.duration, 0, SoundRecipe::kMaxLength) &&
              between(v.frequency, 0, 20000) && between(v.frequencyEnd, 0, 20000) && between(v.gain, 0, 16) &&
              between(v.duty, 0, 1) && between(v.vibratoRate, 0, 100) && between(v.vibratoDepth, 0, 24) &&
              between(v.tremoloRate, 0, 100) && between(v.tremoloDepth, 0, 1) &&
              between(e.attack, 0, 30) && between(e.decay, 0, 30) && between(e.sustain, 0, 1) &&
              between(e.release, 0, 30) && between(v.filter.cutoff, 0, 20000) &&
              between(v.filter.cutoffEnd, 0, 20000) && between(v.filter.resonance, 0.1f, 20) &&
              between(v.noteLength, 0.01f, 10);
    if (!ok) {
        error = "a value is out of range (times 0..30 s, frequencies 0..20000 Hz, gain 0..16, levels 0..1, "
                "noteLength 0.01..10 s)";
        return false;
    }
    if (v.notes.size() > SoundRecipe::kMaxNotes ||
        std::any_of(v.notes.begin(), v.notes.end(), [](int n) { return n < 0 || n > 127; })) {
        error = "notes are MIDI numbers 0..127 (0 rests), at most " + std::to_string(SoundRecipe::kMaxNotes);
        return false;
    }
    return true;
}

// A small deterministic generator, so a recipe always sounds the same.
struct NoiseSource {
    uint32_t state;
    // The unsigned product may wrap, and it sets neighbouring seeds far apart. Zero must be
    // avoided as a state, because the shifts and XORs would return zero for ever.
    explicit NoiseSource(int seed) : state(static_cast<uint32_t>(seed) * 2654435761u + 0x9e3779b9u) {
        if (state == 0) state = 1;
    }
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.f - 1.f;
    }
};

// RBJ biquad; coefficients follow a sweeping cutoff.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Replaces the coefficients but not the history in x1 to y2, so a moving cutoff carries on
    // from the running signal.
    void set(const std::string& type, float cutoff, float q, float sampleRate) {
        // Stays below half the sample rate, where sin(w) and with it alpha would reach 0: at 8000
        // Hz the limit is 3600 Hz. A cutoff of 0 becomes 20 Hz.
        cutoff = mathf::clamp(cutoff, 20.f, sampleRate * 0.45f);
        float w = kTwoPi * cutoff / sampleRate;
        float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        if (type == "lowpass") {
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        } else if (type == "highpass") {
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        } else {
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

float envelopeAt(const SoundEnvelope& e, float t, float noteLength) {
    float level;
    // A zero attack or decay makes its test false, so neither division by zero is reached. With
    // attack 0.1, decay 0.1 and sustain 0.5, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75.
    if (t < e.attack) level = t / e.attack;
    else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else level = e.sustain;
    float untilEnd = noteLength - t;
    // The release lies inside the note's length and multiplies whatever level the note has
    // reached: with a release of 0.2 s, that level is halved 0.1 s before the end.
    if (e.release > 0 && untilEnd < e.release) level *= std::max(untilEnd, 0.f) / e.release;
    return level;
}

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
float midiToHz(int note) { return 440.f * std::pow(2.f, float(note - 69) / 12.f); }

enum class Wave { Sine, Square, Saw, Triangle, Noise };

Wave waveOf(const std::string& name) {
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    return Wave::Sine;
}

// Carries the running phase, filter history and noise of one voice, so an instance serves a single
// renderInto(). It only refers to the voice, which must outlive it.
class VoiceRenderer {
public:
    VoiceRenderer(const SoundVoice& v, float sampleRate)
        : v_(v), wave_(waveOf(v.wave)), sr_(sampleRate), noise_(v.seed) {}

    void renderInto(std::vector<float>& mix, float clipLength) {
        const float begin = v_.start;
        const float end = v_.duration > 0 ? std::min(clipLength, begin + v_.duration) : clipLength;
        if (end <= begin) return;
        const auto first = static_cast<size_t>(begin * sr_);
        const auto last = std::min(mix.size(), static_cast<size_t>(end * sr_));
        const float span = end - begin;
        const bool filtered = v_.filter.type != "none";
        for (size_t i = first; i < last; ++i) {
            const float t = float(i - first) / sr_;  // seconds into the voice
            float noteTime = t, noteLen = span, hz = sweep(v_.frequency, v_.frequencyEnd, t / span);
            if (!v_.notes.empty()) {
                // The notes repeat in a circle. With noteLength 0.25 and three notes, t = 0.8
                // gives index 3, which is the first note again, 0.05 s in.
                auto index = static_cast<size_t>(t / v_.noteLength);
                int note = v_.notes[index % v_.notes.size()];
                noteTime = t - float(index) * v_.noteLength;
                // The end of the voice may cut the last note short; passing the shorter length
                // lets its release still fade it out.
                noteLen = std::min(v_.noteLength, span - float(index) * v_.noteLength);
                if (note == 0) continue;
                hz = midiToHz(note);
            }
            // The depth counts in semitones: 12 swings between half and double the frequency.
            if (v_.vibratoDepth > 0) hz *= std::pow(2.f, v_.vibratoDepth * std::sin(kTwoPi * v_.vibratoRate * t) / 12.f);
            float s = oscillate(hz);
            // New coefficients cost sines and powers, so they are renewed every 16 samples rather
            // than for each one.
            if (filtered && (i - first) % 16 == 0)
                filter_.set(v_.filter.type, sweep(v_.filter.cutoff, v_.filter.cutoffEnd, t / span),
                            v_.filter.resonance, sr_);
            if (filtered) s = filter_.run(s);
            float level = v_.gain * envelopeAt(v_.envelope, noteTime, noteLen);
            // Swings between full level and 1 - tremoloDepth, so a depth of 0.4 dips to 0.6 and
            // never raises the level.
            if (v_.tremoloDepth > 0) level *= 1 - v_.tremoloDepth * 0.5f * (1 + std::sin(kTwoPi * v_.tremoloRate * t));
            mix[i] += s * level;
        }
    }

private:
    // Exponential from `a` to `b` (a musical glide); `b` 0 holds `a`.
    static float sweep(float a, float b, float u) {
        // A zero `a` would be a divisor below. Between 200 and 800 the midpoint is 400, an octave
        // from either end.
        if (b <= 0 || a <= 0) return a;
        return a * std::pow(b / a, mathf::clamp01(u));
    }

    float oscillate(float hz) {
        // The phase is summed step by step instead of computed from time, so a changing frequency
        // bends the wave without a jump. The wrap has to be noted before floor() removes it.
        phase_ += hz / sr_;
        const bool wrapped = phase_ >= 1.f;
        phase_ -= std::floor(phase_);
        switch (wave_) {
            case Wave::Sine: return std::sin(kTwoPi * phase_);
            case Wave::Square: return phase_ < v_.duty ? 1.f : -1.f;
            case Wave::Saw: return 2 * phase_ - 1;
            case Wave::Triangle: return 4 * std::fabs(phase_ - 0.5f) - 1;
            case Wave::Noise: break;
        }
        // noise: a new value each cycle; at or above half the sample rate, every sample
        if (wrapped || hz >= sr_ * 0.5f || !held_) {
            heldValue_ = noise_.next();
            held_ = true;
        }
        return heldValue_;
    }

    const SoundVoice& v_;
    Wave wave_;
    float sr_;
    NoiseSource noise_;
    Biquad filter_;
    float phase_ = 0;
    float heldValue_ = 0;
    bool held_ = false;
};

}  // namespace

bool SoundRecipe::check(std::string& error) const {
    if (sampleRate < 8000 || sampleRate > 48000) {
        error = "sampleRate must lie in 8000..48000";
        return false;
    }
    if (!between(length, 0.001f, kMaxLength)) {
        error = "length must lie in 0.001.." + std::to_string(int(kMaxLength)) + " seconds";
        return false;
    }
    if (!between(gain, 0, 16)) {
        error = "gain must lie in 0..16";
        return false;
    }
    if (voices.size() > kMaxVoices) {
        error = "more than " + std::to_string(kMaxVoices) + " voices";
        return false;
    }
    for (size_t i = 0; i < voices.size(); ++i) {
        if (!checkVoice(voices[i], error)) {
            error = "voices[" + std::to_string(i) + "]: " + error;
            return false;
        }
    }
    // Comes after the range checks because it needs a finite length: with NaN this comparison
    // would be false and the recipe would pass.
    if (voiceSeconds() > kMaxVoiceSeconds) {
        error = "synthesising it takes " + std::to_string(static_cast<long long>(voiceSeconds())) +
                " voice-seconds, over the budget of " + std::to_string(static_cast<long long>(kMaxVoiceSeconds)) +
                " per sound (a shorter clip or fewer voices)";
        return false;
    }
    return true;
}

double SoundRecipe::voiceSeconds() const {
    // Each voice is charged for the full clip, even if it plays briefly, and a recipe without
    // voices counts as one. Two seconds of 3 voices at 22050 Hz cost 2 * 3 * 0.5 = 3.
    return double(length) * double(std::max<size_t>(voices.size(), 1)) * double(sampleRate) / 44100.0;
}

std::shared_ptr<AudioClip> synthesize(const SoundRecipe& recipe) {
    const float sr = float(recipe.sampleRate);
    std::vector<float> mix(static_cast<size_t>(recipe.length * sr), 0.f);
    for (const auto& voice : recipe.voices) VoiceRenderer(voice, sr).renderInto(mix, recipe.length);
    float peak = 0;
    for (float& s : mix) {
        if (!std::isfinite(s)) s = 0;  // a runaway filter must not reach the speakers
        peak = std::max(peak, std::fabs(s));
    }
    // Normalising brings the peak to the gain: peak 2.5 and gain 0.8 give a scale of 0.32. A
    // silent mix has peak 0 and must not be divided by it.
    const float scale = recipe.normalize && peak > 0 ? recipe.gain / peak : recipe.gain;
    std::vector<int16_t> samples(mix.size());
    // Clamped before rounding, as loud voices or a gain over 1 would exceed 16 bits.
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(mathf::clamp(mix[i] * scale, -1.f, 1.f) * 32767.f));
    return std::make_shared<AudioClip>(recipe.sampleRate, std::move(samples));
}

}  // namespace platform
