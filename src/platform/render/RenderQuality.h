// How much the renderer spends on looks, chosen by the player in the
// settings ("Quality": 0 low, 1 default, 2 high; "AntiAliasing": 0 or 1).
// Low keeps the plain sky and ground; the default adds clouds, patches of
// growth on the ground and a soft round shadow under people and vehicles;
// high adds fuller clouds, finer ground detail and a real sun shadow.
#pragma once

namespace platform {

class PrefStore;

struct RenderQuality {
    enum Level { Low = 0, Default = 1, High = 2 };
    int level = Default;
    // -1: the player never chose, the window's own multisampling stays.
    int antiAliasing = -1;

    bool clouds() const { return level >= Default; }
    bool blobShadows() const { return level == Default; }
    bool sunShadow() const { return level >= High; }
    // 0 plain ground, 1 patches of growth, 2 with finer detail up close.
    int groundDetail() const { return level; }

    // The player's choice from the store; values out of range are taken
    // to the nearest level rather than ignored.
    static RenderQuality fromPrefs(const PrefStore& prefs);
};

}  // namespace platform
