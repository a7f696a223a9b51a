#pragma once

#include "platform/net/NetTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a backend reports to the service. Room messages carry the body the room authority sent
// (`type` names it: "room", "+p", "-p", "master", "props", "flags", "rpc", "ev", "scene", "spawn",
// "destroy", "s", "refused"); the others are the answers to the backend's operations.
struct NetIncoming {
    enum class Kind {
        Connected,
        Disconnected,
        LobbyRooms,   // body: the full list of rooms, [{name, players, max, open, visible}]
        LobbyUpdate,  // body: one room, or {name, removed: true}
        RoomCreated,  // the room of the next "room" message was created by this client
        CreateFailed, // code, text
        JoinFailed,   // code, text
        RoomMessage,
        LeftRoom,
    };
    Kind kind;
    std::string type;
    NetValue body;
    DisconnectCause cause = DisconnectCause::None;
    int code = 0;
    std::string text;
};

struct NetConnectRequest {
    std::string nickName;
    std::string gameVersion;
};

// The transport under the service: an in-process room authority for tests, or a client of the
// room server. It does no game logic: it forwards operations and hands back what arrives, all on
// the engine's main thread, from `poll`.
class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;

    virtual void connect(const NetConnectRequest& request) = 0;
    virtual void disconnect() = 0;
    // Room-list updates flow only between these two.
    virtual void joinLobby() = 0;
    virtual void leaveLobby() = 0;
    virtual void createRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual void joinRoom(const std::string& name) = 0;
    virtual void joinOrCreateRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual void leaveRoom() = 0;
    // A message to the room; unreliable ones may be dropped on the way.
    virtual void send(const std::string& type, const NetValue& body, bool reliable) = 0;
    // Everything that arrived since the last poll, in order.
    virtual void poll(double unscaledDeltaTime, std::vector<NetIncoming>& out) = 0;
    // The server's clock in seconds, as well as this client knows it.
    virtual double serverTime() const = 0;
    virtual NetworkReachability reachability() const = 0;
};

} // namespace engine
