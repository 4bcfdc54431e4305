/*
 * Reads the player's stored choices into a RenderQuality, clamping the level.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>

#include "platform/prefs/PrefStore.h"

namespace platform {

RenderQuality RenderQuality::fromPrefs(const PrefStore& prefs) {
    RenderQuality q;
    q.level = std::clamp(prefs.getInt("Quality", Default), static_cast<int>(Low), static_cast<int>(High));
    // Without the key -1 stays, so the level decides; any nonzero value counts as 1.
    if (prefs.hasKey("AntiAliasing")) q.antiAliasing = prefs.getInt("AntiAliasing", 0) != 0 ? 1 : 0;
    return q;
}

}  // namespace platform
