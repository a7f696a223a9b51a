/*
 * Flies a drone from eight commands, each held as a flag that says whether it is pressed and a
 * signed magnitude that says how hard. Keys and sticks set the flags every frame; touches and the
 * custom feed set them inside the physics step, which also works out the magnitudes and clamps
 * them. The steps hand results on through members: MovementUpDown leaves upForce for MakeDroneUp,
 * while Rotation and the two horizontal steps leave the yaw and the tilts for
 * BasicDroneHoverAndRotation. A step run out of order therefore works with the previous step's
 * values.
 */
#include "flight/DroneMovementScript.h"

#include "flight/CameraScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace avicle {

using namespace engine;

void ScreenRect::reflect(Reflector& r) {
    r.field("x", x);
    r.field("y", y);
    r.field("width", width);
    r.field("height", height);
}

// The tuning copy, the report latches and the touch-area nodes are left out: tuning() refills its
// copy from the fields listed here, and DrawTouchAreas builds its nodes when it needs them.
void DroneMovementScript::reflect(Reflector& r) {
    r.field("maxForwardSpeed", maxForwardSpeed);
    r.field("maxSidewaySpeed", maxSidewaySpeed);
    r.field("slowDownTime", slowDownTime);
    r.field("forceUpHover", forceUpHover);
    r.field("forceDownHover", forceDownHover);
    r.field("sideMovementAmount", sideMovementAmount);
    r.field("movementForwardSpeed", movementForwardSpeed);
    r.field("rotationAmount", rotationAmount);
    r.field("tiltMovementSpeed", tiltMovementSpeed);
    r.field("tiltNoMovementSpeed", tiltNoMovementSpeed);
    r.field("wantedForwardTilt", wantedForwardTilt);
    r.field("wantedSideTilt", wantedSideTilt);
    r.field("W", W);
    r.field("S", S);
    r.field("A", A);
    r.field("D", D);
    r.field("I", I);
    r.field("K", K);
    r.field("J", J);
    r.field("L", L);
    r.field("Vertical_W", Vertical_W);
    r.field("Vertical_S", Vertical_S);
    r.field("Horizontal_A", Horizontal_A);
    r.field("Horizontal_D", Horizontal_D);
    r.field("Vertical_I", Vertical_I);
    r.field("Vertical_K", Vertical_K);
    r.field("Horizontal_J", Horizontal_J);
    r.field("Horizontal_L", Horizontal_L);
    r.field("PlaybackOverride", PlaybackOverride);
    r.field("customFeed", customFeed);
    r.field("customFeed_forward", customFeed_forward);
    r.field("customFeed_backward", customFeed_backward);
    r.field("customFeed_leftward", customFeed_leftward);
    r.field("customFeed_rightward", customFeed_rightward);
    r.field("customFeed_upward", customFeed_upward);
    r.field("customFeed_downward", customFeed_downward);
    r.field("customFeed_rotateLeft", customFeed_rotateLeft);
    r.field("customFeed_rotateRight", customFeed_rotateRight);
    r.field("joystick_turned_on", joystick_turned_on);
    r.field("mobile_turned_on", mobile_turned_on);
    r.field("analogUpDownMovement", analogUpDownMovement);
    r.field("left_analog_x", left_analog_x);
    r.field("left_analog_y", left_analog_y);
    r.field("right_analog_x", right_analog_x);
    r.field("right_analog_y", right_analog_y);
    r.field("left_analog_y_movement", left_analog_y_movement);
    r.field("left_analog_x_movement", left_analog_x_movement);
    r.field("right_analog_y_movement", right_analog_y_movement);
    r.field("right_analog_x_movement", right_analog_x_movement);
    r.field("upButton", upButton);
    r.field("downButton", downButton);
    r.field("forward", forward);
    r.field("backward", backward);
    r.field("leftward", leftward);
    r.field("rightward", rightward);
    r.field("upward", upward);
    r.field("downward", downward);
    r.field("rotateLeftward", rotateLeftward);
    r.field("rotateRightward", rotateRightward);
    r.field("wRect", wRect);
    r.field("sRect", sRect);
    r.field("aRect", aRect);
    r.field("dRect", dRect);
    r.field("iRect", iRect);
    r.field("jRect", jRect);
    r.field("kRect", kRect);
    r.field("lRect", lRect);
    r.field("forward_button_texture", forward_button_texture);
    // The array is registered as two separately named elements.
    r.field("myTouchPosition0", myTouchPosition[0]);
    r.field("myTouchPosition1", myTouchPosition[1]);
    r.field("upForce", upForce);
    r.field("wantedYRotation", wantedYRotation);
    r.field("currentYRotation", currentYRotation);
    r.field("rotationYVelocity", rotationYVelocity);
    r.field("tiltAmountForward", tiltAmountForward);
    r.field("tiltVelocityForward", tiltVelocityForward);
    r.field("tiltAmountSideways", tiltAmountSideways);
    r.field("tiltVelocitySideways", tiltVelocitySideways);
    r.field("velocityToSmoothDampToZero", velocityToSmoothDampToZero);
    r.ref("ourDrone", ourDrone);
    r.ref("droneObject", droneObject);
    r.ref("animatedModel", animatedModel);
    r.ref("mainCamera", mainCamera);
    r.ref("droneSound", droneSound);
}

