// Services: the platform services the game calls, gathered in one engine
// system: adverts, the browser, social screens, the package query and the
// application controls (quit, busy indicator, cursor, frame rate). The
// screen size is the engine's screen().
//
//   engine.addSystem<Services>(engine, ServiceSettings{...});
//   Services::current().ads().ShowPanelAdvert();
#pragma once

#include "platform/core/Engine.h"
#include "platform/services/AdService.h"
#include "platform/services/AppControl.h"
#include "platform/services/Browser.h"
#include "platform/services/PackageQuery.h"
#include "platform/services/SocialScreens.h"

namespace platform {

struct ServiceSettings {
    BrowserSettings browser;
    PackageSettings packages;
};

class Services : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Services; }
    explicit Services(Engine& engine, const ServiceSettings& settings = {});

    AdService& ads() { return ads_; }
    Browser& browser() { return browser_; }
    SocialScreens& social() { return social_; }
    PackageQuery& packages() { return packages_; }
    AppControl& app() { return app_; }

    // The running engine's services; throws MissingReference when it has none.
    static Services& current();

    void endFrame() override;
    void sceneUnloaded() override { app_.sceneUnloaded(); }

private:
    AdService ads_;
    Browser browser_;
    SocialScreens social_;
    PackageQuery packages_;
    AppControl app_;
};

}  // namespace platform
