// The desktop window: runs an engine whose scene is already started, in a
// resizable SDL window drawn by the GL back end, until the window is closed,
// the game asks to quit, or `frames` frames have run.
//
// - the window's size is the engine's screen size (also after resizing);
//   F11 switches full screen;
// - 60 frames per second with vsync (or the game's target frame rate);
// - while the window has no focus the engine is not stepped, held fingers,
//   keys and buttons are let go, and the sound is muted;
// - SDL events feed the engine's Input: touches, the mouse (which the Input
//   also makes touch 0), keys and the wheel; Escape runs `onEscape`;
// - `record` writes every input event with its frame number when the window
//   closes (the scripted-input format, ScriptedInput.h); `replay` plays such
//   a file instead of live input. Both, and hidden and screenshot runs, step
//   a fixed 1/fps seconds per frame so that a replay repeats the run exactly;
// - `screenshot` writes a PNG of the last frame drawn.
//
// The engine needs an Input system (for input) and gets a Renderer if it has
// none. Returns 0, or 1 when the window cannot run (the log says why).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace platform {

struct WindowOptions {
    std::string title = "sniperpost";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    float fps = 60.f;
    int frames = -1;         // -1: until closed or the game quits
    bool hidden = false;     // draw off-screen only (no display needed)
    int samples = 4;         // multisampling the frame image can have; the render quality decides when it is used
    std::string screenshot;  // PNG file of the last frame
    std::string record;      // input recording written at the end
    RecordingInfo recordingInfo;  // what the recording was made under (seed, scene...)
    std::string replay;      // input recording played back
    std::function<void()> onEscape;  // the level's pause, when it has one
};

int runWindow(Engine& engine, const WindowOptions& options);

}  // namespace platform