// The match is exact and case-sensitive. A scene that is not listed gets no camera search in
// Awake, and its drones take input without having been picked.
bool DroneMovementScript::isChaseCameraScene(const std::string& sceneName) {
    return sceneName == "DroneRace3D" || sceneName == "moonScene";
}

void DroneMovementScript::Awake() {
    tuning();
    // May stay null on a node without a body. The steps that push or steer the body check for
    // that; Rotation needs no body and goes on turning the yaw.
    ourDrone = getComponent<Rigidbody>();
    if (isChaseCameraScene(engine().activeSceneName())) startRoutine(FindMainCamera());
    // The drone keeps the heading it was placed with.
    wantedYRotation = currentYRotation = node().eulerAngles().y;
    // A drone without this child is silently accepted; only a child that lacks the audio component
    // is logged.
    if (Node* sound = node().find("drone_sound")) {
        droneSound = sound->getComponentByName("AudioSource");
        if (!droneSound) Debug::log("drone_sound has no audio source");
    }
}

// Ends only once a tagged node with a CameraScript turns up; a tagged node without one keeps the
// search going. Until then CameraCorrectPickAndTranslatingInputToWSAD accepts no input in these
// scenes.
Routine DroneMovementScript::FindMainCamera() {
    while (!mainCamera) {
        if (Node* camera = engine().findWithTag("MainCamera"))
            mainCamera = camera->getComponent<CameraScript>();
        if (mainCamera) break;
        // Gives the frame back before the next try. Without it the loop would never let the scene
        // advance to the point where the camera exists.
        co_await EndOfFrame{};
    }
}

// --- guarding against values that are not numbers ----------------------------------------------

