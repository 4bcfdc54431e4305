// The Range's wolf through the scope, as the window draws it (off-screen, at
// 1280x720): zoomed in and turned onto it, the wolf covers a good patch of
// the glass around the crosshair, in its grey-brown coat. Checked by pixel colours, not against pictures;
// the frames are saved next to the build when a check fails.
#include "DrawnRangeSession.h"

#include "damage/Status.h"
#include "enemies/infantry/PatrolBehavior.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace range_test {
namespace {

class CreatureScreenshot : public DrawnRangeSession {
protected:
    CreatureScreenshot() : DrawnRangeSession("creature_") {}
};

float difference(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
// The coat: a dull grey-brown, red a little above blue, neither grass nor sky.
bool isCoat(Color c) { return c.r > c.b && c.r >= c.g - 0.02f && c.r < 0.9f && c.r > 0.2f; }

TEST_F(CreatureScreenshot, TheWolfReadsThroughTheScope) {
    SceneObject& wolf = object("Wolf");
    ASSERT_NE(wolf.getComponent<game::Status>(), nullptr);
    releaseInZoomZone();
    ASSERT_TRUE(runUntil([&] { return gun().Zooming; }, 1.0));
    // Hold the wolf where it stands and turn onto its body.
    wolf.getComponent<game::PatrolBehavior>()->setEnabled(false);
    Transform* body = wolf.transform().find("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(aimAt(body->position(), body->object().getComponent<CapsuleCollider>()));
    engine.time().setTimeScale(0);
    frames(2);

    Texture with = shot("wolf");
    for (MeshRenderer* r : wolf.getComponentsInChildren<MeshRenderer>()) r->setEnabled(false);
    Texture without = shot("no_wolf");

    int changed = 0, coat = 0;
    const int cx = kScreenW / 2, cy = kScreenH / 2;
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) {
            if (difference(with.pixel(x, y), without.pixel(x, y)) < 0.08f) continue;
            ++changed;
            coat += isCoat(with.pixel(x, y));
        }
    EXPECT_GE(changed, 1000) << "the wolf fills a patch of the scope";
    EXPECT_GE(coat, changed / 3) << "mostly in its coat";
    // the crosshair sits on it
    Color middle = with.pixel(cx + 6, cy + 6);
    EXPECT_GT(difference(middle, without.pixel(cx + 6, cy + 6)), 0.08f);
}

}  // namespace
}  // namespace range_test
