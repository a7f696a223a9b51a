/*
 * Runs the client's side of a room session: a state machine that passes requests to the backend
 * and turns what comes back into room data and callbacks. Each frame onInputAdvance polls the
 * backend and handles arrivals in order, and onLateUpdate samples owned views and flushes the
 * outgoing queue. Room and lobby requests check state_ first and return false when it does not
 * fit. Arrivals wait in held_ while a scene loads. Loops that run callbacks or destroy nodes walk
 * a copy of views_ or targets_, since either may change the list.
 */
#include "platform/net/NetworkService.h"

#include "platform/core/Engine.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/RoomServerClient.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Each actor has its own block of view ids: actor 2 uses 2001 to 2999. The blocks do not overlap,
// so members can hand out ids without asking each other.
constexpr int kViewsPerActor = 1000;

NetValue vectorValue(const glm::vec3& v) {
    return NetArray{v.x, v.y, v.z};
}
NetValue quatValue(const glm::quat& q) {
    return NetArray{q.x, q.y, q.z, q.w};
}
// Missing or non-numeric elements read as 0, so a short list still gives a vector.
glm::vec3 readVector(const NetValue& v) {
    return {v[std::size_t{0}].asFloat(), v[1].asFloat(), v[2].asFloat()};
}
glm::quat readQuat(const NetValue& v) {
    // Anything but four elements gives the identity rotation; filling gaps with zeros could give a
    // quaternion that is no rotation at all.
    if (v.asArray().size() != 4) return glm::quat(1, 0, 0, 0);
    // The message order is x, y, z, w, but this constructor takes w first, hence element 3 in
    // front.
    return glm::quat(v[3].asFloat(), v[std::size_t{0}].asFloat(), v[1].asFloat(), v[2].asFloat());
}

RoomInfo roomInfoFrom(const NetValue& b) {
    RoomInfo info;
    info.name = b["name"].asString();
    info.playerCount = static_cast<int>(b["players"].asInt());
    info.maxPlayers = static_cast<int>(b["max"].asInt(kMaxPlayersPerRoom));
    info.isOpen = b["open"].asBool(true);
    info.isVisible = b["visible"].asBool(true);
    // Rooms nobody can join leave the list: closed, hidden, full or gone.
    info.removedFromList = b["removed"].asBool(false) || !info.isOpen || !info.isVisible ||
                           info.playerCount >= info.maxPlayers;
    return info;
}
} // namespace

// --- Room ---------------------------------------------------------------------------------

void Room::setIsOpen(bool open) {
    // This only asks. isOpen_ changes when the room's "flags" message arrives, and nullopt leaves
    // the visibility out of the request.
    if (service_) service_->setRoomFlags(open, std::nullopt);
}

void Room::setIsVisible(bool visible) {
    if (service_) service_->setRoomFlags(std::nullopt, visible);
}

PlayerRef Room::getPlayer(int actorNumber) const {
    auto it = players_.find(actorNumber);
    return it == players_.end() ? nullptr : it->second;
}

// --- Player -------------------------------------------------------------------------------

bool Player::isMasterClient() const {
    // Compares identity, not actor numbers, so a Player object kept from an earlier room does not
    // pass for the current master.
    return service_ && service_->inRoom() && service_->masterClient().get() == this;
}

bool Player::setCustomProperties(const NetProperties& changes) {
    return service_ && service_->setPlayerProperties(*this, changes);
}

std::string Player::toString() const {
    char num[16];
    // Pads to two digits: actor 7 shows as #07, actor 12 as #12.
    std::snprintf(num, sizeof num, "#%02d", actorNumber_);
    return std::string(num) + " '" + nickName_ + "'";
}

// --- NetworkService -----------------------------------------------------------------------

NetworkService::NetworkService(Engine& engine) : EngineModule(engine) {
    registerNetComponents();
    room_.service_ = this;
}

NetworkService::~NetworkService() = default;

// The previous backend is destroyed by the assignment, and the state is reset without telling any
// callback target.
void NetworkService::useBackend(std::unique_ptr<NetworkBackend> backend) {
    backend_ = std::move(backend);
    state_ = ClientState::Disconnected;
}

bool NetworkService::ensureBackend() {
    // A backend given through useBackend is kept; the room server client is created only when
    // there is none.
    if (!backend_) {
        auto client = std::make_unique<RoomServerClient>(serverAddress(engine_.settings()));
        client->log = [this](const std::string& line) { engine_.log().write(LogLevel::Warning, line); };
        backend_ = std::move(client);
    }
    return true;
}

