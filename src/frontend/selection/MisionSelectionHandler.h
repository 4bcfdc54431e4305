// Mission selection: the 25 level buttons of missions 1 to 5 and their lock
// overlays. When the screen starts, a level is open (button shown, lock
// hidden) when the level before it in play order is cleared; mission 1
// level 1 is always open. Each level button calls OpenLevel with its scene.
//
// Scene fields: "Mission<m>Level<l>" (the button) and "Mission<m>Level<l>Lock"
// (its lock overlay) for m, l in 1..5.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game {

class MisionSelectionHandler : public platform::Component {
public:
    static constexpr int kMissions = 5;
    static constexpr int kLevels = 5;
    using Grid = std::array<std::array<platform::Ref<platform::SceneObject>, kLevels>, kMissions>;

    Grid buttons;  // [mission - 1][level - 1]
    Grid locks;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onStart() override;

    void OpenLevel(std::string levelName);

    // The scene name (and clear-flag key) of a level: "Mission2Level3".
    static std::string levelName(int mission, int level);

private:
    void setOpen(int mission, int level, bool open);
};

}  // namespace game
