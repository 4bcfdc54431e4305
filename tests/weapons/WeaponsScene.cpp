// The bodies of the weapon tests' shared scene builders.
#include "WeaponsScene.h"

namespace weapons_test {

// Builds the objects the weapon tests share and offers lookups and comparisons for checking them.
// The constructor registers the components and resets static state, after which rig() makes the
// player with its cameras and motor, and rifle() hangs a gun under that rig's view camera. A rig
// must therefore exist before a rifle is made. The objects belong to the engine, and callers get
// plain pointers and references to them.
std::shared_ptr<AnimationClip> clip(std::string name, float length, WrapMode wrap) {
    return std::make_shared<AnimationClip>(std::move(name), length, wrap);
}

// The clip holds 2205 zero samples at a rate of 22050, a tenth of a second of silence.
std::shared_ptr<AudioClip> sound(std::string name) {
    auto c = std::make_shared<AudioClip>(22050, std::vector<int16_t>(2205, 0));
    c->name = std::move(name);
    return c;
}

std::shared_ptr<Texture> texture(std::string name, int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    t->name = std::move(name);
    return t;
}

WeaponsScene::WeaponsScene() {
    game::registerFoundation(ComponentRegistry::instance());
    game::registerWeapons(ComponentRegistry::instance());
    // Static members outlive an engine, so values left by an earlier test would otherwise leak
    // into this one.
    Engine::resetStatics();
    physics.setGravity({0, 0, 0});
}

Rig WeaponsScene::rig(Vec3 at, float fov) {
    Rig r;
    engine.buildScene([&] {
        r.root = &engine.createObject("Player");
        r.root->setTag("Player");
        r.root->transform().setPosition(at);
        SceneObject& eye = engine.createObject("Main Camera", r.root);
        eye.transform().setLocalPosition({0, 1.6f, 0});
        r.view = eye.addComponent<Camera>();
        r.view->fieldOfView = fov;
        // The gun camera is a child of the eye, so it follows each turn of the view.
        SceneObject& gunEye = engine.createObject("Gun Camera", &eye);
        r.gunView = gunEye.addComponent<Camera>();
        r.motor = r.root->addComponent<FirstPersonController>();
        r.motor->viewCamera = r.view;
        r.motor->gunCamera = r.gunView;
    });
    return r;
}

game::Gun& WeaponsScene::rifle(Rig& r, const std::string& name, const std::function<void(game::Gun&)>& setup,
                              RifleClips lengths) {
    game::Gun* gun = nullptr;
    engine.buildScene([&] {
        SceneObject& o = engine.createObject(name, &r.view->object());
        o.transform().setLocalPosition({0.3f, -0.25f, 0.6f});
        auto* anim = o.addComponent<Animation>();
        anim->playAutomatically = false;
        anim->clips = {clip("Idle", 1.f, WrapMode::Loop), clip("Shoot", lengths.shoot)};
        // Optional clips are appended, so positions shift: without Bolt, Reload sits at index 2
        // instead of 3.
        if (lengths.withBolt) anim->clips.push_back(clip("Bolt", lengths.bolt));
        if (lengths.withReload) anim->clips.push_back(clip("Reload", lengths.reload));
        auto* source = o.addComponent<AudioSource>();
        source->playOnAwake = false;
        gun = o.addComponent<game::Gun>();
        gun->Bullets = bulletTemplate;
        gun->NormalCamera = r.view;
        gun->ZoomFOVLists = {40.f, 20.f, 10.f};
        gun->SoundGunFire = sound("fire");
        gun->SoundBoltStart = sound("boltStart");
        gun->SoundBoltEnd = sound("boltEnd");
        gun->SoundReloadStart = sound("reloadStart");
        gun->SoundReloadEnd = sound("reloadEnd");
        // Runs last, so a test can override any default set above, such as the zoom list. An empty
        // function is skipped.
        if (setup) setup(*gun);
    });
    return *gun;
}

std::vector<SceneObject*> WeaponsScene::named(const std::string& name) const {
    std::vector<SceneObject*> out;
    // Objects already marked for destruction can still be in the engine's list, so they are left
    // out. No match gives an empty vector.
    for (SceneObject* o : engine.sceneObjects())
        if (o->name() == name && !o->isPendingDestroy()) out.push_back(o);
    return out;
}

// Matches the texture object itself, not its name. The pointers refer into the current draw list,
// so use them before running another frame.
std::vector<const GuiDrawCommand*> WeaponsScene::drawn(const std::shared_ptr<Texture>& tex) const {
    std::vector<const GuiDrawCommand*> out;
    for (const auto& c : gui.drawList())
        if (c.texture == tex) out.push_back(&c);
    return out;
}

// Returns copies, which stay valid after the list changes, unlike the pointers from drawn().
std::vector<GuiUnderlay> WeaponsScene::laidUnder(const std::shared_ptr<Texture>& tex) const {
    std::vector<GuiUnderlay> out;
    for (const GuiUnderlay& b : gui.underlays())
        if (b.texture == tex) out.push_back(b);
    return out;
}

SceneObject& WeaponsScene::makeShellTemplate() {
    SceneObject& t = engine.createTemplate("Shell");
    t.addComponent<RigidBody>();
    t.addComponent<BoxCollider>()->size = {0.01f, 0.01f, 0.03f};
    return t;
}

// The tolerance applies to each axis separately: with eps 0.1, points 0.09 apart on all three axes
// pass although their distance is about 0.16.
void expectNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const Rect& a, const Rect& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

}  // namespace weapons_test
