// The window's sound: OpenAL Soft. Sources are positional with inverse
// distance rolloff from their minimum distance up to their maximum, pitch
// and gain; the listener follows the AudioListener and carries the master
// volume. Clips become OpenAL buffers on first use.
//
// Link: pkg-config openal (libopenal).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Opens the default output device (or `deviceName`). On failure returns
// nullptr with the reason in `error`; the caller then keeps the recording
// back end.
std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& error, const char* deviceName = nullptr);

}  // namespace platform
