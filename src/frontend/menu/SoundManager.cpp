/*
 * Each of these setters copies a stored float into the one master volume of the listener, so the
 * last to write wins; SelectLevelSoundManager repeats this every frame, the other two read their
 * key once at start.
 */
#include "frontend/menu/SoundManager.h"

#include "foundation/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

namespace game {

using platform::AudioListener;

void SoundManager::onStart() { AudioListener::setVolume(engine().prefs().getFloat(keys::MusicOn)); }
void SoundManager::onFrame() { engine().prefs().save(); }

void Soundmanager2::onStart() { AudioListener::setVolume(engine().prefs().getFloat(keys::SoundOn)); }
void Soundmanager2::onFrame() { engine().prefs().save(); }

void SelectLevelSoundManager::onFrame() { AudioListener::setVolume(engine().prefs().getFloat(keys::SoundOn)); }

}  // namespace game
