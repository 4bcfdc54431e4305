#include "frontend/settings/SettingsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Texture.h"
#include "weapons/KeyBindings.h"
#include "weapons/PlayerSettings.h"

namespace game {

using namespace platform;

namespace {

// Over the HUD, the pause panels and the menu's share buttons.
constexpr int kSettingsPageDepth = -20;
// Under the page's own controls: a press anywhere else on the screen lands
// here, not on what the page covers.
constexpr int kSettingsShieldDepth = -19;
// A control's height as a share of the screen's: 140 px on a 1080 px phone.
constexpr float kSettingsThumb = 0.13f;
constexpr float kPanelWidthPerHeight = 1.7f;

constexpr Color kPanelColour{0.08f, 0.1f, 0.09f, 1};
constexpr Color kButtonColour{0.82f, 0.86f, 0.78f, 1};
constexpr Color kChosenColour{0.95f, 0.82f, 0.42f, 1};  // the menu title's gold
constexpr Color kQuietColour{0.45f, 0.48f, 0.44f, 1};
constexpr Color kDarkText{0.06f, 0.08f, 0.06f, 1};
constexpr Color kLightText{0.93f, 0.94f, 0.9f, 1};
constexpr Color kHintText{0.7f, 0.74f, 0.68f, 1};

const char* const kSettingsTabNames[SettingsPage::kTabCount] = {"Look", "Touch", "Sound", "Display", "Keys"};
const char* const kQualityNames[3] = {"Low", "Default", "High"};

// The scenes whose master volume is "Music"; everywhere else it is "Sound".
bool settingsPageInFrontEnd(const std::string& scene) {
    return scene == "Menu" || scene == "SelectScene" || scene == "SelectGunNew";
}

std::string percent(float fraction) { return std::to_string(static_cast<int>(std::lround(fraction * 100.f))) + "%"; }

// As the level's sensitivity panel shows it: 15, 2.5.
std::string sensitivityText(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string onOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

struct SettingsPage::Layout {
    Rect panel, title, tabs[kTabCount];
    Rect back, reset;  // at either end of the title line
    Rect content;      // where the rows go
    float rowHeight = 0, rowGap = 0;
    // The panel is 1.7 heights wide where the screen allows; on a narrower
    // one (a 4:3 tablet) its text shrinks with it, to fit the narrower rows.
    float textScale = 1;

    Rect row(int i, int column = 0, int columns = 1) const {
        const float gap = content.width * 0.07f;
        const float width = (content.width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        return {content.x + static_cast<float>(column) * (width + gap),
                content.y + static_cast<float>(i) * (rowHeight + rowGap), width, rowHeight};
    }
};

void SettingsPage::describe(Fields& f) {
    Component::describe(f);
    f.field("onBack", onBack);
}

void SettingsPage::operations(Operations& ops) {
    ops.add("Back", &SettingsPage::Back);
    ops.add("Show", &SettingsPage::Show);
    ops.add("escape", &SettingsPage::escape);
}

void SettingsPage::onEnable() {
    waiting_ = nullptr;
    quietUntilRelease_ = false;
    openedInPause_ = engine().time().timeScale() == 0.f;
}

void SettingsPage::showTab(Tab tab) {
    tab_ = tab;
    waiting_ = nullptr;
}

void SettingsPage::Back() {
    waiting_ = nullptr;
    engine().prefs().save();  // what the player chose outlives a crash
    if (back_) {
        back_();
        return;
    }
    if (!onBack.empty()) {
        invokeAll(onBack, object().name());
        return;
    }
    setEnabled(false);
}

void SettingsPage::escape() {
    if (waiting_) {
        waiting_ = nullptr;
        return;
    }
    Back();
}

// ---- layout -----------------------------------------------------------------

// Sized by the screen's height, so it reads the same on a phone and a wide
// monitor. Every control is a thumb high (the front end's 9 mm on a phone),
// except the keyboard's keys, which a mouse presses.
SettingsPage::Layout SettingsPage::layout() const {
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    Layout l;
    const float thumb = h * kSettingsThumb;
    const float margin = h * 0.02f;
    const float panelW = std::min(w - 2 * margin, h * kPanelWidthPerHeight);
    l.textScale = std::min(1.f, panelW / (h * kPanelWidthPerHeight));
    l.panel = {(w - panelW) / 2, margin, panelW, h - 2 * margin};
    l.title = {l.panel.x + margin, l.panel.y + margin, panelW - 2 * margin, thumb};
    l.back = {l.title.x, l.title.y, thumb * 2.2f, thumb};
    l.reset = {l.title.xMax() - thumb * 2.6f, l.title.y, thumb * 2.6f, thumb};
    const float tabGap = margin * 0.6f;
    const float tabW = (l.title.width - tabGap * (kTabCount - 1)) / kTabCount;
    for (int i = 0; i < kTabCount; ++i)
        l.tabs[i] = {l.title.x + static_cast<float>(i) * (tabW + tabGap), l.title.yMax() + margin, tabW, thumb};
    l.rowHeight = thumb;
    l.rowGap = margin * 0.75f;
    const float contentTop = l.tabs[0].yMax() + margin * 1.5f;
    l.content = {l.panel.x + margin * 2.f, contentTop, panelW - margin * 4.f, l.panel.yMax() - margin - contentTop};
    return l;
}

// ---- drawing ------------------------------------------------------------------

void SettingsPage::onGui() {
    // A pause left some other way (a controller's confirm on Resume) takes
    // its page with it.
    if (openedInPause_ && engine().time().timeScale() != 0.f) {
        setEnabled(false);
        return;
    }
    if (!white_) white_ = Texture::solidWhite();
    // Whatever tint the GUI drawn before it left, the page is drawn plain.
    GUI::setColor({1, 1, 1, 1});
    GUI::setBackgroundColor({1, 1, 1, 1});
    if (quietUntilRelease_) {
        const Input* input = engine().findSystem<Input>();
        if (!input || (input->touchCount() == 0 && !input->anyKey())) quietUntilRelease_ = false;
    }
    takeKey();
    const Layout l = layout();
    fontSize_ = l.rowHeight * 0.36f * l.textScale;
    drawFrame(l);
    drawTabs(l);
    switch (tab_) {
        case Tab::Look: drawLook(l); break;
        case Tab::Touch: drawTouch(l); break;
        case Tab::Sound: drawSound(l); break;
        case Tab::Display: drawDisplay(l); break;
        case Tab::Keys: drawKeys(l); break;
    }
    drawFooter(l);
    GUI::setBackgroundColor({1, 1, 1, 1});
    GUI::setColor({1, 1, 1, 1});
}

void SettingsPage::drawFrame(const Layout& l) {
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    GUI::setDepth(kSettingsShieldDepth);
    GUIStyle shield = GUI::skin().box;
    shield.background = white_;
    GUI::setBackgroundColor({0, 0, 0, 0.55f});
    GUI::Button({0, 0, w, h}, "", shield);  // catches the presses beside the page
    GUI::setDepth(kSettingsPageDepth);
    const Color before = GUI::color();
    GUI::setColor(kPanelColour);
    GUI::DrawTexture(l.panel, white_);
    GUI::setColor(before);
    GUIStyle title = GUI::skin().label;
    title.fontSize = static_cast<int>(l.title.height * 0.55f);
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;
    title.textColor = kChosenColour;
    GUI::Label(l.title, "SETTINGS", title);
}

bool SettingsPage::button(const Rect& r, const std::string& text, bool highlighted, bool liveWhileWaiting) {
    GUIStyle style = GUI::skin().button;
    style.background = white_;
    style.fontSize = static_cast<int>(fontSize_);
    style.bold = true;
    style.alignment = TextAnchor::MiddleCenter;
    style.textColor = kDarkText;
    const bool quiet = quietUntilRelease_ || (waiting_ && !highlighted && !liveWhileWaiting);
    GUI::setBackgroundColor(highlighted ? kChosenColour : quiet ? kQuietColour : kButtonColour);
    if (quiet) {
        GUI::Box(r, text, style);
        return false;
    }
    return GUI::Button(r, text, style);
}

void SettingsPage::label(const Rect& row, const std::string& text) {
    GUIStyle style = GUI::skin().label;
    style.fontSize = static_cast<int>(fontSize_);
    style.alignment = TextAnchor::MiddleLeft;
    style.textColor = kLightText;
    GUI::Label({row.x, row.y, row.width * 0.5f, row.height}, text, style);
}

bool SettingsPage::toggleRow(const Rect& row, const std::string& name, const std::string& value) {
    label(row, name);
    const float controlW = row.width * 0.42f;
    return button({row.xMax() - controlW, row.y, controlW, row.height}, value);
}

int SettingsPage::stepperRow(const Rect& row, const std::string& name, const std::string& value) {
    label(row, name);
    const float controlW = row.width * 0.42f;
    const float arrowW = row.height * 1.3f;
    const Rect minus{row.xMax() - controlW, row.y, arrowW, row.height};
    const Rect plus{row.xMax() - arrowW, row.y, arrowW, row.height};
    GUIStyle shown = GUI::skin().label;
    shown.fontSize = static_cast<int>(fontSize_);
    shown.bold = true;
    shown.alignment = TextAnchor::MiddleCenter;
    shown.textColor = kLightText;
    GUI::Label({minus.xMax(), row.y, plus.x - minus.xMax(), row.height}, value, shown);
    int step = 0;
    if (button(minus, "<")) step = -1;
    if (button(plus, ">")) step = 1;
    return step;
}

void SettingsPage::drawTabs(const Layout& l) {
    for (int i = 0; i < kTabCount; ++i)
        if (button(l.tabs[i], kSettingsTabNames[i], static_cast<int>(tab_) == i)) showTab(static_cast<Tab>(i));
}

void SettingsPage::drawLook(const Layout& l) {
    PrefStore& store = engine().prefs();
    auto sensitivity = [&](int rowIndex, const char* name, const char* key) {
        const float now = prefs::readFloat(store, key, prefs::kLookSensitivity);
        if (int step = stepperRow(l.row(rowIndex), name, sensitivityText(now)))
            store.setFloat(key, prefs::kLookSensitivity.stepped(now, step));
    };
    sensitivity(0, "Look left / right", keys::XSens);
    sensitivity(1, "Look up / down", keys::YSens);
    if (toggleRow(l.row(2), "Invert up / down", onOff(prefs::readFlag(store, prefs::InvertLook, false))))
        prefs::toggleFlag(store, prefs::InvertLook, false);
    if (toggleRow(l.row(3), "Hit marker", onOff(prefs::readFlag(store, prefs::HitMarker, true))))
        prefs::toggleFlag(store, prefs::HitMarker, true);
}

void SettingsPage::drawTouch(const Layout& l) {
    PrefStore& store = engine().prefs();
    const bool showTouch = prefs::readFlag(store, prefs::TouchControls, true);
    if (toggleRow(l.row(0), "Touch controls", showTouch ? "Shown" : "Hidden"))
        prefs::toggleFlag(store, prefs::TouchControls, true);
    if (toggleRow(l.row(1), "Left-handed layout", onOff(prefs::readFlag(store, prefs::LeftHanded, false))))
        prefs::toggleFlag(store, prefs::LeftHanded, false);
    auto fraction = [&](int rowIndex, const char* name, const char* key, const prefs::Range& range) {
        const float now = prefs::readFloat(store, key, range);
        if (int step = stepperRow(l.row(rowIndex), name, percent(now))) store.setFloat(key, range.stepped(now, step));
    };
    fraction(2, "Button size", prefs::TouchButtonSize, prefs::kTouchButtonSize);
    fraction(3, "Button opacity", prefs::TouchOpacity, prefs::kTouchOpacity);
}

void SettingsPage::drawSound(const Layout& l) {
    PrefStore& store = engine().prefs();
    auto volume = [&](int rowIndex, const char* name, const char* key, float unset) {
        const prefs::Range range{prefs::kVolume.min, prefs::kVolume.max, unset, prefs::kVolume.step};
        const float now = prefs::readFloat(store, key, range);
        if (int step = stepperRow(l.row(rowIndex), name, percent(now))) {
            store.setFloat(key, range.stepped(now, step));
            volumeChanged();
        }
    };
    volume(0, "Master volume", prefs::MasterVolume, 1.f);
    // Unset, these read as silence, as the levels take them.
    volume(1, "Sound", keys::Sound, 0.f);
    volume(2, "Music", keys::Music, 0.f);
}

// The change is heard at once: the scene's master volume follows the key it
// plays by (the master factor is the audio system's own).
void SettingsPage::volumeChanged() {
    if (!AudioSystem::current()) return;
    const char* key = settingsPageInFrontEnd(engine().activeSceneName()) ? keys::Music : keys::Sound;
    AudioListener::setVolume(engine().prefs().getFloat(key));
}

void SettingsPage::drawDisplay(const Layout& l) {
    PrefStore& store = engine().prefs();
    if (toggleRow(l.row(0), "Full screen", onOff(prefs::readFlag(store, prefs::FullScreen, false))))
        prefs::toggleFlag(store, prefs::FullScreen, false);
    // Auto leaves the window's own smoothing; then off, then on.
    const bool aaChosen = store.hasKey(prefs::AntiAliasing);
    const bool aaOn = store.getInt(prefs::AntiAliasing) != 0;
    if (toggleRow(l.row(1), "Anti-aliasing", !aaChosen ? "Auto" : onOff(aaOn))) {
        if (aaChosen && !aaOn) store.setInt(prefs::AntiAliasing, 1);
        else if (aaChosen) store.deleteKey(prefs::AntiAliasing);
        else store.setInt(prefs::AntiAliasing, 0);
    }
    const int quality = std::clamp(store.getInt(prefs::Quality, 1), 0, 2);
    if (int step = stepperRow(l.row(2), "Quality", kQualityNames[quality]))
        store.setInt(prefs::Quality, std::clamp(quality + step, 0, 2));

    GUIStyle note = GUI::skin().label;
    note.fontSize = static_cast<int>(fontSize_ * 0.8f);
    note.alignment = TextAnchor::MiddleLeft;
    note.textColor = kHintText;
    GUI::Label(l.row(3), "Low quality keeps the game smooth on slow graphics.", note);
}

void SettingsPage::drawKeys(const Layout& l) {
    PrefStore& store = engine().prefs();
    const auto& actions = KeyBindings::actions();
    const int perColumn = static_cast<int>((actions.size() + 1) / 2);
    // Two columns of rows closer than a thumb, and a line of help under them.
    const float pitch = l.content.height / static_cast<float>(perColumn + 1);
    for (size_t i = 0; i < actions.size(); ++i) {
        const KeyAction& action = actions[i];
        const int index = static_cast<int>(i);
        const Rect column = l.row(0, index / perColumn, 2);
        const Rect row{column.x, l.content.y + static_cast<float>(index % perColumn) * pitch, column.width, pitch * 0.85f};
        const bool waiting = waiting_ == &action;
        const std::string key = waiting ? "Press a key" : KeyBindings::displayName(KeyBindings::keyFor(store, action));
        label(row, action.label);
        const float controlW = row.width * 0.48f;
        // A second tap on the waiting action gives up (a touch screen has no
        // Escape); a click there is taken as the mouse button to bind.
        if (!button({row.xMax() - controlW, row.y, controlW, row.height}, key, waiting)) continue;
        if (waiting) {
            waiting_ = nullptr;
            continue;
        }
        waiting_ = &action;
        waitingSinceFrame_ = engine().time().frameCount();
    }
    GUIStyle note = GUI::skin().label;
    note.fontSize = static_cast<int>(fontSize_ * 0.85f);
    note.alignment = TextAnchor::MiddleCenter;
    note.textColor = kHintText;
    const Rect help{l.content.x, l.content.y + static_cast<float>(perColumn) * pitch, l.content.width, pitch * 0.85f};
    GUI::Label(help, waiting_ ? std::string("Press the new key for ") + waiting_->label + ". Escape keeps the old one."
                              : "Click an action, then press its new key.",
               note);
}

void SettingsPage::drawFooter(const Layout& l) {
    if (tab_ == Tab::Keys && button(l.reset, "Reset keys")) KeyBindings::reset(engine().prefs());
    if (button(l.back, "Back", false, true)) Back();
}

// ---- key binding ----------------------------------------------------------------

// The first key pressed after the click that chose the action becomes its
// key; Escape cancels, and keys that cannot be bound are passed over.
void SettingsPage::takeKey() {
    if (!waiting_) return;
    const Input* input = engine().findSystem<Input>();
    if (!input || engine().time().frameCount() <= waitingSinceFrame_) return;
    for (const std::string& key : input->keysPressed()) {
        if (key == "escape") {
            waiting_ = nullptr;
            return;
        }
        if (!KeyBindings::bind(engine().prefs(), *waiting_, key)) continue;
        waiting_ = nullptr;
        quietUntilRelease_ = key.starts_with("mouse");
        return;
    }
}

}  // namespace game
