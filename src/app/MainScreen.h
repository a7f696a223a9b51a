#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Animator;
class InputField;
} // namespace engine

namespace avicle {

// The settings key under which the nickname saved in the menu is kept across starts of the game.
inline constexpr const char* kNickNameKey = "nickName";

// The main menu: its home and lesson-chooser states, the first-start oath, and the buttons that
// open every mode by its scene name.
class MainScreen : public engine::Component {
    ENGINE_COMPONENT(MainScreen)
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> learnFlight;
    engine::Ref<engine::Node> main;
    engine::Ref<engine::Node> logo;
    engine::Ref<engine::Node> oath;
    int IsFirst = 0;
    engine::Ref<engine::Node> freeFlight;
    engine::Ref<engine::Node> droneRace;
    engine::Ref<engine::Node> droneMission;
    engine::Ref<engine::Node> workShop;
    engine::Ref<engine::Node> raceScreen;
    engine::Ref<engine::Node> droneMissionScreen;
    engine::Ref<engine::InputField> nickNameText;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    void LearnFlight();
    void BackBtn();
    void FreeFlight();
    void DroneRace();
    void WorkShopScene();
    void SceneOpen1(std::string Name);
    void ShowLeaderBoard();
    void InitGameServices();
    void OpenWebLink();
    void OpenPrivacyPolicyLink();
    void ChangeNickNameLumo();
};

} // namespace avicle
