#pragma once

#include "platform/net/NetValue.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/Player.h"

namespace avicle {

class PlayerPosition;

// The results board of the online race: a finish publishes the lap time as the player property
// "LastScore", and every published time adds a row, placed in the order the times arrive here.
// Active from the start of the race, so that it hears every time.
class FinalScoreUpdate : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(FinalScoreUpdate)
public:
    engine::NetProperties _myCustomProperties;
    engine::Ref<engine::Node> content;
    engine::Ref<PlayerPosition> scoreTile;
    engine::PlayerRef Player;

    void reflect(engine::Reflector& r) override;

    void LastScoreUpdate(float score);
    void UpdateScore(const engine::PlayerRef& player);
    float SetPlayerText(const engine::PlayerRef& player) const;

    void OnPlayerPropertiesUpdate(const engine::PlayerRef& target, const engine::NetProperties& changed) override;
};

} // namespace avicle
