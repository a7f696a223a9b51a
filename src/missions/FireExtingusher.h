#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Light;
class ParticleSystem;
class Slider;
} // namespace engine

namespace avicle {

class FireBargadeManager;

// The fire of one house: water particles put it out in stages; out, the screen fades to the win
// screen with fireworks; on a timed level whose time ran out, the camera flies to the house,
// which burns down, and the mission has failed.
class FireExtingusher : public engine::Component {
    ENGINE_COMPONENT(FireExtingusher)
public:
    std::int32_t FireHealth = 500;
    std::int32_t InitialFireHealth = 0;
    std::int32_t TimerSec = 0;
    std::int32_t currentLevel = 0;
    engine::Ref<engine::Node> totalFire;
    engine::Ref<engine::Node> FireFlames;
    engine::Ref<engine::Light> PointLight;
    engine::Ref<engine::ParticleSystem> smoke;
    engine::Ref<engine::Node> mainCamera;
    engine::Ref<engine::Node> waterDrone;
    engine::Ref<engine::Node> Controls;
    engine::Ref<engine::Node> uiCam;
    engine::Ref<engine::Node> waterButton;
    engine::Ref<engine::Node> winScreenUi;
    std::vector<engine::Ref<engine::Node>> fireWorkList;
    engine::Ref<engine::Slider> FireHealthSlider;
    engine::Ref<engine::Image> blackScreen;
    bool isBlack = false;
    bool isTaskComplete = false;
    std::shared_ptr<engine::AudioClip> fireWorkSound;
    engine::Ref<engine::AudioSource> audioSource;
    glm::vec3 level5Pos{3699.0f, 141.3f, -3991.0f}, level6pos{3634.07f, 138.79f, -3791.2f};
    glm::vec3 level7Pos{3742.4f, 144.2f, -3873.6f}, level8Pos{3568.1f, 140.41f, -3816.5f};
    glm::vec3 level5rot{7.0f, 65.8f, 0.0f}, level6rot{0.0f, 180.0f, 0.0f};
    glm::vec3 level7rot{0.0f, 180.0f, 0.0f}, level8rot{0.0f, 126.2f, 0.0f};
    engine::Ref<FireBargadeManager> fireBargadeManager;

    void reflect(engine::Reflector& r) override;
    void OnEnable() override;
    void Update() override;
    void OnParticleCollision(engine::Node& other) override;

    void TimesUpFun();
    void TimesUpFun2();
    void FadeToBlack();
    void FadeFromBlack();
    engine::Routine Wait();
    void ReloadScene();

    // Where the failure camera goes on a timed level; false on other levels.
    bool failureView(int level, glm::vec3& position, glm::vec3& rotation) const;

private:
    void playWinAnimation();
};

} // namespace avicle
