// PlayerFire4: the group-clear panel whose Next loads scene index 7.
#pragma once

#include "missions/screens/GroupClearPanel.h"

namespace game {

class PlayerFire4 : public GroupClearPanel {
public:
    static inline bool isLevel2Cleared = false;
    static inline bool isLevel2 = false;  // set on every pass
    static inline bool goToNext = false;  // set while the panel shows
    static void describeStatics(platform::Fields& f) {
        f.field("isLevel2Cleared", isLevel2Cleared).field("isLevel2", isLevel2).field("goToNext", goToNext);
    }
    static void resetStatics() {
        isLevel2Cleared = false;
        isLevel2 = false;
        goToNext = false;
    }

    void describe(platform::Fields& f) override { describeFields(f, false); }
    int nextSceneIndex() const override { return 7; }

protected:
    void setGoToNext(bool on) override { goToNext = on; }
    void setIsLevel2(bool on) override { isLevel2 = on; }
};

}  // namespace game
