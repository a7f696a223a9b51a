#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/net/NetworkBackend.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/NetworkView.h"
#include "platform/net/Player.h"

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Node;
class Object;

// The current room as this client sees it.
class Room {
public:
    const std::string& name() const { return name_; }
    int playerCount() const { return static_cast<int>(players_.size()); }
    int maxPlayers() const { return maxPlayers_; }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    // Only the master may change them; the room refuses the others.
    void setIsOpen(bool open);
    void setIsVisible(bool visible);
    // By actor number, ascending.
    const std::map<int, PlayerRef>& players() const { return players_; }
    PlayerRef getPlayer(int actorNumber) const;
    int masterClientId() const { return master_; }
    bool broadcastPropsChangeToAll() const { return broadcastProps_; }

private:
    friend class NetworkService;
    NetworkService* service_ = nullptr;
    std::string name_;
    int maxPlayers_ = kMaxPlayersPerRoom;
    bool isOpen_ = true;
    bool isVisible_ = true;
    bool broadcastProps_ = true;
    int master_ = 0;
    int scene_ = -1;
    std::map<int, PlayerRef> players_;
};

// The room-based networking service of one engine: connection, lobby, rooms, players and their
// properties, remote calls, raised events, synchronised scene loads, networked spawning and
// state streams. Arrivals are handled before the frame's updates; what the game sends goes out
// at the send rate, and owned objects stream their state at the serialisation rate.
class NetworkService : public EngineModule {
public:
    explicit NetworkService(Engine& engine);
    ~NetworkService() override;

    // The transport; without one set, the first connect uses a client of the room server at the
    // address in the settings (NetworkSettings.h).
    void useBackend(std::unique_ptr<NetworkBackend> backend);
    NetworkBackend* backend() const { return backend_.get(); }

    // --- settings, read when connecting --------------------------------------------------
    int sendRate = 20;
    int serializationRate = 10;
    bool automaticallySyncScene = false;
    std::string gameVersion;
    std::string nickName;

    // --- connection ----------------------------------------------------------------------
    bool connectUsingSettings();
    void disconnect();
    ClientState state() const { return state_; }
    bool isConnected() const;
    bool isConnectedAndReady() const;
    bool inLobby() const { return state_ == ClientState::JoinedLobby; }
    bool inRoom() const { return state_ == ClientState::Joined; }
    NetworkReachability internetReachability() const;
    // The server's clock in seconds.
    double time() const;

    // --- lobby and rooms -----------------------------------------------------------------
    bool joinLobby();
    bool leaveLobby();
    bool createRoom(const std::string& name, const RoomOptions& options = {});
    bool joinRoom(const std::string& name);
    bool joinOrCreateRoom(const std::string& name, const RoomOptions& options = {});
    // `becomeInactive` is accepted for the game's sake; a member who leaves is gone at once.
    bool leaveRoom(bool becomeInactive = true);
    Room* currentRoom() { return inRoom() ? &room_ : nullptr; }
    const PlayerRef& localPlayer() const { return local_; }
    PlayerRef masterClient() const;
    bool isMasterClient() const;
    // Players of the current room, by actor number.
    std::vector<PlayerRef> playerList() const;

    // --- messages ------------------------------------------------------------------------
    // Event codes are one byte; the room stamps the sender.
    bool raiseEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options = {},
                    const SendOptions& send = SendOptions::reliable());
    // The master loads the scene and, with automatic sync, every member follows.
    bool loadLevel(int buildIndex);
    // A copy of the template at `path`, created here and on every other member; its views belong
    // to this client. Null (with an error logged) when not in a room or the template is missing
    // or carries no NetworkView.
    Node* instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                      std::uint8_t group = 0, const NetArray& data = {});
    // Removes a networked object this client owns, here and on the others.
    bool destroy(Node& node);
    // Sends what is queued now instead of at the next send tick.
    void sendAllOutgoingCommands();

    // --- callbacks -----------------------------------------------------------------------
    void addCallbackTarget(NetworkCallbacks* target);
    void removeCallbackTarget(NetworkCallbacks* target);

    // --- engine hooks --------------------------------------------------------------------
    void onInputAdvance() override;
    void onLateUpdate() override;
    void onSceneLoaded(Scene& scene) override;

    // For views and players.
    void viewEnabled(NetworkView& view);
    void viewDisabled(NetworkView& view);
    NetworkView* findView(int viewID) const;
    void sendRpc(NetworkView& view, const std::string& method, RpcTarget target, const NetArray& args);
    bool setPlayerProperties(Player& player, const NetProperties& changes);
    void setRoomFlags(std::optional<bool> open, std::optional<bool> visible);
    int localActorNumber() const { return local_ ? local_->actorNumber() : 0; }

private:
    struct Target {
        NetworkCallbacks* callbacks;
        Ref<Object> owner;
        bool hasOwner;
    };
    struct Outgoing {
        std::string type;
        NetValue body;
        bool reliable;
    };

    bool ensureBackend();
    void queue(std::string type, NetValue body, bool reliable = true);
    void handle(const NetIncoming& in);
    void handleRoomMessage(const std::string& type, const NetValue& body);
    void enterRoom(const NetValue& body);
    void leftRoom();
    void applySpawn(const NetValue& body);
    void applyStream(const NetValue& body);
    void applyRpc(const NetValue& body);
    void applyProperties(const NetValue& body);
    void destroySpawned(int viewID);
    void destroyAllSpawned();
    void serializeViews();
    PlayerRef playerOrNull(int actor) const;
    PlayerRef addPlayer(const NetValue& body);
    template <class Fn> void dispatch(Fn fn);

    std::unique_ptr<NetworkBackend> backend_;
    ClientState state_ = ClientState::Disconnected;
    bool createdRoom_ = false;
    bool wantLobby_ = false;
    Room room_;
    PlayerRef local_;
    std::map<std::string, RoomInfo> lobbyRooms_;
    std::vector<Target> targets_;
    std::vector<Ref<NetworkView>> views_;
    std::vector<Outgoing> outgoing_;
    std::deque<NetIncoming> held_;
    std::vector<NetIncoming> arrivals_;
    bool waitingForScene_ = false;
    int nextViewSlot_ = 1;
    double sendClock_ = 0.0;
    double serializeClock_ = 0.0;
};

} // namespace engine
