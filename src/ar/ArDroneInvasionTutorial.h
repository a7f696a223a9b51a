#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace avicle {

class ArMissionManager;
class ObjectSpawner;

// The mission's tutorial: the mini-map, a first landing, aiming, one kill; then the mission.
// Each step is the handler of the panel's next and close buttons and hands them to the next.
class ArDroneInvasionTutorial : public engine::Component {
    ENGINE_COMPONENT(ArDroneInvasionTutorial)
public:
    engine::Ref<engine::Node> pannel;
    engine::Ref<engine::Text> tittleText;
    engine::Ref<engine::Text> bodyText;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Node> miniMap;
    engine::Ref<engine::Node> bornPosition;
    engine::Ref<engine::Node> enemyship;
    engine::Ref<engine::Node> drone;
    engine::Ref<ObjectSpawner> objectSpawner;
    engine::Ref<ArMissionManager> missionManager;
    bool canCheckDistance = false;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void Step6();

    // The step the next and close buttons run now ("" when none).
    std::string boundStep() const;

private:
    void rebind(const std::string& step);
    void page(const char* title, const char* body);
};

// Ships stop this close to the drone during the tutorial.
inline constexpr float kTutorialStopDistance = 4.0f;
inline constexpr float kTutorialWaitTime = 6.0f;

} // namespace avicle
