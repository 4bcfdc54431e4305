// Three small master-volume setters of the front end. SoundManager and
// Soundmanager2 set the master volume from "MusicOn" / "SoundOn" when they
// start and commit the preference store every frame (a commit with nothing
// changed touches no file); SelectLevelSoundManager sets it from "SoundOn"
// every frame. No component writes those two keys, so all three silence
// the game: the shipped scenes do not hold them.
#pragma once

#include "platform/core/Component.h"

namespace game {

class SoundManager : public platform::Component {
public:
    void onStart() override;
    void onFrame() override;
};

class Soundmanager2 : public platform::Component {
public:
    void onStart() override;
    void onFrame() override;
};

class SelectLevelSoundManager : public platform::Component {
public:
    void onFrame() override;
};

}  // namespace game
