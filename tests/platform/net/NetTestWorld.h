#pragma once

#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "platform/testing/Harness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

using namespace engine;

// Everything the service told one client, as short lines ("joined", "entered 2 Bee", ...), plus
// the events and the property changes in full.
class Recorder : public NetworkCallbacks {
public:
    std::vector<std::string> lines;
    std::vector<EventData> events;
    std::vector<RoomInfo> roomUpdates;
    DisconnectCause lastCause = DisconnectCause::None;

    bool has(const std::string& line) const;
    int count(const std::string& line) const;
    // Some line starts with `prefix`.
    bool hasPrefix(const std::string& prefix) const;
    // The last room-list entry for `name`, or null.
    const RoomInfo* lastListing(const std::string& name) const;

    void OnConnectedToMaster() override { lines.push_back("connected"); }
    void OnDisconnected(DisconnectCause c) override;
    void OnJoinedLobby() override { lines.push_back("joinedLobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnCreateRoomFailed(int code, const std::string&) override;
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(int code, const std::string&) override;
    void OnLeftRoom() override { lines.push_back("leftRoom"); }
    void OnPlayerEnteredRoom(const PlayerRef& p) override;
    void OnPlayerLeftRoom(const PlayerRef& p) override;
    void OnMasterClientSwitched(const PlayerRef& p) override;
    void OnPlayerPropertiesUpdate(const PlayerRef& p, const NetProperties& changed) override;
    void OnRoomFlagsUpdate(bool open, bool visible) override;
    void OnEvent(const EventData& e) override;
    void OnOperationRefused(const std::string& op, const std::string&) override;
};

// A networked test object: it streams its position and remembers whether it was its owner's
// when it was created.
class TestMover : public Component, public NetworkObservable {
    ENGINE_COMPONENT(TestMover)
public:
    bool mineAtAwake = false;
    int ownerAtAwake = -1;
    int reads = 0;
    void Awake() override;
    void OnSerializeView(NetworkStream& stream, const NetMessageInfo& info) override;
};

// Records the remote calls its node's view receives.
class RpcProbe : public Component {
    ENGINE_COMPONENT(RpcProbe)
public:
    struct Call {
        NetArray args;
        int sender;
    };
    std::vector<Call> calls;
    void Awake() override;
};

enum class Backend { InProcess, RoomServer };
std::string backendName(Backend b);

// The scenes every client knows: "Menu" (build index 0) with the player list's view (id 1),
// "Race" (index 1) with its own scene view (id 7). The template "Net/TestDrone" spawns.
SceneRegistry& testScenes();
inline constexpr const char* kDrone = "Net/TestDrone";

struct Client {
    std::unique_ptr<engine::testing::Harness> harness;
    std::unique_ptr<Recorder> rec;
    NetworkService& net() { return harness->engine().module<NetworkService>(); }
    Engine& engine() { return harness->engine(); }
    // The player object this client holds for `actor`.
    PlayerRef player(int actor) { return net().currentRoom() ? net().currentRoom()->getPlayer(actor) : nullptr; }
    int actor() { return net().localActorNumber(); }
    // Sends straight to the room, past the service: what a client not of ours could send.
    void raw(const std::string& type, const NetValue& body) { net().backend()->send(type, body, true); }
};

// Several clients of one backend, each with its own engine. `until` steps every client's frame
// until a condition holds: frames are counted on the in-process backend and bounded by a timeout
// against the real server.
class World {
public:
    explicit World(Backend backend);
    // Against the room server at `address` (instead of the shared one).
    World(Backend backend, std::string address);
    ~World();

    Backend backend() const { return backend_; }
    // `address`: the room server this client talks to, when not the world's.
    Client& add(const std::string& nick, const std::string& address = "");
    // Added, connected and told so.
    Client& connected(const std::string& nick, const std::string& address = "");
    // `n` connected clients in the room `name`: the first creates it, the others join in order.
    std::vector<Client*> room(int n, const std::string& name = "Race1", const RoomOptions& options = {});
    void step();
    bool until(const std::function<bool()>& condition);
    // Steps a fixed number of frames (used after a condition to let stragglers arrive).
    void frames(int n);
    std::shared_ptr<InProcessNetwork> hub() const { return hub_; }
    std::string address() const { return address_; }
    std::vector<std::unique_ptr<Client>>& clients() { return clients_; }

private:
    Backend backend_;
    std::shared_ptr<InProcessNetwork> hub_;
    std::string address_;
    std::vector<std::unique_ptr<Client>> clients_;
};

// The room server the RoomServer backend talks to: started once for the test program on a free
// loopback port, stopped at its end.
std::string roomServerAddress();
class ServerProcess;
ServerProcess& sharedRoomServer();

} // namespace nettest
