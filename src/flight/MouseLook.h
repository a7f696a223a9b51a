/*
 * Declares a look component whose mode selects whether pointer motion drives yaw, pitch or both.
 */
#pragma once

#include "platform/core/Component.h"

namespace avicle {

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

// Turns its node with the pointer's horizontal and vertical motion.
class MouseLook : public engine::Component {
    ENGINE_COMPONENT(MouseLook)
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    // Running pitch, held between minimumY and maximumY by Update and written to the node with its
    // sign reversed.
    float rotationY = 0.0f;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
};

} // namespace avicle
