// AdService: the game's advertising. The game only asks for a banner and for
// the panel (interstitial) advert at fixed points; this desktop build records
// each request and shows an unobtrusive placeholder instead of an advert:
// a thin banner strip while the banner is up, and a small "advert" box for a
// few seconds after a panel advert request. The window draws what
// placeholder() says; nothing blocks the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Time.h"

namespace platform {

enum class AdRequestKind { ShowBanner, HideBanner, PanelAdvert };
const char* adRequestName(AdRequestKind kind);

struct AdRequest {
    AdRequestKind kind = AdRequestKind::ShowBanner;
    uint64_t frame = 0;  // engine frame of the request
    double time = 0;     // unscaled seconds
};

struct AdPlaceholder {
    bool banner = false;       // a strip along the top edge
    bool panelAdvert = false;  // a small box in a corner
};

class AdService {
public:
    static constexpr double kPanelSeconds = 2.0;  // how long the panel placeholder shows

    explicit AdService(const Time& time) : time_(time) {}

    void showBanner();
    void hideBanner();
    void ShowPanelAdvert();

    AdPlaceholder placeholder() const;
    bool bannerShown() const { return banner_; }
    void dismissPanelAdvert() { panelUntil_ = -1; }

    const std::vector<AdRequest>& requests() const { return requests_; }
    int count(AdRequestKind kind) const;
    void clearRequests() { requests_.clear(); }

private:
    void record(AdRequestKind kind);

    const Time& time_;
    std::vector<AdRequest> requests_;
    bool banner_ = false;
    double panelUntil_ = -1;
};

}  // namespace platform
