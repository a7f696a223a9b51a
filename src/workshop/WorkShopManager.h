#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Slider;
class Text;
} // namespace engine

namespace avicle {

class SwipeDetect;

// The workshop's flow: the player picks a job (a propeller or the battery) and the instruction
// text at the top walks them through it, step by step, while the drone, the removal tool and
// the tray move by tweens. Both jobs end with the drone back home, its propellers turning and
// confetti falling.
class WorkShopManager : public engine::Component {
    ENGINE_COMPONENT(WorkShopManager)
public:
    // Tool x, y, z and rotation x, y, z for the chosen propeller; the drone's pose for taking it
    // off.
    std::vector<float> PositionsList;
    std::vector<float> PropRemovePositionsList;
    bool doOnce = false;
    float batteryZpos = 0.0f;
    float prevSlidrValue = 0.0f;
    glm::vec3 propUpPos{0.0f};
    engine::Ref<engine::Animator> animator;
    engine::Ref<SwipeDetect> swipeDetect;
    engine::Ref<engine::Node> Drone;
    engine::Ref<engine::Node> PropellerRemovalbtn;
    engine::Ref<engine::Node> RemovalTool;
    engine::Ref<engine::Node> Battery;
    engine::Ref<engine::Node> fRightProp, rRightProp, fLeftProp, rLeftProp;
    engine::Ref<engine::Node> fRightCap, rRightCap, fLeftCap, rLeftCap;
    engine::Ref<engine::Node> fRightSensor, rRightSensor, fLeftSensor, rLeftSensor;
    engine::Ref<engine::Node> Tray;
    engine::Ref<engine::Node> confettiParticle;
    engine::Ref<engine::Node> bottomBar;
    // The bar's two job buttons: a job runs once a visit, so its button is switched off once
    // the job has started and the bar that comes back at the end offers only the other one.
    engine::Ref<engine::Button> propellerJobButton, batteryJobButton;
    engine::Ref<engine::Node> activePropeller;
    engine::Ref<engine::Node> activeCap;
    engine::Ref<engine::Text> TopText;
    engine::Ref<engine::Slider> slider;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // --- the buttons and the slider ---------------------------------------------------------
    void ChnagePropeller();
    void ChangeBattery();
    void ShowToolBtn();
    void SliderChangeValue(float value);
    void SwitchScene(std::string sceneName);
    // --- called by the battery swipes, the drop zone and the tweens ------------------------
    void MoveBatteryOut();
    void MoveBatteryIn();
    void OrignalPos();
    void DeactiveSensors();
    void ShowSlider();
    void ChangeTrayPos();
    void BatteryStep2();
    void RotatePropeller();

private:
    void showSensors(bool shown);
    void setText(const std::string& text);
    // A tap on one of the sensors: the row of the propeller it sits over.
    void choosePropeller(const std::string& sensorName);
    void releasePropeller();
};

} // namespace avicle
