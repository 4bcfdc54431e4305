// ActiveVan: the convoy timer of mission 3. Once the instructions panel is
// dismissed it brings in the first van after 10 s and the second after 20 s,
// and in "Mission3Level3" a helicopter after 15 s.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class ActiveVan : public platform::Component {
public:
    static constexpr float kFirstVanDelay = 10.f;
    static constexpr float kSecondVanDelay = 20.f;
    static constexpr float kHeliDelay = 15.f;

    platform::Ref<platform::SceneObject> vanObj;
    platform::Ref<platform::SceneObject> vanObj2;
    platform::Ref<platform::SceneObject> HeliObj;
    bool isStart = true;  // the timers are not set yet

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onFrame() override;

    void ActiveVanObj();
    void ActiveVanObj2();
    void HeliActive();
};

}  // namespace game
