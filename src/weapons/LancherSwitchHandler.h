// LancherSwitchHandler: the next-launcher button. It shows one launcher model
// at a time, steps to the next unlocked one, and remembers the model shown
// last for the rest of the run, so the next level starts with it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class LancherSwitchHandler : public platform::Component {
public:
    static constexpr const char* kLancher2Key = "Lancher2";
    static constexpr const char* kLancher3Key = "Lancher3";

    // The launcher models: 0 the basic one, 1 and 2 the unlockable ones.
    std::vector<platform::Ref<platform::SceneObject>> lacherObjects;
    // The model shown last; kept across level loads.
    static int lastLancherActive;

    static void resetStatics() { lastLancherActive = 0; }
    static void describeStatics(platform::Fields& f) { f.field("lastLancherActive", lastLancherActive); }

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void SwitchLancher();

    int current() const { return index; }

private:
    void showOnly(int shown);
    void stepIndex();

    int index = 0;  // the model this handler considers current
};

}  // namespace game