DroneMovementScript::Tuning DroneMovementScript::tuning() {
    // Ties a public field to its checked copy through member pointers, so one loop serves them
    // all. A new tuning value needs a row here as well as a member in Tuning; without the row its
    // copy stays 0.
    struct Entry {
        const char* name;
        float DroneMovementScript::*field;
        float Tuning::*good;
    };
    static constexpr Entry entries[] = {
        {"maxForwardSpeed", &DroneMovementScript::maxForwardSpeed, &Tuning::maxForwardSpeed},
        {"maxSidewaySpeed", &DroneMovementScript::maxSidewaySpeed, &Tuning::maxSidewaySpeed},
        {"slowDownTime", &DroneMovementScript::slowDownTime, &Tuning::slowDownTime},
        {"forceUpHover", &DroneMovementScript::forceUpHover, &Tuning::forceUpHover},
        {"forceDownHover", &DroneMovementScript::forceDownHover, &Tuning::forceDownHover},
        {"sideMovementAmount", &DroneMovementScript::sideMovementAmount, &Tuning::sideMovementAmount},
        {"movementForwardSpeed", &DroneMovementScript::movementForwardSpeed, &Tuning::movementForwardSpeed},
        {"rotationAmount", &DroneMovementScript::rotationAmount, &Tuning::rotationAmount},
        {"tiltMovementSpeed", &DroneMovementScript::tiltMovementSpeed, &Tuning::tiltMovementSpeed},
        {"tiltNoMovementSpeed", &DroneMovementScript::tiltNoMovementSpeed, &Tuning::tiltNoMovementSpeed},
        {"wantedForwardTilt", &DroneMovementScript::wantedForwardTilt, &Tuning::wantedForwardTilt},
        {"wantedSideTilt", &DroneMovementScript::wantedSideTilt, &Tuning::wantedSideTilt},
    };
    // The row number is also the bit number in badTuning_, so the table must not outgrow the bits
    // of an unsigned.
    for (unsigned i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const float value = this->*e.field;
        const unsigned bit = 1u << i;
        // A finite value refreshes the copy and clears the bit, so a later fault in the same field
        // is reported again. If maxForwardSpeed goes from 10 to NaN, the steps go on with 10 and
        // one warning is logged.
        if (std::isfinite(value)) {
            goodTuning_.*e.good = value;
            badTuning_ &= ~bit;
        } else if (!(badTuning_ & bit)) {
            badTuning_ |= bit;
            Debug::logWarning(std::string(className()) + " on '" + node().name() + "': " + e.name +
                              " is not a finite number; it keeps " + std::to_string(goodTuning_.*e.good));
        }
    }
    return goodTuning_;
}

// Runs after every input source has written its magnitudes, so the movement steps can multiply by
// them unchecked. A value of 1.3 becomes 1; NaN and infinity both become 0 and are not clamped.
void DroneMovementScript::keepCommandsInRange() {
    const std::pair<bool*, float*> commands[] = {
        {&W, &Vertical_W}, {&S, &Vertical_S}, {&A, &Horizontal_A}, {&D, &Horizontal_D},
        {&I, &Vertical_I}, {&K, &Vertical_K}, {&J, &Horizontal_J}, {&L, &Horizontal_L},
    };
    bool bad = false;
    for (auto [flag, magnitude] : commands) {
        if (std::isfinite(*magnitude)) {
            *magnitude = std::clamp(*magnitude, -1.0f, 1.0f);
        } else {
            *magnitude = 0.0f;
            *flag = false;
            // The flag is dropped along with the magnitude because some code looks at the flag
            // alone: Rotation turns at the full rate for a held key, and ClampingSpeedValues picks
            // its cap by flags.
            bad = true;
        }
    }
    // One line when the fault appears, not one every step while it lasts.
    if (bad && !badCommandReported_)
        Debug::logWarning(std::string(className()) + " on '" + node().name() +
                          "': a command that is not a finite number was ignored");
    badCommandReported_ = bad;
}

// Smoothing feeds each result into the next step, so a single NaN in an angle or its velocity
// would never leave by itself. Repairing the state here lets the drone fly on.
void DroneMovementScript::keepStateFinite() {
    bool bad = false;
    const auto rest = [&](float& value, float restValue) {
        if (std::isfinite(value)) return;
        value = restValue;
        bad = true;
    };
    // The three yaw values are reset together: a sound angle paired with a broken target or
    // velocity would be spoiled again at the next smoothing.
    if (!std::isfinite(wantedYRotation) || !std::isfinite(currentYRotation) ||
        !std::isfinite(rotationYVelocity)) {
        // The heading the drone stands at now.
        wantedYRotation = currentYRotation = node().eulerAngles().y;
        rotationYVelocity = 0.0f;
        bad = true;
    }
    rest(tiltAmountForward, 0.0f);
    rest(tiltVelocityForward, 0.0f);
    rest(tiltAmountSideways, 0.0f);
    rest(tiltVelocitySideways, 0.0f);
    rest(upForce, 0.0f);
    for (int i = 0; i < 3; ++i)
        rest(velocityToSmoothDampToZero[i], 0.0f);
    if (bad && !badStateReported_)
        Debug::logWarning(std::string(className()) + " on '" + node().name() +
                          "': flight state that was not a finite number was reset");
    badStateReported_ = bad;
}

