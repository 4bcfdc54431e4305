// PlayerFire1: the group-clear panel whose Next loads scene index 4.
#pragma once

#include "missions/screens/GroupClearPanel.h"

namespace game {

class PlayerFire1 : public GroupClearPanel {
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

    bool levelClearCheck = true;  // the panel is drawn

    void describe(platform::Fields& f) override {
        describeFields(f, false);
        f.field("levelClearCheck", levelClearCheck);
    }
    bool drawsPanel() const override { return levelClearCheck; }
    int nextSceneIndex() const override { return 4; }

protected:
    void setGoToNext(bool on) override { goToNext = on; }
    void setIsLevel2(bool on) override { isLevel2 = on; }
};

}  // namespace game
