#pragma once

#include "multiplayer/RoomCanvaces.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/NetValue.h"

#include <vector>

namespace engine {
class Text;
struct NetMessageInfo;
} // namespace engine

namespace avicle {

class PlayerListing;
class RandomCustomPropertyGernator;


// The players of the current room with the ready check: guests toggle ready, the master starts
// the race once every guest is ready, which closes the room and takes everyone to the race.
class PlayerListingMenu : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(PlayerListingMenu)
public:
    engine::Ref<engine::Node> _content;
    engine::Ref<PlayerListing> _playerListing;
    engine::Ref<engine::Text> _readyUpText;
    engine::Ref<engine::Node> readyButton;
    engine::Ref<engine::Node> startGameButton;
    engine::Ref<RandomCustomPropertyGernator> randomCustomPropertyGernator;
    std::vector<engine::Ref<PlayerListing>> _listings;
    bool _ready = false;
    engine::Ref<RoomCanvaces> _roomCanvaces;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void FirstInitialize(RoomCanvaces* canvases) { _roomCanvaces = canvases; }
    void SetReadyUp(bool state);
    void AddPlayerListings(const engine::PlayerRef& player);
    void OnClick_ReadyUp();
    void OnClick_StartGame();
    // Runs on the master: the sender's row takes the ready state. The sender is the one the
    // room stamped on the call, never a player named in the arguments.
    void RPC_ChangeReadyState(const engine::NetArray& args, const engine::NetMessageInfo& info);

    void OnPlayerEnteredRoom(const engine::PlayerRef& player) override;
    void OnPlayerLeftRoom(const engine::PlayerRef& player) override;
    void OnMasterClientSwitched(const engine::PlayerRef& newMaster) override;

private:
    PlayerListing* rowOf(const engine::PlayerRef& player) const;
    void updateButtons();
    // Every member but the local one is ready (the master's own row never counts).
    bool everyGuestReady() const;
    // The master's start button is greyed out while a guest is not ready yet.
    void updateStartButton();
};

} // namespace avicle