// --- speed caps and braking ------------------------------------------------------------------

void DroneMovementScript::ClampingSpeedValues() {
    // Comes before the body check so that the yaw and tilts are repaired even on a drone without a
    // rigid body.
    keepStateFinite();
    if (!ourDrone) return;
    const Tuning t = tuning();
    const float dt = Time::deltaTime();
    glm::vec3 v = ourDrone->velocity();
    const auto cap = [&](float maxSpeed) {
        // The limit is blended from the current speed, so an overspeed drone slows gradually.
        const float speed = glm::length(v);
        // With dt 0.02 the blend is 0.1: at speed 20 and a cap of 10 the limit is 19, then 18.1 on
        // the next step if nothing else acts. Below the cap the limit lies above the speed, so
        // nothing changes. The length includes vertical speed, so climbing counts towards the cap
        // too.
        const float limit = math::lerp(speed, maxSpeed, 5.0f * dt);
        if (speed > limit && speed > 0.0f) ourDrone->setVelocity(v / speed * limit);
    };
    // Forward and backward take precedence, so a diagonal flight gets the forward cap. With no
    // horizontal command the whole velocity is braked to zero, the vertical part included, even
    // while climbing or turning.
    if (W || S)
        cap(t.maxForwardSpeed);
    else if (A || D)
        cap(t.maxSidewaySpeed);
    else
        ourDrone->setVelocity(math::smoothDamp(v, glm::vec3(0.0f), velocityToSmoothDampToZero, t.slowDownTime,
                                               math::kInfinity, dt));
}

// --- the eight commands ----------------------------------------------------------------------

void DroneMovementScript::MovementUpDown() {
    if (!ourDrone) return;
    const Tuning t = tuning();
    const float dt = Time::deltaTime();
    const float mass = ourDrone->effectiveMass();
    const bool horizontal = W || S || A || D;
    // Level flight: vertical speed is bled off, so the drone holds its height while it moves
    // sideways or forward.
    if (horizontal && !I && !K) {
        glm::vec3 v = ourDrone->velocity();
        v.y = math::lerp(v.y, 0.0f, 5.0f * dt);
        ourDrone->setVelocity(v);
        upForce = mass * (J || L ? 9.81005f : 9.81001f);
    }
    // Overrides the value above for sideways flight, and the next line overrides it again for a
    // turning diagonal. With mass 1, A alone ends at 9.81002, W with J at 9.81005, and W with A
    // and J at 9.81003.
    if (!(W && S) && (A || D)) upForce = mass * 9.81002f;
    if ((W || S) && (A || D) && (J || L)) upForce = mass * 9.81003f;
    // Climb wins over descent when both are held. With the default tuning, Vertical_I at 1 gives
    // 450 and at 0.5 gives 225 plus half the hover force, so a light press still carries the
    // weight. Vertical_K is negative: at -1 the force is -200 * 1 = -200, a push downwards.
    if (I)
        upForce = Vertical_I * t.forceUpHover + (1.0f - Vertical_I) * mass * 9.81003f;
    else if (K)
        upForce = t.forceDownHover * -Vertical_K;
    else if (!horizontal)
        upForce = mass * 9.81f;
}

void DroneMovementScript::MovementLeftRight() {
    if (!ourDrone) return;
    const Tuning t = tuning();
    const float dt = Time::deltaTime();
    // Horizontal_A is negative for left, so both directions push along the same +x axis. At -1 the
    // force is 300 * -1 = -300 and the tilt target is -20 * -1 = 20.
    if (A) {
        ourDrone->addRelativeForce(glm::vec3(1, 0, 0) * t.sideMovementAmount * Horizontal_A);
        tiltAmountSideways = math::smoothDamp(tiltAmountSideways, -t.wantedSideTilt * Horizontal_A,
                                              tiltVelocitySideways, t.tiltMovementSpeed, math::kInfinity, dt);
    }
    // Not an else: with A and D both held, both forces are added and the tilt is smoothed twice in
    // the step, towards opposite targets, through the same velocity.
    if (D) {
        ourDrone->addRelativeForce(glm::vec3(1, 0, 0) * t.sideMovementAmount * Horizontal_D);
        tiltAmountSideways = math::smoothDamp(tiltAmountSideways, -t.wantedSideTilt * Horizontal_D,
                                              tiltVelocitySideways, t.tiltMovementSpeed, math::kInfinity, dt);
    }
    // Levels out with its own smoothing time, by default 0.3 against 0.1 for leaning, so the model
    // returns more slowly than it tilts.
    if (!A && !D)
        tiltAmountSideways = math::smoothDamp(tiltAmountSideways, 0.0f, tiltVelocitySideways,
                                              t.tiltNoMovementSpeed, math::kInfinity, dt);
}

