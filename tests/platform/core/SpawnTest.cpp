// Copies of templates: trees, components, field values and remapped links.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Carries one field for each case a copy must handle: a plain value, a list, and links to an
// object, a component and a transform.
class Part : public Component {
public:
    int hp = 100;
    std::vector<float> steps{1.f};
    Ref<SceneObject> target;    // another object of the tree, or outside
    Ref<Part> sibling;          // a component of the tree
    Ref<Transform> muzzle;
    // Lists all five fields, links included, so that whoever walks them can read and rewrite each
    // one on a copy.
    void describe(Fields& f) override {
        f.field("hp", hp).field("steps", steps).field("target", target).field("sibling", sibling).field("muzzle", muzzle);
    }
};

TEST(Spawn, CopiesTheTreeAndRemapsLinksInsideIt) {
    Engine engine;
    SceneObject& outside = engine.createObject("Player");
    SceneObject& root = engine.createTemplate("Soldier");
    root.setTag("Enemy");
    SceneObject& head = engine.createTemplate("Head", &root);
    head.transform().setLocalPosition({0, 1.7f, 0});
    SceneObject& gun = engine.createTemplate("Gun", &root);
    // Switched off on the template to check that the flag is carried over and the copied gun
    // starts inactive too.
    gun.setActive(false);
    auto* rootPart = root.addComponent<Part>();
    auto* headPart = head.addComponent<Part>();
    rootPart->hp = 250;
    rootPart->steps = {1.f, 2.f, 4.f};
    rootPart->target = &outside;
    rootPart->sibling = headPart;
    rootPart->muzzle = &head.transform();
    // This link points up the tree, from child to root, so in the copy it must lead to the new
    // root.
    headPart->target = &root;

    SceneObject* copy = engine.spawn(root, {10, 0, 5}, Quat::euler(0, 90, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    auto* p = copy->getComponent<Part>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->hp, 250);
    EXPECT_EQ(p->steps, (std::vector<float>{1.f, 2.f, 4.f}));
    EXPECT_EQ(p->target.get(), &outside);  // outside the tree: kept
    Transform* copyHead = copy->transform().find("Head");
    ASSERT_TRUE(copyHead);
    EXPECT_EQ(p->sibling.get(), copyHead->object().getComponent<Part>());
    EXPECT_EQ(p->muzzle.get(), copyHead);
    EXPECT_EQ(copyHead->object().getComponent<Part>()->target.get(), copy);
    EXPECT_FALSE(copy->transform().find("Gun")->object().activeSelf());
    // A turn about y leaves the head's offset (0, 1.7, 0) as it is, so the head lands at 10 + 0 in
    // x and 0 + 1.7 in y.
    Vec3 hp = copyHead->position();
    EXPECT_NEAR(hp.x, 10.f, 1e-4f);
    EXPECT_NEAR(hp.y, 1.7f, 1e-4f);
    // the template itself never runs and is never found
    EXPECT_FALSE(root.activeInHierarchy());
    // The template carries the same tag, so finding it would add a second entry and break this
    // exact match.
    EXPECT_EQ(engine.findAllWithTag("Enemy"), std::vector<SceneObject*>{copy});
}

}  // namespace
