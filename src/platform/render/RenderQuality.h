// How much the renderer spends on looks, chosen by the player in the
// settings ("Quality": 0 low, 1 default, 2 high; "AntiAliasing": 0 or 1).
// Low keeps the plain sky and ground; the default adds clouds, patches of
// growth on the ground and a soft round shadow under people and vehicles;
// high adds fuller clouds, finer ground detail, light worked out for every
// pixel, a real sun shadow and the window's multisampling. The default is
// the look that holds 60 frames a second on a software renderer.
#pragma once

namespace platform {

class PrefStore;

struct RenderQuality {
    enum Level { Low = 0, Default = 1, High = 2 };
    int level = Default;
    // -1: the player never chose: multisampling comes with high quality.
    int antiAliasing = -1;

    bool clouds() const { return level >= Default; }
    bool blobShadows() const { return level == Default; }
    bool sunShadow() const { return level >= High; }
    // 0 plain ground, 1 patches of growth, 2 with finer detail up close.
    int groundDetail() const { return level; }
    // Samples per pixel of the frame image, given what the window asks for
    // (0: none). Multisampling is the costliest look on a software renderer.
    int multisampling(int windowSamples) const {
        if (antiAliasing == 0) return 0;
        if (antiAliasing == 1) return windowSamples > 0 ? windowSamples : 4;
        return level >= High ? windowSamples : 0;
    }

    // The player's choice from the store; values out of range are taken
    // to the nearest level rather than ignored.
    static RenderQuality fromPrefs(const PrefStore& prefs);
};

}  // namespace platform