void DroneMovementScript::Rotation() {
    // Added once per call and not scaled by dt, so the turn rate follows the physics step rate:
    // 2.5 at 50 steps a second turns the target by 125 each second.
    const float amount = tuning().rotationAmount;
    const float dt = Time::deltaTime();
    if (customFeed) {
        // The feed stores rotate-left as a negative Horizontal_J.
        if (J) wantedYRotation += Horizontal_J * amount;
        if (L) wantedYRotation += Horizontal_L * amount;
    } else if (joystick_turned_on) {
        // One addition covers both directions, because magnitudesFromStickAxis puts the same
        // signed value into Horizontal_J and Horizontal_L. The flags are not consulted, so a
        // half-pushed stick turns at half rate.
        wantedYRotation += amount * Horizontal_J;
    } else {
        // Keys and touches turn at the full rate; the eased Horizontal_J and Horizontal_L play no
        // part in this branch.
        if (J) wantedYRotation -= amount;
        if (L) wantedYRotation += amount;
    }
    // Never wrapped: the smoothing works on the unbounded angle.
    currentYRotation =
        math::smoothDamp(currentYRotation, wantedYRotation, rotationYVelocity, 0.25f, math::kInfinity, dt);
}

void DroneMovementScript::MovementForward() {
    if (!ourDrone) return;
    const Tuning t = tuning();
    const float dt = Time::deltaTime();
    // Works like MovementLeftRight on the z axis: Vertical_W is positive and Vertical_S negative,
    // so a half-pressed S gives 500 * -0.5 = -250 and a tilt target of -10.
    if (W) {
        ourDrone->addRelativeForce(glm::vec3(0, 0, 1) * t.movementForwardSpeed * Vertical_W);
        tiltAmountForward = math::smoothDamp(tiltAmountForward, t.wantedForwardTilt * Vertical_W,
                                             tiltVelocityForward, t.tiltMovementSpeed, math::kInfinity, dt);
    }
    if (S) {
        ourDrone->addRelativeForce(glm::vec3(0, 0, 1) * t.movementForwardSpeed * Vertical_S);
        tiltAmountForward = math::smoothDamp(tiltAmountForward, t.wantedForwardTilt * Vertical_S,
                                             tiltVelocityForward, t.tiltMovementSpeed, math::kInfinity, dt);
    }
    if (!W && !S)
        tiltAmountForward = math::smoothDamp(tiltAmountForward, 0.0f, tiltVelocityForward,
                                             t.tiltNoMovementSpeed, math::kInfinity, dt);
}

void DroneMovementScript::BasicDroneHoverAndRotation() {
    if (ourDrone) {
        // The body itself never pitches or rolls; only the model child tilts.
        ourDrone->setRotation(math::fromEuler(0.0f, currentYRotation, 0.0f));
        // Removes any spin picked up from a collision; the yaw comes from currentYRotation alone.
        ourDrone->setAngularVelocity(glm::vec3(0.0f));
    }
    if (droneObject)
        droneObject->setLocalRotation(math::fromEuler(tiltAmountForward, 0.0f, tiltAmountSideways));
}

void DroneMovementScript::MakeDroneUp() {
    // The body only ever gets a yaw from BasicDroneHoverAndRotation, so its own up axis stays
    // vertical and the whole force works against gravity.
    if (ourDrone) ourDrone->addRelativeForce(glm::vec3(0, 1, 0) * upForce);
}

// --- reading the devices -----------------------------------------------------------------------