bool NetworkService::connectUsingSettings() {
    if (state_ != ClientState::Disconnected) {
        engine_.log().write(LogLevel::Warning, "Network: connect ignored, already " +
                                                   std::string(toString(state_)));
        return false;
    }
    if (!ensureBackend()) return false;
    // The local player is created once, with actor number 0 until a room assigns one, and is kept
    // across reconnects. Only the nickname is refreshed, so references and properties the game set
    // earlier stay valid.
    if (!local_) local_ = std::make_shared<Player>(this, 0, nickName, true);
    local_->nickName_ = nickName;
    state_ = ClientState::Connecting;
    backend_->connect({nickName, gameVersion});
    return true;
}

void NetworkService::disconnect() {
    if (!backend_ || state_ == ClientState::Disconnected) return;
    // Flushed first, because the queue is cleared when the Disconnected arrival is handled. The
    // state also changes only then, not in this call.
    sendAllOutgoingCommands();
    backend_->disconnect();
}

bool NetworkService::isConnected() const {
    return state_ != ClientState::Disconnected && state_ != ClientState::Connecting;
}

// Narrower than isConnected: Joining and Leaving count as connected but not as ready, because a
// room operation is still waiting for its answer.
bool NetworkService::isConnectedAndReady() const {
    return state_ == ClientState::ConnectedToMaster || state_ == ClientState::JoinedLobby ||
           state_ == ClientState::Joined;
}

NetworkReachability NetworkService::internetReachability() const {
    return backend_ ? backend_->reachability() : deviceReachability();
}

double NetworkService::time() const {
    return backend_ ? backend_->serverTime() : 0.0;
}

bool NetworkService::joinLobby() {
    if (state_ != ClientState::ConnectedToMaster) return false;
    // The state stays ConnectedToMaster until the first full room list arrives. This flag is what
    // lets that list through, and clearing the cache keeps rooms from an earlier visit from being
    // reported as gone.
    wantLobby_ = true;
    lobbyRooms_.clear();
    backend_->joinLobby();
    return true;
}

bool NetworkService::leaveLobby() {
    if (state_ != ClientState::JoinedLobby) return false;
    wantLobby_ = false;
    backend_->leaveLobby();
    // Leaving the lobby waits for no answer, so the state and the callback change within this
    // call. The state is set first so that a callback can already join a room or the lobby again.
    state_ = ClientState::ConnectedToMaster;
    dispatch([](NetworkCallbacks& c) { c.OnLeftLobby(); });
    return true;
}

bool NetworkService::createRoom(const std::string& name, const RoomOptions& options) {
    if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
    // Moving to Joining at once blocks a second create or join until this one is answered. It is
    // also the only state in which the "room" message is accepted.
    state_ = ClientState::Joining;
    backend_->createRoom(name, options);
    return true;
}

bool NetworkService::joinRoom(const std::string& name) {
    if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
    state_ = ClientState::Joining;
    backend_->joinRoom(name);
    return true;
}

bool NetworkService::joinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) return false;
    state_ = ClientState::Joining;
    backend_->joinOrCreateRoom(name, options);
    return true;
}

bool NetworkService::leaveRoom(bool /*becomeInactive*/) {
    if (state_ != ClientState::Joined) return false;
    // Messages queued earlier this frame must go out before the leave request; leftRoom discards
    // whatever is still queued.
    sendAllOutgoingCommands();
    state_ = ClientState::Leaving;
    backend_->leaveRoom();
    return true;
}

PlayerRef NetworkService::masterClient() const {
    // Null outside a room, and also when the master's actor number matches no known player.
    return inRoom() ? room_.getPlayer(room_.master_) : nullptr;
}

bool NetworkService::isMasterClient() const {
    return inRoom() && local_ && room_.master_ == local_->actorNumber();
}

std::vector<PlayerRef> NetworkService::playerList() const {
    std::vector<PlayerRef> out;
    if (!inRoom()) return out;
    for (const auto& [actor, p] : room_.players_)
        out.push_back(p);
    return out;
}

bool NetworkService::raiseEvent(std::uint8_t code, const NetValue& content, const RaiseEventOptions& options,
                                const SendOptions& send) {
    if (!inRoom()) return false;
    NetMap body{{"code", static_cast<int>(code)}, {"data", content}, {"to", static_cast<int>(options.receivers)}};
    queue("ev", std::move(body), send.reliability);
    return true;
}

