#pragma once

#include "flight/DroneMovementScript.h"

namespace avicle {

class CheckMultiplayer;

// The flight model as the game's drones carry it: it adds the multiplayer ownership rule and runs
// the steps in their fixed order.
class DroneMovement : public DroneMovementScript {
    ENGINE_COMPONENT(DroneMovement)
public:
    bool isOnline = false;
    bool viewIsMine = false;
    engine::Ref<CheckMultiplayer> checkMultiplayer;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Flown by this client: in a multiplayer race when the view is ours, offline unless a
    // replay moves the drone.
    bool flownHere() const;
};

} // namespace avicle