float DroneMovementScript::Left_Analog_Y_Translation() const {
    // The four Translation readers supply the signs for the flags; the four Movement readers below
    // supply the magnitudes.
    return Input::getAxisRaw(left_analog_y);
}
float DroneMovementScript::Left_Analog_X_Translation() const {
    return Input::getAxisRaw(left_analog_x);
}
float DroneMovementScript::Right_Analog_Y_Translation() const {
    return Input::getAxisRaw(right_analog_y);
}
float DroneMovementScript::Right_Analog_X_Translation() const {
    return Input::getAxisRaw(right_analog_x);
}
float DroneMovementScript::Left_Analog_Y_Movement() const {
    return Input::getAxis(left_analog_y);
}
float DroneMovementScript::Left_Analog_X_Movement() const {
    return Input::getAxis(left_analog_x);
}
float DroneMovementScript::Right_Analog_Y_Movement() const {
    return Input::getAxis(right_analog_y);
}
float DroneMovementScript::Right_Analog_X_Movement() const {
    return Input::getAxis(right_analog_x);
}

// Sticks: 0 left vertical, 1 left horizontal, 2 right vertical, 3 right horizontal. Only the
// sign of the raw value counts; the right stick's forward (and its vertical climb) run reversed.
void DroneMovementScript::flagsFromStickAxis(float r, JoystickDrivingAxis motion, int stick) {
    // An axis at 0 clears both flags of its pair. If two sticks are given the same motion, the one
    // handled later decides alone, since it overwrites both flags. With none, nothing is touched.
    switch (motion) {
    case JoystickDrivingAxis::forward:
        if (stick <= 1) {
            W = r > 0;
            S = r < 0;
        } else {
            W = r < 0;
            S = r > 0;
        }
        break;
    case JoystickDrivingAxis::sideward:
        D = r > 0;
        A = r < 0;
        break;
    case JoystickDrivingAxis::upward:
        if (!analogUpDownMovement) break;
        if (stick == 2) {
            I = r < 0;
            K = r > 0;
        } else {
            I = r > 0;
            K = r < 0;
        }
        break;
    case JoystickDrivingAxis::rotation:
        J = r < 0;
        L = r > 0;
        break;
    case JoystickDrivingAxis::none:
        break;
    }
}

void DroneMovementScript::magnitudesFromStickAxis(float a, JoystickDrivingAxis motion, int stick) {
    switch (motion) {
    case JoystickDrivingAxis::forward: {
        // The reversal must match the one in flagsFromStickAxis, or the flag and the sign would
        // disagree. A right stick at -0.6 sets W there and gives 0.6 here. Both members of the
        // pair get the value because only one flag can be set by the axis.
        const float v = stick >= 2 ? -a : a;
        Vertical_W = Vertical_S = v;
        break;
    }
    case JoystickDrivingAxis::sideward:
        Horizontal_D = Horizontal_A = a;
        break;
    case JoystickDrivingAxis::upward:
        if (analogUpDownMovement) Vertical_I = Vertical_K = stick == 2 ? -a : a;
        break;
    case JoystickDrivingAxis::rotation:
        Horizontal_J = Horizontal_L = a;
        break;
    case JoystickDrivingAxis::none:
        break;
    }
}

void DroneMovementScript::CameraCorrectPickAndTranslatingInputToWSAD() {
    // The custom feed writes its own flags in CustomInputFeed; reading the keys here would
    // overwrite them between physics steps.
    if (customFeed) return;
    if (isChaseCameraScene(engine().activeSceneName())) {
        // In the race scenes only the drone the chase camera picked takes input.
        if (!mainCamera || !mainCamera->pickedMyDrone || mainCamera->ourDrone.get() != &node()) return;
    }
    // Touch flags come from CheckingIfInside. Like the returns above, this one leaves the flags as
    // they were instead of clearing them.
    if (mobile_turned_on) return;
    if (joystick_turned_on) {
        if (!analogUpDownMovement) {
            K = Input::getKey(downButton);
            I = Input::getKey(upButton);
        }
        flagsFromStickAxis(Left_Analog_Y_Translation(), left_analog_y_movement, 0);
        flagsFromStickAxis(Left_Analog_X_Translation(), left_analog_x_movement, 1);
        flagsFromStickAxis(Right_Analog_Y_Translation(), right_analog_y_movement, 2);
        flagsFromStickAxis(Right_Analog_X_Translation(), right_analog_x_movement, 3);
        return;
    }
    W = Input::getKey(forward);
    S = Input::getKey(backward);
    A = Input::getKey(leftward);
    D = Input::getKey(rightward);
    I = Input::getKey(upward);
    J = Input::getKey(rotateLeftward);
    K = Input::getKey(downward);
    L = Input::getKey(rotateRightward);
}

