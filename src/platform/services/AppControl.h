// AppControl: what the game asks of the application around it: quitting, the
// busy indicator shown while a scene loads, pointer lock and visibility, and
// the target frame rate. The app loop and the window read these requests and
// act on them.
#pragma once

#include <cstdint>

namespace platform {

enum class BusyIndicatorStyle { Large, Small, InversedLarge, InversedSmall };

class AppControl {
public:
    // ---- quit
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- busy indicator: shown from start until stopped, or until the
    // frame after the next scene load.
    void setBusyIndicatorStyle(BusyIndicatorStyle style) { busyStyle_ = style; }
    BusyIndicatorStyle busyIndicatorStyle() const { return busyStyle_; }
    void startBusyIndicator() { busy_ = true; hideBusyAfterFrame_ = false; }
    void stopBusyIndicator() { busy_ = false; hideBusyAfterFrame_ = false; }
    bool busyIndicatorShown() const { return busy_; }

    // ---- pointer
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // ---- frame rate: frames per second the window aims at; -1 for the
    // platform's own choice.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // ---- called by the Services system
    void sceneUnloaded() { if (busy_) hideBusyAfterFrame_ = true; }
    void frameEnded() { if (hideBusyAfterFrame_) stopBusyIndicator(); }

private:
    bool quitRequested_ = false;
    BusyIndicatorStyle busyStyle_ = BusyIndicatorStyle::Large;
    bool busy_ = false;
    bool hideBusyAfterFrame_ = false;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    int targetFrameRate_ = -1;
};

}  // namespace platform
