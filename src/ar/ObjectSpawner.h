#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace avicle {

class ArDroneInvasionTutorial;
class ArMissionManager;
class Messenger;
class PlacementIndicator;

// Places the drone where the indicator stands at the first touch, hands it the lesson chosen in
// the menu, and serves the scene's back and done buttons.
class ObjectSpawner : public engine::Component {
    ENGINE_COMPONENT(ObjectSpawner)
public:
    engine::Ref<avicle::PlacementIndicator> PlacementIndicator;
    engine::Ref<engine::Node> objectSpawan;
    engine::Ref<engine::Node> objPlaced;
    bool lesson1 = false;
    bool lesson2 = false;
    bool lesson3 = false;
    bool lesson4 = false;
    engine::Ref<Messenger> messenger;
    engine::Ref<engine::Text> lesson4DonebtnText;
    float groundPosition = 0.0f;
    engine::Ref<ArMissionManager> missionManager;
    engine::Ref<ArDroneInvasionTutorial> arDroneInvasionTutorial;
    // Says how to place the drone: shown while the indicator stands on the floor, until placed.
    engine::Ref<engine::Node> placeHint;
    // Controls that only work on a placed drone (the sticks, the mission's fire and call-ship
    // buttons): hidden until it is placed, so that nothing on the screen waits to be pressed in vain.
    std::vector<engine::Ref<engine::Node>> placedControls;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Backbtn();
    void DoneBtn();
    void OpenScene(std::string sceneName);
    void Test();

    // The lesson the spawner runs, 0 for free flight.
    int lesson() const;

private:
    void place(bool byTouch);
    // Shows the placed controls while there is a placed drone and hides them while there is none.
    void showPlacedControls();
};

// How the drone is placed: scaled down to a toy on the table, and lifted off the plane for the
// lessons that start in the air.
inline constexpr float kPlacedScale = 0.4f;
inline constexpr float kLessonLift = 0.5f;

} // namespace avicle
