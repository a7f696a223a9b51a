/*
 * Static shorthand for the networking service: calls look the service up through the current
 * engine and forward their arguments, and the class holds no state of its own. An engine must
 * therefore be current before a call is made. For joining and creating rooms, the returned bool
 * says only whether the request was accepted; the outcome arrives later through the callbacks.
 */
#pragma once

#include "platform/net/NetworkService.h"

namespace engine {

// The game's view of the networking service of the current engine.
class Network {
public:
    // The service belongs to the current engine, so look it up again after another engine becomes
    // current rather than keeping the reference.
    static NetworkService& service();

    static bool connectUsingSettings() { return service().connectUsingSettings(); }
    static void disconnect() { service().disconnect(); }
    static bool isConnected() { return service().isConnected(); }
    static bool isConnectedAndReady() { return service().isConnectedAndReady(); }
    static bool inLobby() { return service().inLobby(); }
    static bool inRoom() { return service().inRoom(); }
    static bool isMasterClient() { return service().isMasterClient(); }
    static const PlayerRef& localPlayer() { return service().localPlayer(); }
    static PlayerRef masterClient() { return service().masterClient(); }
    static Room* currentRoom() { return service().currentRoom(); }
    static std::vector<PlayerRef> playerList() { return service().playerList(); }
    static NetworkReachability internetReachability() { return service().internetReachability(); }
    static double time() { return service().time(); }

    static bool joinLobby() { return service().joinLobby(); }
    static bool createRoom(const std::string& name, const RoomOptions& options = {}) {
        return service().createRoom(name, options);
    }
    static bool joinRoom(const std::string& name) { return service().joinRoom(name); }
    static bool joinOrCreateRoom(const std::string& name, const RoomOptions& options = {}) {
        return service().joinOrCreateRoom(name, options);
    }
    static bool leaveRoom(bool becomeInactive = true) { return service().leaveRoom(becomeInactive); }
    // With the defaults the event is sent reliably to the other members and not to the sender.
    // False means this client is in no room and nothing was queued.
    static bool raiseEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options = {},
                           const SendOptions& send = SendOptions::reliable()) {
        return service().raiseEvent(code, content, options, send);
    }
    // In a room with scene sync on, a guest gets false and no load starts here.
    static bool loadLevel(int buildIndex) { return service().loadLevel(buildIndex); }
    static Node* instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                             std::uint8_t group = 0, const NetArray& data = {}) {
        return service().instantiate(path, position, rotation, group, data);
    }
    static bool destroy(Node& node) { return service().destroy(node); }

    static void addCallbackTarget(NetworkCallbacks* target) { service().addCallbackTarget(target); }
    static void removeCallbackTarget(NetworkCallbacks* target) { service().removeCallbackTarget(target); }
};

} // namespace engine
