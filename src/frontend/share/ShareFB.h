// The sharing overlay (immediate GUI): a share button that opens the share
// page of the shared app's store page, leaderboard and achievements
// buttons, and a button that opens a full-screen page of six other apps of
// the publisher, each opening its store page. The main buttons stay drawn
// and pressable under that page.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/Texture.h"

namespace game {

class ShareFB : public platform::Component {
public:
    std::shared_ptr<platform::GUISkin> mySkin;
    std::shared_ptr<platform::Texture> fb;
    bool isTopGames = false;  // the other-apps page is shown
    std::shared_ptr<platform::Texture> topGamesBG;
    std::shared_ptr<platform::Texture> leaderBoard;  // not drawn
    std::shared_ptr<platform::Texture> achivement;   // not drawn

    void describe(platform::Fields& f) override {
        f.field("mySkin", mySkin)
            .field("fb", fb)
            .field("topGamesBG", topGamesBG)
            .field("leaderBoard", leaderBoard)
            .field("achivement", achivement);
    }
    void onGui() override;

private:
    void mainControls();
    void otherAppsPage();
};

}  // namespace game
