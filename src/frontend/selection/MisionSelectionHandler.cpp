/*
 * Turns the stored clear flags into the state of the level grid once, at start, and afterwards
 * only loads the scene a button names. The text built by levelName ties this together: it is the
 * scene-file field name and the preference key alike. Changing its format would therefore cut off
 * both the authored fields and the saved progress.
 */
#include "frontend/selection/MisionSelectionHandler.h"

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/Services.h"

namespace game {

std::string MisionSelectionHandler::levelName(int mission, int level) {
    return "Mission" + std::to_string(mission) + "Level" + std::to_string(level);
}

namespace {

// The field names, kept alive for the field table (which holds views).
struct FieldNames {
    // The literal 5s here and in the constructor must match kMissions and kLevels, which describe
    // uses as its index limits.
    std::array<std::array<std::string, 5>, 5> button;
    std::array<std::array<std::string, 5>, 5> lock;
    FieldNames() {
        for (int m = 1; m <= 5; ++m)
            for (int l = 1; l <= 5; ++l) {
                button[m - 1][l - 1] = MisionSelectionHandler::levelName(m, l);
                lock[m - 1][l - 1] = button[m - 1][l - 1] + "Lock";
            }
    }
};

const FieldNames& fieldNames() {
    static const FieldNames names;
    return names;
}

}  // namespace

// Per mission: its five buttons, then its five lock overlays.
void MisionSelectionHandler::describe(platform::Fields& f) {
    const FieldNames& names = fieldNames();
    for (int m = 0; m < kMissions; ++m) {
        for (int l = 0; l < kLevels; ++l) f.field(names.button[m][l], buttons[m][l]);
        for (int l = 0; l < kLevels; ++l) f.field(names.lock[m][l], locks[m][l]);
    }
}

void MisionSelectionHandler::operations(platform::Operations& ops) {
    ops.add("OpenLevel", &MisionSelectionHandler::OpenLevel);
}

// Takes numbers from 1: mission 2, level 3 is entry [1][2].
void MisionSelectionHandler::setOpen(int mission, int level, bool open) {
    buttons[mission - 1][level - 1]->setActive(open);
    locks[mission - 1][level - 1]->setActive(!open);
}

void MisionSelectionHandler::onStart() {
    platform::Services::current().ads().showBanner();
    setOpen(1, 1, true);
    // Each level opens on the flag of the one before it in play order.
    std::string previous = levelName(1, 1);
    for (int m = 1; m <= kMissions; ++m)
        for (int l = 1; l <= kLevels; ++l) {
            if (m == 1 && l == 1) continue;
            // Only the direct predecessor counts: with just "Mission1Level3" set, level 4 opens
            // while 2 and 3 stay locked. The chain crosses missions, so mission 2 level 1 opens on
            // "Mission1Level5".
            setOpen(m, l, keys::readFlag(engine().prefs(), previous));
            previous = levelName(m, l);
        }
}

void MisionSelectionHandler::OpenLevel(std::string levelName) {
    engine().loadScene(levelName);
    platform::Services::current().ads().ShowPanelAdvert();
}

}  // namespace game
