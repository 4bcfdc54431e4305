/*
 * Gathers the soldiers wounded since the last frame and turns them into at most one mark and one
 * tick per frame, however many were hit. The frame step owns a countdown; the GUI pass only reads
 * it, to decide whether to draw and how opaque.
 */
#include "weapons/HitMarker.h"

#include <algorithm>

#include "damage/DamageManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiFacade.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Texture.h"

namespace game {

using namespace platform;

namespace {
// Over the scope and the crosshair.
constexpr int kMarkDepth = -5;
constexpr const char* kPreference = "HitMarker";
}  // namespace

void HitMarker::describe(Fields& f) {
    Component::describe(f);
    f.field("tick", tick).field("showSeconds", showSeconds).field("size", size);
}

bool HitMarker::enabledByPlayer() const { return engine().prefs().getInt(kPreference, 1) != 0; }

void HitMarker::soldierWounded(DamageManager& soldier) { wounded_.emplace_back(&soldier); }

void HitMarker::onFrame() {
    // Unscaled time, so slowed or stopped game time does not hold the marks up.
    left_ = std::max(0.f, left_ - time().unscaledDeltaTime());
    const bool wounded = std::any_of(wounded_.begin(), wounded_.end(), [](const Ref<DamageManager>& soldier) {
        return soldier && soldier->isActiveAndEnabled() && !soldier->isDead();
    });
    // Emptied before the early return, so hits taken while the preference is off are dropped, not
    // marked later.
    wounded_.clear();
    if (!wounded || !enabledByPlayer()) return;
    // A new hit restarts the countdown; it does not add to it.
    left_ = showSeconds;
    ++marked_;
    if (!tick) return;
    AudioSource* source = getComponent<AudioSource>();
    if (!source) {
        source = object().addComponent<AudioSource>();
        source->spatial = false;
    }
    source->PlayOneShot(tick);
}

void HitMarker::onGui() {
    if (left_ <= 0.f) return;
    if (!white_) {
        white_ = Texture::solidWhite();
    }
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    const float scale = h / 720.f;
    const float dot = std::max(2.f, 3.f * scale);
    const float gap = 12.f * scale, length = size * scale;
    const Color before = GUI::color();
    GUI::setDepth(kMarkDepth);
    // With showSeconds 0.3, alpha stays at 1 until 0.2 s are left, then falls evenly to 0.
    GUI::setColor({1.f, 0.92f, 0.85f, std::min(1.f, left_ / showSeconds * 1.5f)});
    // Four diagonal marks, each a short run of dots, pointing at the centre.
    for (int corner = 0; corner < 4; ++corner) {
        const float dx = corner % 2 ? 1.f : -1.f, dy = corner / 2 ? 1.f : -1.f;
        // Steps shorter than a dot overlap into a solid stroke: at 720 lines, 7 dots from 12 to
        // 24.6.
        for (float along = gap; along < gap + length; along += dot * 0.7f)
            GUI::DrawTexture({w / 2 + dx * along - dot / 2, h / 2 + dy * along - dot / 2, dot, dot}, white_);
    }
    GUI::setColor(before);
}

}  // namespace game
