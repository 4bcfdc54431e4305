// The player rig as the levels build it: the rig object with the
// first-person controller, the view camera on a child and the gun camera
// below it; optionally a character body standing on a ground box.
#pragma once

#include "KitScene.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/render/Camera.h"

namespace kit_test {

struct RigScene : KitScene {
    SceneObject* rig = nullptr;
    FirstPersonController* fps = nullptr;
    Camera* view = nullptr;
    Camera* gunCamera = nullptr;

    void buildRig(bool withBody = false, Vec3 at = {0, 1, 0}) {
        rig = &object("Player", at);
        rig->setTag("Player");
        SceneObject& head = object("Main Camera", {0, 0.8f, 0}, rig);
        view = head.addComponent<Camera>();
        gunCamera = object("Gun Camera", {}, &head).addComponent<Camera>();
        if (withBody) {
            box("Ground", {0, -0.5f, 0}, {200, 1, 200});
            rig->addComponent<CharacterController>();
        }
        fps = rig->addComponent<FirstPersonController>();
        fps->gunCamera = gunCamera;
    }

    // What the view shows, as angles: positive pitch looks up.
    float shownPitch() const { return -mathf::wrapAngle(view->transform().localEulerAngles().x); }
    float shownYaw() const { return mathf::wrapAngle(view->transform().eulerAngles().y); }
    float shownRoll() const { return mathf::wrapAngle(view->transform().localEulerAngles().z); }
    Vec3 viewForward() const { return view->transform().forward(); }
};

}  // namespace kit_test
