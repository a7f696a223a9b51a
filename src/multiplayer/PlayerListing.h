#pragma once

#include "platform/net/NetworkCallbacks.h"
#include "platform/net/Player.h"

namespace engine {
class Text;
}

namespace avicle {

// One player of the room: the name and the ready tick (the master's row always shows it).
class PlayerListing : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(PlayerListing)
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Node> tickImage;
    bool Ready = false;

    void reflect(engine::Reflector& r) override;

    const engine::PlayerRef& Player() const { return player_; }
    void SetPlayerInfo(const engine::PlayerRef& player);
    void SetPlayerText(const engine::PlayerRef& player);

    void OnPlayerPropertiesUpdate(const engine::PlayerRef& target, const engine::NetProperties& changed) override;

private:
    int nameSize_ = 0; // the label's font size as built, the largest a name is shown at
    engine::PlayerRef player_;
};

} // namespace avicle
