/*
 * In the two named scenes this gives the arrow the drone's node as its target and borrows the
 * arrow's camera, then shows or hides the arrow's node from a frustum test of the body's collider.
 * In other scenes the component switches itself off in Start.
 */
#include "ar/ArArrowActivate.h"

#include "ar/ArArrow.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GeometryUtility.h"

namespace avicle {

using namespace engine;

void ArArrowActivate::reflect(Reflector& r) {
    r.ref("arArrow", arArrow);
    r.ref("cam", cam);
    r.ref("body", body);
}

void ArArrowActivate::Start() {
    const std::string scene = SceneManager::activeSceneName();
    if (scene != "ARScene" && scene != "ARScene 1") {
        setEnabled(false);
        return;
    }
    arArrow = engine().findObjectOfType<ArArrow>(true);
    if (!arArrow) return;
    arArrow->target = &node();
    arArrow->canFind = true;
    if (arArrow->arrowObj) arArrow->arrowObj->setActive(true);
    cam = arArrow->cam;
    if (arArrow->node().childCount() > 0) arArrow->node().child(0)->setActive(true);
    arArrow->node().setActive(false);
}

bool ArArrowActivate::bodyInView() const {
    // With no camera, body or collider the body counts as in view, which keeps the arrow hidden.
    if (!cam || !body) return true;
    const Collider* collider = body->getComponent<Collider>();
    if (!collider) return true;
    return GeometryUtility::testPlanesAABB(GeometryUtility::calculateFrustumPlanes(*cam), collider->bounds());
}

void ArArrowActivate::Update() {
    if (!arArrow) return;
    const bool outOfView = !bodyInView();
    // Acts on a change only, so setActive is not called again every frame.
    if (arArrow->node().activeSelf() != outOfView) arArrow->node().setActive(outOfView);
}

} // namespace avicle
