#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace avicle {

class FireExtingusher;
class MapMarker;

// The fire brigade of "CityScene": each level sets one house on fire; from level 5 on, the fire
// must be out before the countdown ends. Winning moves the stored level on, wrapping after 8.
class FireBargadeManager : public engine::Component {
    ENGINE_COMPONENT(FireBargadeManager)
public:
    float timer = 0.0f;
    std::int32_t fireLevel = 0;
    std::vector<engine::Ref<engine::Node>> HouseOnFireList;
    engine::Ref<MapMarker> mapMarker;
    engine::Ref<FireExtingusher> fireExtingusher;
    engine::Ref<engine::Node> tutorial;
    engine::Ref<engine::Node> briefingMessage;
    engine::Ref<engine::Text> timerText;
    // The corner's way back to the menu: a won level's screen brings a MENU button of its own.
    engine::Ref<engine::Node> menuButton;
    float missionTimeInSecs = 99.0f;
    bool istimerOn = false;
    bool timesUp = false;
    std::string sceneName;

    static constexpr int kLevels = 9;

    void reflect(engine::Reflector& r) override;
    // Before the houses' fire components, which read the level when they are switched on.
    int executionOrder() const override { return -5; }
    void Start() override;
    void Update() override;

    int LoadLevel();
    void SaveLevel();
    void ChangeLevel();
    void Timeroff();

    // The level's hint (level 0) or briefing and the minimap go when the level ends, won or
    // lost, so that the end screen stands alone.
    void hideLevelHud();
};

} // namespace avicle
