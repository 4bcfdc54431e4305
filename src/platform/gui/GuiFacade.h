// GUI::  the facade components use inside onGui; it draws through the Gui
// system of the running engine (Engine::current()), which must have one.
// See Gui.h for depth, tint and input rules.
//
//   void onGui() override {
//       GUI::setDepth(0);
//       GUI::setSkin(guiSkin);
//       if (GUI::Button(GUI::FractionRect(0.3f, 0.25f, 0.4f, 0.12f), "", GUI::skin().customStyle(4)))
//           resume();
//       GUI::Label(r, "Ready", GUI::skin().label.withFontSize(30));  // a copy: the skin stays as authored
//   }
//
// Edit a style of the current skin in place only where the component is
// meant to change how the controls drawn after it look.
#pragma once

#include <memory>

#include "platform/gui/Gui.h"

namespace platform::GUI {

using platform::ScaleMode;

Gui& system();

inline int depth() { return system().depth(); }
inline void setDepth(int depth) { system().setDepth(depth); }
inline Color color() { return system().color(); }
inline void setColor(Color c) { system().setColor(c); }
inline Color backgroundColor() { return system().backgroundColor(); }
inline void setBackgroundColor(Color c) { system().setBackgroundColor(c); }
inline GUISkin& skin() { return system().skin(); }
inline void setSkin(std::shared_ptr<GUISkin> skin) { system().setSkin(std::move(skin)); }

inline float screenWidth() { return system().screenWidth(); }
inline float screenHeight() { return system().screenHeight(); }
// Fractions of the current screen width (x, width) and height (y, height).
inline Rect FractionRect(float x, float y, float width, float height) {
    return system().fractionRect(x, y, width, height);
}

inline void DrawTexture(const Rect& r, const std::shared_ptr<Texture>& t, ScaleMode mode = ScaleMode::StretchToFill) {
    system().drawTexture(r, t, mode);
}
inline void DrawUnderlay(const Rect& r, const std::shared_ptr<Texture>& t) { system().drawUnderlay(r, t); }
inline void DrawUnderlay(const Rect& r, Color c) { system().drawUnderlay(r, c); }
inline void Label(const Rect& r, const GUIContent& c) { system().label(r, c); }
inline void Label(const Rect& r, const GUIContent& c, const GUIStyle& s) { system().label(r, c, s); }
inline void Box(const Rect& r, const GUIContent& c) { system().box(r, c); }
inline void Box(const Rect& r, const GUIContent& c, const GUIStyle& s) { system().box(r, c, s); }
inline bool Button(const Rect& r, const GUIContent& c) { return system().button(r, c); }
inline bool Button(const Rect& r, const GUIContent& c, const GUIStyle& s) { return system().button(r, c, s); }
inline float HorizontalSlider(const Rect& r, float value, float left, float right) {
    return system().horizontalSlider(r, value, left, right);
}
inline float HorizontalSlider(const Rect& r, float value, float left, float right, const GUIStyle& slider,
                              const GUIStyle& thumb) {
    return system().horizontalSlider(r, value, left, right, slider, thumb);
}

}  // namespace platform::GUI
