// Soldiers' kits: picked by the level's ground, varied across a squad, worn
// by their dead bodies, and drawn from the kit meshes of the library.
#include <gtest/gtest.h>

#include <set>

#include "enemies/EnemyScene.h"
#include "enemies/infantry/SoldierUniform.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace enemy_test {
namespace {

// Checks how a soldier's part meshes are renamed to those of a kit, and that the mesh library can
// build the renamed parts. SetUp gives the terrain a renderer, whose colour stands for the level's
// ground and decides the kit when a soldier names none. soldier() builds a root with plain parts,
// and the SoldierUniform on it swaps their mesh names during the next frame. A dressed name is the
// plain part, the kit and a tone number, as in soldier.torso.desert.2; meshOf reads it back for
// the comparisons.
struct SoldierUniformTest : EnemyScene {
    MeshRenderer* groundLook = nullptr;
    void SetUp() override {
        ground();
        groundLook = terrain->object().addComponent<MeshRenderer>();
        groundLook->mesh = "terrain";
    }
    // A soldier of two bones, each with its part, dressed when it starts.
    SceneObject& soldier(Vec3 at, const std::string& kit = "") {
        SceneObject& root = object("Soldier", at);
        auto* uniform = root.addComponent<SoldierUniform>();
        // An empty kit leaves the choice to the ground, while a name fixes it.
        uniform->kit = kit;
        for (const char* part : {"soldier.torso", "soldier.head"}) {
            // The bone is named after its plain part, so meshOf finds it by the same string even
            // after the mesh name has changed.
            SceneObject& bone = engine.createObject(part, &root);
            bone.addComponent<MeshRenderer>()->mesh = part;
        }
        // A part that belongs to no kit; its mesh name must come through the dressing unchanged.
        engine.createObject("Rifle", &root).addComponent<MeshRenderer>()->mesh = "rifle";
        return root;
    }
    static std::string meshOf(SceneObject& root, const std::string& bone) {
        // Nothing is checked for null on the way, so the bone must exist under the root and have a
        // renderer.
        return root.transform().findDeep(bone)->object().getComponent<MeshRenderer>()->mesh;
    }
};

TEST_F(SoldierUniformTest, TheLevelsGroundPicksTheKitKind) {
    struct Case {
        Color tint;
        const char* kit;
    };
    // Tints of the levels' ground renderers over the plain grass colours.
    for (Case c : {Case{{1, 1, 1}, "woodland"}, Case{{0.45f, 0.52f, 0.3f}, "woodland"},
                   Case{{1.75f, 1.f, 1.05f}, "desert"}, Case{{2.6f, 1.55f, 2.3f}, "desert"},
                   Case{{2.3f, 1.7f, 3.6f}, "snow"}, Case{{2.53f, 1.77f, 4.1f}, "snow"}}) {
        // Repaints the one ground renderer for each row, so kitForGround has to read the colour
        // afresh on every call. In this table red is strongest in the desert tints and blue in the
        // snow tints, while no woodland channel goes above 1.
        groundLook->color = c.tint;
        EXPECT_EQ(SoldierUniform::kitForGround(engine), c.kit) << c.tint.r << "," << c.tint.g << "," << c.tint.b;
    }
}

TEST_F(SoldierUniformTest, ASquadIsDressedInBothKitsOfTheKindAndSeveralSkinTonesAndKeepsItsRifle) {
    groundLook->color = {1.75f, 1.f, 1.05f};  // a desert canyon
    std::vector<SceneObject*> squad;
    for (int i = 0; i < 12; ++i) squad.push_back(&soldier({static_cast<float>(i) * 3.f, 0, 40}));
    // The dressing happens in this frame; before it the parts still have their plain names.
    engine.runFrames(1);
    std::set<std::string> torsos, heads;
    for (SceneObject* s : squad) {
        torsos.insert(meshOf(*s, "soldier.torso"));
        heads.insert(meshOf(*s, "soldier.head"));
        // The rifle hangs under the same root as the dressed parts, so this shows that the swap
        // picks its parts and does not rename whatever has a renderer.
        EXPECT_EQ(meshOf(*s, "Rifle"), "rifle");
        // Kept whole so that its ending can be compared with the head's: soldier.torso.sand.1
        // leaves .sand.1 once the part is cut off, and the head must end in the same way.
        std::string torso = meshOf(*s, "soldier.torso");
        EXPECT_TRUE(torso.starts_with("soldier.torso.desert.") || torso.starts_with("soldier.torso.sand.")) << torso;
        // Head and torso share the kit and the tone.
        EXPECT_EQ(meshOf(*s, "soldier.head").substr(std::string("soldier.head").size()),
                  torso.substr(std::string("soldier.torso").size()));
    }
    // Two kits are possible here, so two names could come from the kits alone; a third proves that
    // the tone varies as well.
    EXPECT_GE(torsos.size(), 3u) << "a squad does not look cloned";

    // Stands on the same desert ground as the squad, so the black kit can come from nothing but
    // its own setting.
    SceneObject& commando = soldier({0, 0, 80}, "black");
    engine.runFrames(1);
    EXPECT_TRUE(meshOf(commando, "soldier.torso").starts_with("soldier.torso.black.")) << "the named kit holds";

    // The body left behind wears the same.
    SceneObject& body = object("Body", {0, 0, 40});
    // The body starts with plain parts and has no SoldierUniform, so the names found on it
    // afterwards are the work of dressLike, which needs no frame to pass.
    for (const char* part : {"soldier.torso", "soldier.head"})
        engine.createObject(part, &body).addComponent<MeshRenderer>()->mesh = part;
    SoldierUniform::dressLike(squad[0]->transform(), body);
    EXPECT_EQ(meshOf(body, "soldier.torso"), meshOf(*squad[0], "soldier.torso"));
    EXPECT_EQ(meshOf(body, "soldier.head"), meshOf(*squad[0], "soldier.head"));
}

TEST_F(SoldierUniformTest, TheLibraryBuildsEveryKitPartAndRefusesMadeUpOnes) {
    MeshLibrary library;
    auto plain = library.find("soldier.torso");
    auto desert = library.find("soldier.torso.desert.2");
    // Both are dereferenced below, so the test ends here if either part was not built.
    ASSERT_TRUE(plain && desert);
    EXPECT_EQ(desert->vertices.size(), plain->vertices.size()) << "the same shape, other colours";
    // One differing vertex is enough, since parts of the mesh may share their colour with the
    // plain one.
    bool recoloured = false;
    for (size_t i = 0; i < plain->vertices.size(); ++i)
        if (!(plain->vertices[i].color == desert->vertices[i].color)) recoloured = true;
    EXPECT_TRUE(recoloured);
    // Compares the pointers, not the contents: a second request has to return the very mesh made
    // by the first.
    EXPECT_EQ(library.find("soldier.torso.desert.2"), desert) << "built once";
    // Each name breaks one piece: an unknown kit, a tone out of range, an unknown part, and a
    // number with a letter behind it, which a parser that stops at the first non-digit would take
    // for 1.
    for (const char* bad : {"soldier.torso.pink", "soldier.torso.desert.7", "soldier.neck.desert", "soldier.torso.desert.1x"}) {
        EXPECT_EQ(library.find(bad), nullptr) << bad;
        // knows() must agree with find(), so that a name can be checked without building the mesh.
        EXPECT_FALSE(MeshLibrary::knows(bad)) << bad;
    }
    EXPECT_TRUE(MeshLibrary::knows("soldier.arm.right.snow.1"));
    // Covers two things: upper and lower case are treated alike, and a kit without a tone number
    // is a valid name.
    EXPECT_TRUE(MeshLibrary::knows("SOLDIER.HEAD.BLACK"));
}

}  // namespace
}  // namespace enemy_test