void DroneMovementScript::DrawTouchAreas() {
    // Hides the overlay but keeps it, so switching the touch areas on again reuses the same nodes.
    if (!mobile_turned_on || forward_button_texture.empty()) {
        if (touchAreaCanvas_) touchAreaCanvas_->setActive(false);
        return;
    }
    // Built on first use. The canvas is not added under the drone's node, so OnDisable and
    // OnDestroy have to deal with it themselves.
    if (!touchAreaCanvas_) {
        Node& canvas = engine().createNode(node().name() + " touch areas");
        rectData(canvas);
        // Above every interface of the scene, and never in the way of a touch.
        canvas.addComponent<Canvas>()->sortingOrder = 1000;
        Node& picture = canvas.addChild("ForwardButton");
        rectData(picture);
        picture.addComponent<Image>()->raycastTarget = false;
        touchAreaCanvas_ = &canvas;
        forwardButton_ = &picture;
    }
    touchAreaCanvas_->setActive(true);
    if (!forwardButton_) return;
    // The area is in percent of the screen from the top left; anchors run from the bottom left.
    const ScreenRect& r = wRect;
    // The default forward area, x 10, y 55, 14 wide and 20 high, becomes anchors from (0.10, 0.25)
    // to (0.24, 0.45). The vertical ends swap because the lower edge has the larger y in the area.
    const glm::vec2 low{r.x / 100.0f, 1.0f - (r.y + r.height) / 100.0f};
    const glm::vec2 high{(r.x + r.width) / 100.0f, 1.0f - r.y / 100.0f};
    // The layout is written only when the area has changed, though this runs every frame. A zero
    // size delta makes the picture fill exactly the space between its anchors.
    if (anchorMin(*forwardButton_) != low || anchorMax(*forwardButton_) != high) {
        setAnchors(*forwardButton_, low, high);
        setSizeDelta(*forwardButton_, {0.0f, 0.0f});
    }
    Image* image = forwardButton_->getComponent<Image>();
    if (image && image->sprite != forward_button_texture) image->sprite = forward_button_texture;
}

void DroneMovementScript::OnDisable() {
    if (touchAreaCanvas_) touchAreaCanvas_->setActive(false);
}

void DroneMovementScript::OnDestroy() {
    if (touchAreaCanvas_) engine().destroy(touchAreaCanvas_.get());
}

// Must run before the movement steps, which read the magnitudes it leaves. The custom feed
// excludes every other source.
void DroneMovementScript::SettingControllerToInputSettings() {
    if (customFeed) {
        CustomInputFeed();
    } else {
        if (joystick_turned_on)
            Joystick_Input_Sensitivity_Calculation();
        else
            Input_Mobile_Sensitvity_Calculation();
        // Comes after the easing, so a new touch changes the flags in this step and starts to move
        // the eased magnitudes in the next.
        if (mobile_turned_on) {
            TouchCalculations();
            CheckingIfInside();
        }
    }
    keepCommandsInRange();
}

void DroneMovementScript::CustomInputFeed() {
    // Feed values are meant to be positive in every direction; backward, left, down and rotate
    // left are negated to match the signs the movement steps expect. A backward feed of 0.5 gives
    // S held and Vertical_S at -0.5. A zero or negative feed leaves the flag off.
    Vertical_W = customFeed_forward;
    Vertical_S = -customFeed_backward;
    Horizontal_A = -customFeed_leftward;
    Horizontal_D = customFeed_rightward;
    Vertical_I = customFeed_upward;
    Vertical_K = -customFeed_downward;
    Horizontal_J = -customFeed_rotateLeft;
    Horizontal_L = customFeed_rotateRight;
    W = customFeed_forward > 0;
    S = customFeed_backward > 0;
    A = customFeed_leftward > 0;
    D = customFeed_rightward > 0;
    I = customFeed_upward > 0;
    K = customFeed_downward > 0;
    J = customFeed_rotateLeft > 0;
    L = customFeed_rotateRight > 0;
}

