#pragma once

#include "platform/net/NetworkBackend.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Several clients of one process meeting in rooms, for tests: the room authority runs here with
// the same rules as the room server (who may do what, capacity, the open flag, sender stamps),
// and everything a client sends reaches the others at their next poll. Deterministic: no
// threads, no clock but the clients' frames.
class InProcessNetwork : public std::enable_shared_from_this<InProcessNetwork> {
public:
    static std::shared_ptr<InProcessNetwork> create();

    // A backend for one client's service.
    std::unique_ptr<NetworkBackend> makeClient();

    // A server that is down refuses connections; the device's reachability is what clients read.
    void setServerUp(bool up) { serverUp_ = up; }
    void setReachability(NetworkReachability r) { reachability_ = r; }
    // The server drops the connection of client `index` (in order of making).
    void dropClient(int index);

    // What the authority logged (dropped and refused messages).
    const std::vector<std::string>& serverLog() const { return log_; }
    double time() const { return time_; }

private:
    friend class InProcessClient;
    struct Member;
    struct HubRoom;
    struct Client {
        int id = 0;
        bool connected = false;
        bool inLobby = false;
        std::string nick, version;
        std::string room;
        int actor = 0;
        std::deque<NetIncoming> inbox;
        double clock = 0.0;
    };
    struct HubRoom {
        std::string name, version;
        int maxPlayers = 4;
        bool open = true, visible = true, broadcastProps = true;
        int master = 0, nextActor = 1, scene = -1;
        std::map<int, int> members; // actor -> client id
        std::map<int, NetProperties> props;
        std::vector<NetValue> spawns;
    };

    Client* client(int id);
    void connect(int id, const NetConnectRequest& r);
    void disconnect(int id, DisconnectCause cause, bool tell);
    void joinLobby(int id);
    void create(int id, std::string name, const RoomOptions& o, bool orJoin);
    void join(int id, const std::string& name);
    void enter(Client& c, HubRoom& room);
    void leave(Client& c, bool tell);
    void receive(int id, const std::string& type, const NetValue& body);
    void sendTo(int clientId, const std::string& type, NetValue body);
    void toRoom(HubRoom& room, const std::string& type, const NetValue& body, int exceptActor);
    void refuse(Client& c, const std::string& op, const std::string& reason);
    void malformed(Client& c, const std::string& type, const std::string& why);
    void lobbyUpdate(const HubRoom& room, bool removed);
    NetValue listing(const HubRoom& room, bool removed) const;
    bool ownsView(const HubRoom& room, int actor, std::int64_t viewID) const;

    bool serverUp_ = true;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::map<int, Client> clients_;
    std::map<std::string, HubRoom> rooms_;
    std::vector<int> order_;
    std::vector<std::string> log_;
    int nextClient_ = 1;
    int nextRoomNumber_ = 1;
    double time_ = 0.0;
};

} // namespace engine
