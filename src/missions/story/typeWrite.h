// typeWrite: types the story of a UI text out letter by letter, one letter a
// frame in game time, from the moment the level wakes. The text's authored
// content is the story.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class UIText;
}  // namespace platform

namespace game {

class typeWrite : public platform::Component {
public:
    platform::Ref<platform::UIText> txt;
    std::string story;  // the whole story, taken from txt when it wakes

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onWake() override;

    // Starts the typing.
    void PlayText();

private:
    platform::Sequence typing();
};

}  // namespace game
