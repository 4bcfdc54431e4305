/*
 * Each request is appended to a list with the current frame and unscaled time, then sets the
 * banner flag or the panel's end time. placeholder() works out what to show from those two
 * whenever it is asked, so nothing here needs a per-frame update.
 */
#include "platform/services/AdService.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace platform {

const char* adRequestName(AdRequestKind kind) {
    switch (kind) {
        case AdRequestKind::ShowBanner: return "show banner";
        case AdRequestKind::HideBanner: return "hide banner";
        case AdRequestKind::PanelAdvert: return "panel advert";
    }
    return "?";
}

void AdService::record(AdRequestKind kind) {
    requests_.push_back(AdRequest{kind, time_.frameCount(), time_.unscaledTime()});
    Log::info(std::string("ads: ") + adRequestName(kind) + " requested (no advert on the desktop)");
}

void AdService::showBanner() {
    record(AdRequestKind::ShowBanner);
    banner_ = true;
}

void AdService::hideBanner() {
    record(AdRequestKind::HideBanner);
    banner_ = false;
}

void AdService::ShowPanelAdvert() {
    record(AdRequestKind::PanelAdvert);
    // A request made while the box is still up restarts its time instead of adding to it: asked at
    // 10.0 and again at 11.5, it ends at 13.5.
    panelUntil_ = time_.unscaledTime() + kPanelSeconds;
}

AdPlaceholder AdService::placeholder() const {
    return AdPlaceholder{banner_, time_.unscaledTime() < panelUntil_};
}

int AdService::count(AdRequestKind kind) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const AdRequest& r) { return r.kind == kind; }));
}

}  // namespace platform
