// The range's ground at each quality level as the window draws it: bare at
// low, a scattering of grass tufts and stones at the default, a meadow at
// high. The cover is looks only: no colliders, so shots and feet pass as
// before. Checked by pixel colours; the frames are kept next to the build
// for a look.
#include "DrawnRangeSession.h"

#include <iostream>

#include "platform/physics/Terrain.h"
#include "platform/render/GroundCover.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace range_test {
namespace {

class GroundCoverScreenshot : public DrawnRangeSession {
protected:
    GroundCoverScreenshot() : DrawnRangeSession("ground_", KeepShots::Always) {}

    void SetUp() override {
        DrawnRangeSession::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine.time().setTimeScale(0);  // only the quality differs between frames
    }

    Texture shotAt(int quality, const std::string& name) {
        engine.prefs().setInt("Quality", quality);
        frames(2);  // one to strew the cover, one to draw it
        return capture(name);
    }
    GroundCover& cover() {
        auto* c = Terrain::active(engine)->object().getComponent<GroundCover>();
        if (!c) throw MissingReference("the terrain has no ground cover");
        return *c;
    }
    size_t coverTriangles() {
        size_t n = 0;
        for (SceneObject* chunk : cover().chunks())
            if (auto mesh = chunk->getComponent<MeshRenderer>()->resolvedMesh()) n += mesh->triangleCount();
        return n;
    }
    // Pixels of the lower half (the ground) that differ between two frames.
    static int changedGround(const Texture& a, const Texture& b) {
        int n = 0;
        for (int y = kScreenH / 2 + 20; y < kScreenH; y += 2)
            for (int x = 0; x < kScreenW; x += 2) {
                Color p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.06f) ++n;
            }
        return n;
    }
};

TEST_F(GroundCoverScreenshot, GrassAndStonesThickenWithQualityAndNeverCollide) {
    Texture low = shotAt(0, "low");
    EXPECT_TRUE(cover().chunks().empty()) << "low quality keeps the ground bare";
    Texture normal = shotAt(1, "default");
    size_t normalTriangles = coverTriangles();
    EXPECT_GT(normalTriangles, 1000u);
    Texture high = shotAt(2, "high");
    size_t highTriangles = coverTriangles();
    EXPECT_GT(highTriangles, normalTriangles * 4);

    int grewAtDefault = changedGround(low, normal), grewAtHigh = changedGround(low, high);
    EXPECT_GT(grewAtDefault, 200) << "tufts and stones show on the ground";
    EXPECT_GT(grewAtHigh, grewAtDefault * 2);
    std::cout << "cover triangles: default " << normalTriangles << ", high " << highTriangles << "\n";
    for (SceneObject* chunk : cover().chunks()) EXPECT_EQ(chunk->getComponentInChildren<Collider>(true), nullptr);
}

TEST_F(GroundCoverScreenshot, TheSameRangeStrewsTheSameCoverAndTakesItBackOnLeaving) {
    shotAt(1, "again");
    auto first = cover().chunks().front()->getComponent<MeshRenderer>()->resolvedMesh();
    ASSERT_TRUE(first);
    // Strewn again (the player steps the quality up and back down).
    shotAt(2, "again_high");
    shotAt(1, "again");
    auto second = cover().chunks().front()->getComponent<MeshRenderer>()->resolvedMesh();
    ASSERT_TRUE(second);
    ASSERT_EQ(first->vertices.size(), second->vertices.size());
    for (size_t i = 0; i < first->vertices.size(); i += 97)
        EXPECT_EQ(first->vertices[i].position, second->vertices[i].position) << i;
    Renderer& renderer = *Renderer::of(engine);
    EXPECT_EQ(renderer.meshes().lentCount(), cover().chunks().size()) << "earlier strewings were taken back";
    engine.loadScene("Range");
    frames(2);
    EXPECT_LE(renderer.meshes().lentCount(), cover().chunks().size());
}

}  // namespace
}  // namespace range_test
