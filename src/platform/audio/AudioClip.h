// AudioClip: mono 16-bit PCM made by the sound generator (or loaded).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Fields.h"

namespace platform {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(int sampleRate, std::vector<int16_t> samples) : sampleRate_(sampleRate), samples_(std::move(samples)) {}

    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    float length() const { return sampleRate_ > 0 ? float(samples_.size()) / float(sampleRate_) : 0.f; }

private:
    int sampleRate_ = 22050;
    std::vector<int16_t> samples_;
};

}  // namespace platform