// Outside a room, or with scene sync off, this is a plain local load. In a synced room the master
// loads first and announces the scene only if its own load was accepted, so the others are not
// sent to a scene the master lacks. A guest loads nothing here.
bool NetworkService::loadLevel(int buildIndex) {
    if (!inRoom() || !automaticallySyncScene) return engine_.loadScene(buildIndex);
    if (!isMasterClient()) {
        // The room decides; it tells a guest that only the master loads for everyone.
        queue("scene", NetMap{{"index", buildIndex}});
        return false;
    }
    if (!engine_.loadScene(buildIndex)) return false;
    room_.scene_ = buildIndex;
    queue("scene", NetMap{{"index", buildIndex}});
    return true;
}

Node* NetworkService::instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                  std::uint8_t group, const NetArray& data) {
    if (!inRoom()) {
        engine_.log().write(LogLevel::Error, "Network: cannot instantiate '" + path + "' outside a room");
        return nullptr;
    }
    Node* tmpl = engine_.resources().loadTemplate(path);
    if (!tmpl) {
        engine_.log().write(LogLevel::Error, "Network: no template at '" + path + "' to instantiate");
        return nullptr;
    }
    const auto templateViews = tmpl->getComponentsInChildren<NetworkView>(true);
    if (!tmpl->getComponent<NetworkView>()) {
        engine_.log().write(LogLevel::Error, "Network: the template '" + path + "' has no NetworkView on its root");
        return nullptr;
    }
    NetArray ids;
    const int base = local_->actorNumber() * kViewsPerActor;
    // Collects one free id per view in the template, trying each of the 999 slots at most once.
    // The slot cycles from 1 to 999: after 998 comes 999, and 999 % 999 + 1 wraps to 1. Slot 0 is
    // not used, and ids that a registered view already has are skipped.
    for (int tries = 0; tries < kViewsPerActor - 1 && ids.size() < templateViews.size(); ++tries) {
        const int id = base + nextViewSlot_;
        nextViewSlot_ = nextViewSlot_ % (kViewsPerActor - 1) + 1;
        if (!findView(id)) ids.push_back(id);
    }
    if (ids.size() < templateViews.size()) {
        engine_.log().write(LogLevel::Error, "Network: no view ids left to instantiate '" + path + "'");
        return nullptr;
    }
    NetMap body{{"path", path},
                {"pos", vectorValue(position)},
                {"rot", quatValue(rotation)},
                {"views", ids},
                {"group", static_cast<int>(group)},
                {"data", data}};
    // The local copy is built by the same applySpawn that handles other members' spawns. That
    // method reads the owner from the body, so it is added here; the queued message goes out
    // without it.
    NetMap local = body;
    local["owner"] = local_->actorNumber();
    local["ts"] = time();
    applySpawn(NetValue(local));
    queue("spawn", std::move(body));
    NetworkView* view = findView(static_cast<int>(ids.front().asInt()));
    return view ? &view->node() : nullptr;
}

bool NetworkService::destroy(Node& node) {
    NetworkView* view = node.getComponent<NetworkView>();
    // Views placed in the scene and objects of other members are turned down before anything is
    // queued, so a refused call changes nothing on either side.
    if (!inRoom() || !view || view->isSceneView() || view->ownerActorNr != localActorNumber()) {
        engine_.log().write(LogLevel::Warning, "Network: only the owner destroys a networked object (" +
                                                   node.name() + ")");
        return false;
    }
    queue("destroy", NetMap{{"views", NetArray{view->viewID}}});
    engine_.destroy(&node);
    return true;
}

void NetworkService::sendAllOutgoingCommands() {
    if (!backend_) return;
    // Swapping the queue out first means anything queued while the loop runs lands in a fresh list
    // and waits for the next flush, instead of invalidating the iteration.
    std::vector<Outgoing> out;
    out.swap(outgoing_);
    for (const Outgoing& o : out)
        backend_->send(o.type, o.body, o.reliable);
    sendClock_ = 0.0;
}

void NetworkService::addCallbackTarget(NetworkCallbacks* target) {
    // Null is ignored and a target already in the list is not added twice, so registering
    // repeatedly does not double its callbacks.
    if (!target) return;
    for (const Target& t : targets_)
        if (t.callbacks == target) return;
    // A target that is an engine Object is also tracked through a Ref, so dispatch can tell when
    // it has been destroyed. For any other target hasOwner is false, and it must remove itself
    // before it dies.
    auto* object = dynamic_cast<Object*>(target);
    targets_.push_back({target, Ref<Object>(object), object != nullptr});
}

void NetworkService::removeCallbackTarget(NetworkCallbacks* target) {
    std::erase_if(targets_, [&](const Target& t) { return t.callbacks == target; });
}

