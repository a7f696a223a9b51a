#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class Text;
} // namespace engine

namespace avicle {

class ObjectSpawner;

// The invasion: landing markers near the drone at a steady pace, and the end of the game when a
// ship reaches the drone.
class ArMissionManager : public engine::Component {
    ENGINE_COMPONENT(ArMissionManager)
public:
    engine::Ref<engine::Node> bornPosition;
    engine::Ref<engine::Node> drone;
    engine::Ref<ObjectSpawner> objectSpawner;
    engine::Ref<engine::Node> endGamePannel;
    engine::Ref<engine::Text> finalScoreText;
    engine::Ref<engine::AudioSource> audioSource;
    // Seconds between two landings, drawn when the spawning starts.
    int spawnEvery = 0;

    static ArMissionManager* Instance();

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void CreateEnemy();
    void GameEnd();

    bool ended() const { return ended_; }

private:
    engine::Routine spawn();
    engine::RoutineHandle spawning_;
    bool ended_ = false;
};

} // namespace avicle