namespace {
// m ← m + (g − m)·dt·10: buttons ease in and out over a few steps.
void ease(float& m, float target, float dt) {
    // With dt 0.02 each step closes a fifth of the gap: 0, 0.2, 0.36, 0.488 towards 1. At dt 0.1
    // the target is reached in one step; beyond that it is overshot, and keepCommandsInRange
    // bounds the result.
    m += (target - m) * dt * 10.0f;
}
} // namespace

void DroneMovementScript::Joystick_Input_Sensitivity_Calculation() {
    const float dt = Time::deltaTime();
    // The climb buttons have no travel of their own, so their magnitudes are eased. Stick axes are
    // taken over directly.
    if (!analogUpDownMovement) {
        ease(Vertical_I, I ? 1.0f : 0.0f, dt);
        ease(Vertical_K, K ? -1.0f : 0.0f, dt);
    }
    magnitudesFromStickAxis(Left_Analog_Y_Movement(), left_analog_y_movement, 0);
    magnitudesFromStickAxis(Left_Analog_X_Movement(), left_analog_x_movement, 1);
    magnitudesFromStickAxis(Right_Analog_Y_Movement(), right_analog_y_movement, 2);
    magnitudesFromStickAxis(Right_Analog_X_Movement(), right_analog_x_movement, 3);
}

void DroneMovementScript::Input_Mobile_Sensitvity_Calculation() {
    const float dt = Time::deltaTime();
    // Released commands ease back to 0, but the movement steps stop pushing as soon as the flag
    // drops; the remainder only gives the next press a head start.
    ease(Vertical_W, W ? 1.0f : 0.0f, dt);
    ease(Vertical_S, S ? -1.0f : 0.0f, dt);
    ease(Horizontal_A, A ? -1.0f : 0.0f, dt);
    ease(Horizontal_D, D ? 1.0f : 0.0f, dt);
    ease(Vertical_I, I ? 1.0f : 0.0f, dt);
    ease(Vertical_K, K ? -1.0f : 0.0f, dt);
    ease(Horizontal_J, J ? 1.0f : 0.0f, dt);
    ease(Horizontal_L, L ? -1.0f : 0.0f, dt);
}

void DroneMovementScript::TouchCalculations() {
    const auto& touches = Input::touches();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (std::size_t i = 0; i < 2; ++i) {
        // The size check avoids a division by zero. Only the first two touches count.
        if (i < touches.size() && w > 0 && h > 0) {
            const glm::vec2 p = touches[i].position;
            // Turns pixels from the bottom left into percent from the top left, the units of the
            // touch areas. On a 1000 by 500 screen a touch at (170, 175) becomes (17, 65), inside
            // the default forward area.
            myTouchPosition[i] = {p.x / w * 100.0f, (h - p.y) / h * 100.0f};
        } else {
            // A missing finger is parked in the top left corner, which no default area covers. An
            // area that contained that point would count as held with nobody touching it.
            myTouchPosition[i] = {0.0f, 0.0f};
        }
    }
}

void DroneMovementScript::CheckingIfInside() {
    const auto inside = [&](const ScreenRect& r) {
        // Either finger will do, so two areas can be held at once. One finger can also hold two
        // where they overlap: with the defaults, (12, 70) lies in both the forward and the left
        // area.
        return r.contains(myTouchPosition[0]) || r.contains(myTouchPosition[1]);
    };
    W = inside(wRect);
    S = inside(sRect);
    A = inside(aRect);
    D = inside(dRect);
    I = inside(iRect);
    J = inside(jRect);
    K = inside(kRect);
    L = inside(lRect);
}

} // namespace avicle