template <class Fn> void NetworkService::dispatch(Fn fn) {
    // Callbacks may add or remove targets, so the loop walks a copy. A target added during the
    // dispatch is not called until the next one.
    const std::vector<Target> snapshot = targets_;
    for (const Target& t : snapshot) {
        // Removed (or destroyed) by an earlier callback of the same dispatch.
        if (t.hasOwner && !t.owner) continue;
        if (std::none_of(targets_.begin(), targets_.end(),
                         [&](const Target& x) { return x.callbacks == t.callbacks; }))
            continue;
        // A standard exception from one target is logged and the remaining targets are still
        // called.
        try {
            fn(*t.callbacks);
        } catch (const std::exception& e) {
            engine_.log().write(LogLevel::Error, std::string("Network callback: ") + e.what());
        }
    }
    std::erase_if(targets_, [](const Target& t) { return t.hasOwner && !t.owner; });
}

// --- the frame --------------------------------------------------------------------------

void NetworkService::onInputAdvance() {
    if (!backend_) return;
    arrivals_.clear();
    backend_->poll(engine_.time().unscaledDeltaTime, arrivals_);
    for (NetIncoming& in : arrivals_)
        held_.push_back(std::move(in));
    // Messages after a scene change wait until the new scene is there, so that what they spawn
    // or address lands in it.
    while (!held_.empty() && !waitingForScene_) {
        // Taken off the queue before it is handled, because handling may clear held_ on a
        // disconnect or put spawns at its front on entering a room.
        NetIncoming in = std::move(held_.front());
        held_.pop_front();
        handle(in);
    }
}

void NetworkService::onLateUpdate() {
    if (!backend_) return;
    const double dt = engine_.time().unscaledDeltaTime;
    if (inRoom() && serializationRate > 0) {
        // Views are sampled before the flush below, so a fresh sample can leave in the same frame.
        serializeClock_ += dt;
        const double interval = 1.0 / serializationRate;
        // The small tolerance keeps rounding in the summed frame times from delaying a sample by a
        // whole frame.
        if (serializeClock_ + 1e-9 >= interval) {
            // Carries the remainder over to keep the average rate, but at most one interval. At 10
            // samples a second a frame of 0.35 s leaves min(0.25, 0.1) = 0.1, so a stall is
            // followed by one early sample, not a burst.
            serializeClock_ = std::min(serializeClock_ - interval, interval);
            serializeViews();
        }
    }
    sendClock_ += dt;
    // A rate of zero or less flushes every frame. The flush sets the clock back to zero, so time
    // beyond the interval is not carried over here.
    if (sendRate <= 0 || sendClock_ + 1e-9 >= 1.0 / sendRate) sendAllOutgoingCommands();
}

void NetworkService::onSceneLoaded(Scene&) {
    // Only lifts the hold; the held messages are handled by the loop in onInputAdvance.
    waitingForScene_ = false;
}

void NetworkService::queue(std::string type, NetValue body, bool reliable) {
    // Nothing is sent here: messages leave in queue order at the next flush.
    outgoing_.push_back({std::move(type), std::move(body), reliable});
}

// --- arrivals ---------------------------------------------------------------------------

