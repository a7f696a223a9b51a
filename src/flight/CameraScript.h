#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace avicle {

// The chase camera of the race scenes: it finds the drones (tagged "Player"), lets the player
// pick one when there are several, then follows it from behind or rides inside it.
class CameraScript : public engine::Component {
    ENGINE_COMPONENT(CameraScript)
public:
    bool FPS = false;
    int fpsViewMask = -1;
    glm::vec3 positionInsideDrone{0.0f};
    glm::vec3 rotationInsideDrone{0.0f};
    float fpsFieldOfView = 90.0f;
    std::vector<engine::Ref<engine::Node>> dronesToControl;
    bool pickedMyDrone = false;
    engine::Ref<engine::Node> ourDrone;
    glm::vec3 positionBehindDrone{0.0f, 2.0f, -4.0f};
    float cameraFollowPositionTime = 0.1f;
    float extraTilt = 10.0f;
    int tpsLayerMask = -1;
    float tpsFieldOfView = 60.0f;
    bool freeMouseMovement = false;
    bool useJoystickFreeMovementOnly = false;
    std::string mouse_X_axisName = "Mouse X";
    std::string mouse_Y_axisName = "Mouse Y";
    float mouseSensitvity = 10.0f;
    float mouseFollowTime = 0.2f;
    int counterToControl = 0;
    glm::vec3 velocitiCameraFollow{0.0f};
    float cameraYVelocity = 0.0f;
    float previousFramePos = 0.0f;
    float currentXPos = 0, currentYPos = 0, xVelocity = 0, yVelocity = 0, mouseXwanted = 0, mouseYwanted = 0;
    float zScrollAmountSensitivity = 1.0f;
    float yScrollAmountSensitivity = -0.5f;
    float zScrollValue = 0.0f;
    float yScrollValue = 0.0f;
    engine::Ref<engine::Node> activeDrone;
    std::vector<engine::Ref<engine::Node>> canvasSelectButtons;
    std::vector<engine::Ref<engine::Node>> canvasExitButtons;
    engine::Ref<engine::Node> canvasTimeTrack;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void Drone_Pick_Initialization();
    void PickDroneToControl();
    void FPVTPSCamera();
    void FPSCameraPositioning();
    void TPSCameraPositioning();
    void FollowDroneMethod();
    void TiltCameraUpDown();
    void FreeMouseMovementView();
    void ScrollMath();
    // Every frame: adds up the wheel and the pointer's motion until the next physics step takes
    // them, so that no notch or motion is lost or counted twice whatever the frame rate.
    void GatherPointerInput();
    void Select();
    void PressedLeft();
    void PressedRight();
    void ReturnToPick();

    // Shows or hides every node of a list (missing ones are skipped).
    static void showAll(const std::vector<engine::Ref<engine::Node>>& nodes, bool shown);
    // The drone the camera looks at: the picked one, else the one being browsed.
    engine::Node* followedDrone() const;

private:
    engine::Routine SearchForDrone();
    engine::Camera* camera() const;

    float pendingScroll_ = 0.0f;
    glm::vec2 pendingPointer_{0.0f}; // x: horizontal axis, y: vertical axis
    bool heightKnown_ = false; // previousFramePos holds a height of this camera behind the drone
};

} // namespace avicle
