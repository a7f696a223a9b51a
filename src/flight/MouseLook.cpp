/*
 * Turns the node from the pointer's axis values once a frame, treating yaw and pitch differently.
 * Yaw is read back from the node and added to, while pitch accumulates in rotationY, is clamped
 * and then written out. The mode in axes decides which of the two is driven.
 */
#include "flight/MouseLook.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void MouseLook::reflect(Reflector& r) {
    r.field("axes", axes);
    r.field("sensitivityX", sensitivityX);
    r.field("sensitivityY", sensitivityY);
    r.field("minimumX", minimumX);
    r.field("maximumX", maximumX);
    r.field("minimumY", minimumY);
    r.field("maximumY", maximumY);
    r.field("rotationY", rotationY);
}

void MouseLook::Start() {
    // The physics must not turn what the pointer turns.
    if (Rigidbody* body = getComponent<Rigidbody>())
        body->constraints |= RigidbodyConstraints::FreezeRotation;
}

void MouseLook::Update() {
    const float x = Input::getAxis("Mouse X");
    const float y = Input::getAxis("Mouse Y");
    switch (axes) {
    case RotationAxes::MouseXAndY: {
        const float yaw = node().localEulerAngles().y + x * sensitivityX;
        // Pitch is clamped as it accumulates, so motion past a limit is not stored up: with the
        // defaults, 55 plus an axis value of 1 gives 70 and is held at 60.
        rotationY = std::clamp(rotationY + y * sensitivityY, minimumY, maximumY);
        node().setLocalEulerAngles({-rotationY, yaw, 0.0f});
        break;
    }
    case RotationAxes::MouseX:
        node().rotate({0.0f, x * sensitivityX, 0.0f});
        break;
    case RotationAxes::MouseY:
        rotationY = std::clamp(rotationY + y * sensitivityY, minimumY, maximumY);
        // Keeps the node's present yaw and sets roll to zero.
        node().setLocalEulerAngles({-rotationY, node().localEulerAngles().y, 0.0f});
        break;
    }
}

} // namespace avicle