void NetworkService::handle(const NetIncoming& in) {
    using Kind = NetIncoming::Kind;
    switch (in.kind) {
    case Kind::Connected:
        state_ = ClientState::ConnectedToMaster;
        dispatch([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
        break;
    case Kind::Disconnected: {
        // Leaving counts as in the room, since the spawned objects are still there until the
        // LeftRoom answer arrives.
        const bool wasInRoom = inRoom() || state_ == ClientState::Leaving;
        if (wasInRoom) {
            destroyAllSpawned();
            room_.players_.clear();
        }
        // The state and queues are reset before the callbacks run, so a target can connect again
        // from OnDisconnected. Messages left over from the old connection must not reach the next
        // one, and a pending scene hold would stall it.
        state_ = ClientState::Disconnected;
        wantLobby_ = false;
        outgoing_.clear();
        held_.clear();
        waitingForScene_ = false;
        const DisconnectCause cause = in.cause;
        dispatch([cause](NetworkCallbacks& c) { c.OnDisconnected(cause); });
        break;
    }
    case Kind::LobbyRooms: {
        // A list that arrives after leaving the lobby, or while a room is being joined, is
        // dropped; accepting it would overwrite the Joining state.
        if (!wantLobby_ || (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby)) break;
        // True only for the first list after joinLobby, which serves as the confirmation that the
        // lobby was entered.
        const bool joined = state_ != ClientState::JoinedLobby;
        state_ = ClientState::JoinedLobby;
        if (joined) dispatch([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
        std::map<std::string, RoomInfo> now;
        for (const NetValue& r : in.body.asArray()) {
            RoomInfo info = roomInfoFrom(r);
            if (!info.name.empty()) now[info.name] = info;
        }
        // Rooms missing from the new list are reported as removed, then all current ones are
        // reported. If the cache holds A and B and the list holds B and C, the callback gets A
        // removed, then B and C.
        std::vector<RoomInfo> changes;
        for (const auto& [name, info] : lobbyRooms_) {
            if (!now.count(name)) {
                RoomInfo gone = info;
                gone.removedFromList = true;
                changes.push_back(gone);
            }
        }
        for (const auto& [name, info] : now)
            changes.push_back(info);
        lobbyRooms_ = std::move(now);
        dispatch([&](NetworkCallbacks& c) { c.OnRoomListUpdate(changes); });
        break;
    }
    case Kind::LobbyUpdate: {
        if (state_ != ClientState::JoinedLobby) break;
        RoomInfo info = roomInfoFrom(in.body);
        if (info.name.empty()) break;
        // Only a room that is really gone leaves the cache. One that is full or closed stays
        // cached, though roomInfoFrom marks it as removed from the list for the callback.
        if (in.body["removed"].asBool(false))
            lobbyRooms_.erase(info.name);
        else
            lobbyRooms_[info.name] = info;
        const std::vector<RoomInfo> changes{info};
        dispatch([&](NetworkCallbacks& c) { c.OnRoomListUpdate(changes); });
        break;
    }
    case Kind::RoomCreated:
        // Remembered until enterRoom, which uses it to call OnCreatedRoom before OnJoinedRoom.
        createdRoom_ = true;
        break;
    case Kind::CreateFailed:
    case Kind::JoinFailed: {
        // Goes back to where the request started, before the callbacks run, so that a target can
        // try another room straight away.
        state_ = wantLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
        const int code = in.code;
        const std::string text = in.text;
        if (in.kind == Kind::CreateFailed)
            dispatch([&](NetworkCallbacks& c) { c.OnCreateRoomFailed(code, text); });
        else
            dispatch([&](NetworkCallbacks& c) { c.OnJoinRoomFailed(code, text); });
        break;
    }
    case Kind::RoomMessage:
        handleRoomMessage(in.type, in.body);
        break;
    case Kind::LeftRoom:
        if (inRoom() || state_ == ClientState::Leaving) leftRoom();
        break;
    }
}

void NetworkService::handleRoomMessage(const std::string& type, const NetValue& body) {
    if (type == "room") {
        // A "room" message that no pending join asked for is ignored.
        if (state_ == ClientState::Joining) enterRoom(body);
        return;
    }
    // All other messages concern the current room, so those that arrive after leaving have no
    // effect.
    if (!inRoom()) return;
    if (type == "+p") {
        PlayerRef p = addPlayer(body);
        if (p) dispatch([&](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(p); });
    } else if (type == "-p") {
        const int actor = static_cast<int>(body["actor"].asInt());
        PlayerRef p = room_.getPlayer(actor);
        // An unknown actor is ignored. Otherwise p keeps the player alive after the erase, so the
        // callback can still read its name and properties.
        if (!p) return;
        room_.players_.erase(actor);
        // Destroying a node may take its views off the list, so the loop walks a copy. Only root
        // nodes are destroyed directly, as children go with their parents.
        for (const Ref<NetworkView>& v : std::vector<Ref<NetworkView>>(views_))
            if (v && v->ownerActorNr == actor && !v->node().parent()) engine_.destroy(&v->node());
        dispatch([&](NetworkCallbacks& c) { c.OnPlayerLeftRoom(p); });
    } else if (type == "master") {
        room_.master_ = static_cast<int>(body["actor"].asInt());
        // Null when the new master is not among the known players, so callbacks must allow for
        // that.
        PlayerRef m = masterClient();
        dispatch([&](NetworkCallbacks& c) { c.OnMasterClientSwitched(m); });
    } else if (type == "props") {
        applyProperties(body);
    } else if (type == "flags") {
        // A flag left out of the message keeps its current value, which is what lets setRoomFlags
        // send just one of the two.
        room_.isOpen_ = body["open"].asBool(room_.isOpen_);
        room_.isVisible_ = body["visible"].asBool(room_.isVisible_);
        const bool open = room_.isOpen_, visible = room_.isVisible_;
        dispatch([&](NetworkCallbacks& c) { c.OnRoomFlagsUpdate(open, visible); });
    } else if (type == "rpc") {
        applyRpc(body);
    } else if (type == "ev") {
        EventData ev;
        ev.code = static_cast<std::uint8_t>(body["code"].asInt());
        ev.customData = body["data"];
        ev.sender = static_cast<int>(body["sender"].asInt());
        dispatch([&](NetworkCallbacks& c) { c.OnEvent(ev); });
    } else if (type == "scene") {
        // A missing index reads as -1, which is recorded but loads nothing.
        const int index = static_cast<int>(body["index"].asInt(-1));
        room_.scene_ = index;
        if (automaticallySyncScene && index >= 0) {
            // Messages are held only when a load was accepted; holding them after a refused load
            // would leave them waiting for a scene that is not coming.
            if (engine_.loadScene(index))
                waitingForScene_ = true;
            else
                engine_.log().write(LogLevel::Error, "Network: the room loads scene " + std::to_string(index) +
                                                         ", which this game does not have");
        }
    } else if (type == "spawn") {
        applySpawn(body);
    } else if (type == "destroy") {
        for (const NetValue& id : body["views"].asArray())
            destroySpawned(static_cast<int>(id.asInt()));
    } else if (type == "s") {
        applyStream(body);
    } else if (type == "refused") {
        const std::string op = body["op"].asString();
        const std::string reason = body["reason"].asString();
        engine_.log().write(LogLevel::Warning, "Network: the room refused '" + op + "': " + reason);
        dispatch([&](NetworkCallbacks& c) { c.OnOperationRefused(op, reason); });
    }
}

PlayerRef NetworkService::addPlayer(const NetValue& body) {
    const int actor = static_cast<int>(body["actor"].asInt());
    // Rejects missing or invalid actor numbers and players already present. The null result keeps
    // OnPlayerEnteredRoom from being called for them.
    if (actor <= 0 || room_.players_.count(actor)) return nullptr;
    // The local player keeps its existing object, so references the game already holds stay valid
    // inside the room.
    PlayerRef p = actor == local_->actorNumber() ? local_
                                                 : std::make_shared<Player>(this, actor, body["nick"].asString(), false);
    p->nickName_ = body["nick"].asString();
    p->properties_ = body["props"].asMap();
    room_.players_[actor] = p;
    return p;
}

void NetworkService::enterRoom(const NetValue& body) {
    // Copied first, because addPlayer replaces the local player's properties with those in the
    // room's message.
    const NetProperties before = local_->properties_;
    room_.name_ = body["name"].asString();
    room_.maxPlayers_ = static_cast<int>(body["max"].asInt(kMaxPlayersPerRoom));
    room_.isOpen_ = body["open"].asBool(true);
    room_.isVisible_ = body["visible"].asBool(true);
    room_.broadcastProps_ = body["broadcastProps"].asBool(true);
    room_.master_ = static_cast<int>(body["master"].asInt());
    room_.scene_ = static_cast<int>(body["scene"].asInt(-1));
    room_.players_.clear();
    // Set before the player list is read: addPlayer compares against this number to recognise the
    // local player.
    local_->actorNumber_ = static_cast<int>(body["actor"].asInt());
    nextViewSlot_ = 1;
    for (const NetValue& p : body["players"].asArray())
        addPlayer(p);
    // Makes sure the local player is in the table even when the room's list leaves it out.
    if (!room_.players_.count(local_->actorNumber())) room_.players_[local_->actorNumber()] = local_;
    // Must come before setPlayerProperties below, which outside a room would only change the local
    // copy and queue nothing.
    state_ = ClientState::Joined;
    lobbyRooms_.clear();
    serializeClock_ = 0.0;
    // Read and cleared before any callback runs, so the flag does not carry over to the next room
    // joined.
    const bool created = createdRoom_;
    createdRoom_ = false;
    // Properties set before joining travel with the player into the room.
    if (!before.empty()) setPlayerProperties(*local_, before);
    if (created) dispatch([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
    dispatch([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
    // A callback may have left the room already; its scene and spawned objects are then no longer
    // wanted.
    if (!inRoom()) return;

    // A late joiner follows the room's scene, then meets the objects the others spawned in it.
    std::deque<NetIncoming> replay;
    for (const NetValue& s : body["spawns"].asArray()) {
        NetIncoming in;
        in.kind = NetIncoming::Kind::RoomMessage;
        in.type = "spawn";
        in.body = s;
        replay.push_back(std::move(in));
    }
    if (automaticallySyncScene && room_.scene_ >= 0 && engine_.activeScene().buildIndex() != room_.scene_) {
        if (engine_.loadScene(room_.scene_)) waitingForScene_ = true;
    }
    // Pushing in reverse keeps the spawn order and puts the spawns ahead of messages already
    // waiting. With spawns A, B and a held call X, the queue becomes A, B, X, so X finds the
    // objects it addresses.
    for (auto it = replay.rbegin(); it != replay.rend(); ++it)
        held_.push_front(std::move(*it));
}

void NetworkService::leftRoom() {
    destroyAllSpawned();
    room_.players_.clear();
    room_.master_ = 0;
    // Messages still queued were meant for the old room and must not go out in the next one.
    outgoing_.clear();
    state_ = ClientState::ConnectedToMaster;
    wantLobby_ = false;
    dispatch([](NetworkCallbacks& c) { c.OnLeftRoom(); });
    // Back on the master server: the game may join the lobby again.
    if (state_ == ClientState::ConnectedToMaster)
        dispatch([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
}

void NetworkService::applyProperties(const NetValue& body) {
    PlayerRef p = room_.getPlayer(static_cast<int>(body["actor"].asInt()));
    if (!p) return;
    const NetProperties& changed = body["props"].asMap();
    for (const auto& [k, v] : changed) {
        // Nil means delete. The callback still receives the nil entry in the changed set, so a
        // target can tell which key went away.
        if (v.isNil())
            p->properties_.erase(k);
        else
            p->properties_[k] = v;
    }
    dispatch([&](NetworkCallbacks& c) { c.OnPlayerPropertiesUpdate(p, changed); });
}

bool NetworkService::setPlayerProperties(Player& player, const NetProperties& changes) {
    // Outside a room the change is only stored, without a callback, and enterRoom sends the stored
    // properties on joining. Another player's properties cannot be changed there.
    if (!inRoom()) {
        if (!player.isLocal()) return false;
        for (const auto& [k, v] : changes) {
            if (v.isNil())
                player.properties_.erase(k);
            else
                player.properties_[k] = v;
        }
        return true;
    }
    if (!room_.broadcastProps_ && player.isLocal()) {
        // Without the echo the change is seen here at once.
        applyProperties(NetMap{{"actor", player.actorNumber()}, {"props", changes}});
    }
    // With broadcasting on, the change is not yet visible here: it is applied when the room's
    // "props" message comes back, in the same order as for the other members.
    queue("props", NetMap{{"actor", player.actorNumber()}, {"props", changes}});
    return true;
}

void NetworkService::setRoomFlags(std::optional<bool> open, std::optional<bool> visible) {
    if (!inRoom()) return;
    NetMap body;
    // Only the flags that were given go into the message; receivers leave an absent one as it is.
    if (open) body["open"] = *open;
    if (visible) body["visible"] = *visible;
    queue("flags", std::move(body));
}

void NetworkService::applyRpc(const NetValue& body) {
    const int viewID = static_cast<int>(body["view"].asInt());
    const std::string& method = body["method"].asString();
    NetworkView* view = findView(viewID);
    // A call whose object is not registered here, for example because it was destroyed while the
    // call was under way, is logged and dropped.
    if (!view) {
        engine_.log().write(LogLevel::Warning, "Network: call '" + method + "' for view " + std::to_string(viewID) +
                                                   ", which is not here");
        return;
    }
    // The sender is null when that player is no longer in the room, so called methods must allow
    // for it.
    NetMessageInfo info{playerOrNull(static_cast<int>(body["sender"].asInt())), body["ts"].asDouble()};
    if (!view->invoke(method, body["args"].asArray(), info))
        engine_.log().write(LogLevel::Warning, "Network: view " + std::to_string(viewID) + " has no call '" +
                                                   method + "'");
}

void NetworkService::sendRpc(NetworkView& view, const std::string& method, RpcTarget target,
                             const NetArray& args) {
    const NetMessageInfo here{local_, time()};
    if (!inRoom()) {
        // Offline the call runs here when it would have reached this client.
        if (target != RpcTarget::Others) view.invoke(method, args, here);
        return;
    }
    // Built before any local call, so the message carries the view id and arguments as they were
    // even if the call changes or destroys the view.
    NetMap body{{"view", view.viewID}, {"method", method}, {"args", args}};
    switch (target) {
    case RpcTarget::All:
        // Runs here at once instead of waiting for a round trip. The message then goes to the
        // others only, so the call does not run twice on this client.
        view.invoke(method, args, here);
        body["to"] = static_cast<int>(ReceiverGroup::Others);
        break;
    case RpcTarget::Others:
        body["to"] = static_cast<int>(ReceiverGroup::Others);
        break;
    case RpcTarget::MasterClient:
        // The master calls itself directly and sends nothing.
        if (isMasterClient()) {
            view.invoke(method, args, here);
            return;
        }
        body["to"] = static_cast<int>(ReceiverGroup::MasterClient);
        break;
    }
    queue("rpc", std::move(body));
}

void NetworkService::applySpawn(const NetValue& body) {
    const std::string& path = body["path"].asString();
    Node* tmpl = engine_.resources().loadTemplate(path);
    if (!tmpl) {
        engine_.log().write(LogLevel::Error, "Network: a member spawned '" + path + "', which this game does not have");
        return;
    }
    const int owner = static_cast<int>(body["owner"].asInt());
    const NetArray& ids = body["views"].asArray();
    // The copy is made inactive and woken once its views know their ids and owner, so that its
    // components see who it belongs to when they are created.
    const bool wasActive = tmpl->activeSelf();
    // The template itself is switched off only for the copying and gets its own state back right
    // after, so later copies start from the same setting.
    tmpl->setActive(false);
    Node& copy = engine_.instantiate(*tmpl, readVector(body["pos"]), readQuat(body["rot"]));
    tmpl->setActive(wasActive);
    const auto views = copy.getComponentsInChildren<NetworkView>(true);
    // Ids are paired with views by position. This relies on members having the same template,
    // whose views instantiate counted with the same kind of search. A view beyond the end of the
    // id list gets 0, which findView does not look up.
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->viewID = i < ids.size() ? static_cast<int>(ids[i].asInt()) : 0;
        views[i]->ownerActorNr = owner;
        views[i]->instantiationData = body["data"].asArray();
    }
    copy.setActive(wasActive);
}

void NetworkService::destroySpawned(int viewID) {
    NetworkView* view = findView(viewID);
    // Views that belong to the scene are left alone, whatever id the message names, and an unknown
    // id does nothing.
    if (view && !view->isSceneView()) engine_.destroy(&view->node());
}

void NetworkService::destroyAllSpawned() {
    // Spawned copies are scene roots; their inner views go with them.
    for (const Ref<NetworkView>& v : std::vector<Ref<NetworkView>>(views_))
        if (v && !v->isSceneView() && !v->node().parent()) engine_.destroy(&v->node());
}

void NetworkService::serializeViews() {
    NetArray entries;
    const NetMessageInfo info{local_, time()};
    // OnSerializeView runs game code that may enable or disable views, so the loop walks a copy
    // and skips references that have gone null.
    for (const Ref<NetworkView>& v : std::vector<Ref<NetworkView>>(views_)) {
        // Only the owner writes a view's state, and a view without a positive id could not be
        // found by the receivers.
        if (!v || !v->isMine() || v->viewID <= 0) continue;
        const auto observed = v->observed();
        if (observed.empty()) continue;
        NetworkStream stream(true);
        for (NetworkObservable* o : observed)
            o->OnSerializeView(stream, info);
        // Each entry is the view id followed by the list of written values, such as [2001, [1.5,
        // true]]. A view whose observers wrote nothing is left out.
        if (!stream.values().empty()) entries.push_back(NetArray{v->viewID, stream.values()});
    }
    // Sent unreliably, since a lost sample is replaced by the next one. All views share one
    // message, and none is queued when there is nothing to report.
    if (!entries.empty()) queue("s", NetMap{{"views", std::move(entries)}}, false);
}

void NetworkService::applyStream(const NetValue& body) {
    const NetMessageInfo info{playerOrNull(static_cast<int>(body["sender"].asInt())), body["ts"].asDouble()};
    for (const NetValue& entry : body["views"].asArray()) {
        NetworkView* view = findView(static_cast<int>(entry[std::size_t{0}].asInt()));
        // Nobody else writes the state of what this client owns.
        if (!view || view->isMine()) continue;
        // All observers of a view read from one flat list, so they must read the same number of
        // values in the same order as the owner's observers wrote them.
        NetworkStream stream(false, entry[1].asArray());
        for (NetworkObservable* o : view->observed())
            o->OnSerializeView(stream, info);
    }
}

PlayerRef NetworkService::playerOrNull(int actor) const {
    return room_.getPlayer(actor);
}

void NetworkService::viewEnabled(NetworkView& view) {
    // Enabling a view twice must not list it twice, or it would be sampled twice in each stream
    // message.
    for (const Ref<NetworkView>& v : views_)
        if (v.get() == &view) return;
    views_.push_back(&view);
}

void NetworkService::viewDisabled(NetworkView& view) {
    // Also clears out references to views that were destroyed, so the list does not grow with dead
    // entries.
    std::erase_if(views_, [&](const Ref<NetworkView>& v) { return !v || v.get() == &view; });
}

NetworkView* NetworkService::findView(int viewID) const {
    // Zero and negative ids mean that no network id was assigned, so they match nothing, even if a
    // registered view has such an id.
    if (viewID <= 0) return nullptr;
    for (const Ref<NetworkView>& v : views_)
        if (v && v->viewID == viewID) return v.get();
    return nullptr;
}

} // namespace engine
