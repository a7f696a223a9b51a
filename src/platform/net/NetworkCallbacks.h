#pragma once

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Player;
using PlayerRef = std::shared_ptr<Player>;

// A raised event as it arrives: its one-byte code, its payload and who raised it (stamped by
// the room, never taken from the payload).
struct EventData {
    std::uint8_t code = 0;
    NetValue customData;
    int sender = 0;
};

// What the networking service tells the game. Register with `Network::addCallbackTarget` (a
// component does so when enabled, see NetworkBehaviour); every callback comes on the main thread.
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;

    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    // The rooms whose listing changed since the last update; removed ones carry `removedFromList`.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const PlayerRef&) {}
    virtual void OnPlayerLeftRoom(const PlayerRef&) {}
    virtual void OnMasterClientSwitched(const PlayerRef& /*newMaster*/) {}
    virtual void OnPlayerPropertiesUpdate(const PlayerRef&, const NetProperties& /*changed*/) {}
    virtual void OnRoomFlagsUpdate(bool /*isOpen*/, bool /*isVisible*/) {}
    virtual void OnEvent(const EventData&) {}
    // The room refused something this client asked for (`operation` is its message type).
    virtual void OnOperationRefused(const std::string& /*operation*/, const std::string& /*reason*/) {}
};

// A component that hears the service while it is enabled. Subclasses that override OnEnable or
// OnDisable call these first.
class NetworkBehaviour : public Component, public NetworkCallbacks {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
