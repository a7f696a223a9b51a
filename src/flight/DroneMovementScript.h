#pragma once

#include "flight/JoystickDrivingAxis.h"
#include "flight/ScreenRect.h"
#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Rigidbody;
}

namespace avicle {

class CameraScript;

// The flight model: once per physics step it turns eight directional commands into forces on
// the drone's rigid body, a yaw angle, a tilt of the visible model and a hover force that holds
// the drone against gravity. Every frame it reads keys, sticks or nothing into the commands.
class DroneMovementScript : public engine::Component {
    ENGINE_COMPONENT(DroneMovementScript)
public:
    // --- tuning ---------------------------------------------------------------------------
    float maxForwardSpeed = 10.0f;
    float maxSidewaySpeed = 5.0f;
    float slowDownTime = 0.95f;
    float forceUpHover = 450.0f;
    float forceDownHover = -200.0f;
    float sideMovementAmount = 300.0f;
    float movementForwardSpeed = 500.0f;
    float rotationAmount = 2.5f;
    float tiltMovementSpeed = 0.1f;
    float tiltNoMovementSpeed = 0.3f;
    float wantedForwardTilt = 20.0f;
    float wantedSideTilt = 20.0f;

    // --- commands: forward, backward, left, right, up, down, rotate left, rotate right -----
    bool W = false, S = false, A = false, D = false, I = false, K = false, J = false, L = false;
    float Vertical_W = 0, Vertical_S = 0, Horizontal_A = 0, Horizontal_D = 0;
    float Vertical_I = 0, Vertical_K = 0, Horizontal_J = 0, Horizontal_L = 0;
    // Set on an offline drone that something else moves (a replay): the force steps are skipped.
    bool PlaybackOverride = false;

    // --- input configuration ----------------------------------------------------------------
    bool customFeed = false;
    float customFeed_forward = 0, customFeed_backward = 0, customFeed_leftward = 0, customFeed_rightward = 0;
    float customFeed_upward = 0, customFeed_downward = 0, customFeed_rotateLeft = 0,
          customFeed_rotateRight = 0;
    bool joystick_turned_on = false;
    bool mobile_turned_on = false;
    bool analogUpDownMovement = false;
    std::string left_analog_x = "Horizontal";
    std::string left_analog_y = "Vertical";
    std::string right_analog_x = "Horizontal_Right";
    std::string right_analog_y = "Horizontal_UpDown";
    JoystickDrivingAxis left_analog_y_movement = JoystickDrivingAxis::forward;
    JoystickDrivingAxis left_analog_x_movement = JoystickDrivingAxis::sideward;
    JoystickDrivingAxis right_analog_y_movement = JoystickDrivingAxis::upward;
    JoystickDrivingAxis right_analog_x_movement = JoystickDrivingAxis::rotation;
    engine::KeyCode upButton = engine::KeyCode::JoystickButton14;
    engine::KeyCode downButton = engine::KeyCode::JoystickButton13;
    engine::KeyCode forward = engine::KeyCode::W;
    engine::KeyCode backward = engine::KeyCode::S;
    engine::KeyCode leftward = engine::KeyCode::A;
    engine::KeyCode rightward = engine::KeyCode::D;
    engine::KeyCode upward = engine::KeyCode::I;
    engine::KeyCode downward = engine::KeyCode::K;
    engine::KeyCode rotateLeftward = engine::KeyCode::J;
    engine::KeyCode rotateRightward = engine::KeyCode::L;
    ScreenRect wRect{10, 55, 14, 20}, sRect{10, 80, 14, 20}, aRect{0, 67.5f, 14, 20},
        dRect{20, 67.5f, 14, 20};
    ScreenRect iRect{76, 55, 14, 20}, jRect{66, 67.5f, 14, 20}, kRect{76, 80, 14, 20},
        lRect{86, 67.5f, 14, 20};
    std::string forward_button_texture;
    std::array<glm::vec2, 2> myTouchPosition{};

    // --- flight state -----------------------------------------------------------------------
    float upForce = 0;
    float wantedYRotation = 0, currentYRotation = 0, rotationYVelocity = 0;
    float tiltAmountForward = 0, tiltVelocityForward = 0, tiltAmountSideways = 0, tiltVelocitySideways = 0;
    glm::vec3 velocityToSmoothDampToZero{0.0f};

    // --- references -------------------------------------------------------------------------
    engine::Ref<engine::Rigidbody> ourDrone;
    engine::Ref<engine::Node> droneObject;
    engine::Ref<engine::Component> animatedModel;
    engine::Ref<CameraScript> mainCamera;
    engine::Ref<engine::Component> droneSound;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    // --- the steps of one physics step, in the order the drone runs them ---------------------
    void ClampingSpeedValues();
    void SettingControllerToInputSettings();
    void MovementUpDown();
    void MovementLeftRight();
    void Rotation();
    void MovementForward();
    void BasicDroneHoverAndRotation();
    void MakeDroneUp();
    // Every frame: keys and sticks into the eight flags.
    void CameraCorrectPickAndTranslatingInputToWSAD();
    // Every frame: while the touch areas are on, `forward_button_texture` over the forward area,
    // on an overlay above the scene's interface.
    void DrawTouchAreas();
    void OnDisable() override;
    void OnDestroy() override;

    // --- input sources ----------------------------------------------------------------------
    void CustomInputFeed();
    void Joystick_Input_Sensitivity_Calculation();
    void Input_Mobile_Sensitvity_Calculation();
    void TouchCalculations();
    void CheckingIfInside();
    float Left_Analog_Y_Translation() const;
    float Left_Analog_X_Translation() const;
    float Right_Analog_Y_Translation() const;
    float Right_Analog_X_Translation() const;
    float Left_Analog_Y_Movement() const;
    float Left_Analog_X_Movement() const;
    float Right_Analog_Y_Movement() const;
    float Right_Analog_X_Movement() const;

    // True in the scenes whose chase camera picks the drone the sticks control.
    static bool isChaseCameraScene(const std::string& sceneName);

protected:
    // The chase camera's search, in the race scenes.
    engine::Routine FindMainCamera();

private:
    // The tuning values a step works with: a field that is not a finite number is ignored (its
    // last finite value stands in) and reported once, until it is finite again.
    // Filled from the fields when the component is created.
    struct Tuning {
        float maxForwardSpeed = 0, maxSidewaySpeed = 0, slowDownTime = 0, forceUpHover = 0;
        float forceDownHover = 0, sideMovementAmount = 0, movementForwardSpeed = 0, rotationAmount = 0;
        float tiltMovementSpeed = 0, tiltNoMovementSpeed = 0, wantedForwardTilt = 0, wantedSideTilt = 0;
    };
    Tuning tuning();
    // Every command magnitude within −1…1; a non-finite one counts as not held for this step.
    void keepCommandsInRange();
    // Flight state written from outside as a non-finite number is put back to rest.
    void keepStateFinite();
    void flagsFromStickAxis(float raw, JoystickDrivingAxis motion, int stick);
    void magnitudesFromStickAxis(float value, JoystickDrivingAxis motion, int stick);

    engine::Ref<engine::Node> touchAreaCanvas_;
    engine::Ref<engine::Node> forwardButton_;
    Tuning goodTuning_;
    unsigned badTuning_ = 0;
    bool badCommandReported_ = false;
    bool badStateReported_ = false;
};

} // namespace avicle
