// The desktop's advert service shows nothing and writes every request to
// the log, so a player's run shows where adverts would have come.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AdService.h"

using namespace platform;

TEST(AdServiceLog, EveryRequestIsRecordedAndLoggedOnce) {
    LogCapture log;
    Time time;
    AdService ads(time);
    ads.showBanner();
    ads.ShowPanelAdvert();
    ads.ShowPanelAdvert();
    EXPECT_EQ(ads.count(AdRequestKind::PanelAdvert), 2);
    EXPECT_EQ(log.count("ads: show banner requested (no advert on the desktop)"), 1);
    EXPECT_EQ(log.count("ads: panel advert requested (no advert on the desktop)"), 2);
}
