/*
 * Runs a room server and its clients inside one process. Each InProcessClient forwards its calls
 * to the shared InProcessNetwork, which checks them, changes the rooms at once and queues the
 * outcome in the inboxes of the clients concerned. A client learns of anything, including the
 * result of its own calls, when it polls. Connecting comes first: room and lobby requests from an
 * unconnected client are ignored. The lobby and room membership are kept per game version, so
 * clients of different versions do not meet.
 */
#include "platform/net/InProcessNetwork.h"

#include <algorithm>

namespace engine {

namespace {
// View ids are split into blocks by actor number: actor 3 owns 3001 to 3999, and ids 1 to 999
// belong to whoever is master at the time.
constexpr int kViewsPerActor = 1000;
// A player's properties stay small: this many keys, each this long at most.
constexpr std::size_t kMaxProperties = 64;
// Counted in bytes, as std::string::size gives it, not in characters.
constexpr std::size_t kMaxKeyLength = 64;

// Accepts integers and fractions alike if NetValue counts them as numbers, but the length must
// match exactly: 3 for a position, 4 for a rotation.
bool isNumberArray(const NetValue& v, std::size_t n) {
    if (!v.isArray() || v.asArray().size() != n) return false;
    return std::all_of(v.asArray().begin(), v.asArray().end(), [](const NetValue& e) { return e.isNumber(); });
}

NetIncoming control(NetIncoming::Kind kind) {
    NetIncoming in;
    in.kind = kind;
    return in;
}
} // namespace

// The service's side of one client.
class InProcessClient : public NetworkBackend {
public:
    // Sharing ownership keeps the network alive while a backend exists, even after the code that
    // created it lets go. The client is held by id, and its state stays in the network.
    InProcessClient(std::shared_ptr<InProcessNetwork> net, int id) : net_(std::move(net)), id_(id) {}
    // Nobody will poll this inbox again, so no Disconnected event is queued, but the other members
    // still hear that the player left. If the client is already disconnected, this does nothing.
    ~InProcessClient() override { net_->disconnect(id_, DisconnectCause::DisconnectByClientLogic, false); }

    void connect(const NetConnectRequest& r) override { net_->connect(id_, r); }
    void disconnect() override { net_->disconnect(id_, DisconnectCause::DisconnectByClientLogic, true); }
    void joinLobby() override { net_->joinLobby(id_); }
    void leaveLobby() override {
        if (auto* c = net_->client(id_)) c->inLobby = false;
    }
    void createRoom(const std::string& name, const RoomOptions& o) override { net_->create(id_, name, o, false); }
    void joinRoom(const std::string& name) override { net_->join(id_, name); }
    void joinOrCreateRoom(const std::string& name, const RoomOptions& o) override {
        net_->create(id_, name, o, true);
    }
    void leaveRoom() override {
        if (auto* c = net_->client(id_)) net_->leave(*c, true);
    }
    // The message is checked and applied to the room during this call; only its delivery to others
    // waits for their poll. The unnamed flag has no effect, since every message takes the same
    // queue.
    void send(const std::string& type, const NetValue& body, bool) override { net_->receive(id_, type, body); }
    void poll(double dt, std::vector<NetIncoming>& out) override {
        InProcessNetwork::Client* c = net_->client(id_);
        if (!c) return;
        // Each client sums its own frame times and the network takes the furthest clock. Two
        // clients polling 0.02 s per frame thus advance the shared time by 0.02, not 0.04, and it
        // never runs backwards.
        c->clock += dt;
        net_->time_ = std::max(net_->time_, c->clock);
        // Events are appended to `out` in the order they were queued, and the inbox is left empty.
        while (!c->inbox.empty()) {
            out.push_back(std::move(c->inbox.front()));
            c->inbox.pop_front();
        }
    }
    double serverTime() const override { return net_->time_; }
    NetworkReachability reachability() const override { return net_->reachability_; }

private:
    std::shared_ptr<InProcessNetwork> net_;
    int id_;
};

std::shared_ptr<InProcessNetwork> InProcessNetwork::create() {
    // The object must be owned by a shared_ptr from the start, because makeClient calls
    // shared_from_this, which throws without one.
    return std::shared_ptr<InProcessNetwork>(new InProcessNetwork());
}

std::unique_ptr<NetworkBackend> InProcessNetwork::makeClient() {
    // Ids start at 1 and are not reused. order_ records them by position, so dropClient(0) means
    // the first client made.
    const int id = nextClient_++;
    clients_[id].id = id;
    order_.push_back(id);
    return std::make_unique<InProcessClient>(shared_from_this(), id);
}

InProcessNetwork::Client* InProcessNetwork::client(int id) {
    // The returned pointer stays valid while other clients are added, because std::map does not
    // move its elements and entries are not erased, even when a backend is destroyed.
    auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : &it->second;
}

void InProcessNetwork::dropClient(int index) {
    if (index < 0 || index >= static_cast<int>(order_.size())) return;
    // Goes through the ordinary disconnect, so a client that is not connected gets no event.
    disconnect(order_[index], DisconnectCause::DisconnectByServerLogic, true);
}

// --- connection and lobby -------------------------------------------------------------------

void InProcessNetwork::connect(int id, const NetConnectRequest& r) {
    Client* c = client(id);
    if (!c) return;
    // A refused connection arrives as a Disconnected event with a connect error as its cause, and
    // the client's state is left as it was.
    if (!serverUp_ || reachability_ == NetworkReachability::NotReachable) {
        NetIncoming in = control(NetIncoming::Kind::Disconnected);
        in.cause = DisconnectCause::ExceptionOnConnect;
        c->inbox.push_back(std::move(in));
        return;
    }
    c->connected = true;
    // Long nicknames are cut to 32 bytes without an error; other players see the shortened form.
    c->nick = r.nickName.substr(0, 32);
    c->version = r.gameVersion;
    c->inbox.push_back(control(NetIncoming::Kind::Connected));
}

void InProcessNetwork::disconnect(int id, DisconnectCause cause, bool tell) {
    Client* c = client(id);
    if (!c || !c->connected) return;
    // Leaves quietly, so that the client gets one Disconnected event rather than LeftRoom followed
    // by Disconnected. The remaining members are told either way.
    leave(*c, false);
    c->connected = false;
    c->inLobby = false;
    if (tell) {
        NetIncoming in = control(NetIncoming::Kind::Disconnected);
        in.cause = cause;
        c->inbox.push_back(std::move(in));
    }
}

NetValue InProcessNetwork::listing(const HubRoom& room, bool removed) const {
    NetMap m{{"name", room.name},
             {"players", static_cast<int>(room.members.size())},
             {"max", room.maxPlayers},
             {"open", room.open},
             {"visible", room.visible}};
    // The key is present only for removals, so a receiver can test for it rather than for its
    // value.
    if (removed) m["removed"] = true;
    return m;
}

void InProcessNetwork::joinLobby(int id) {
    Client* c = client(id);
    if (!c || !c->connected) return;
    // From here on the client also gets lobbyUpdate events. The full list queued below is the base
    // they apply to, and it comes first because the inbox keeps its order.
    c->inLobby = true;
    NetArray list;
    for (const auto& [name, room] : rooms_)
        if (room.visible && room.version == c->version) list.push_back(listing(room, false));
    NetIncoming in = control(NetIncoming::Kind::LobbyRooms);
    in.body = std::move(list);
    c->inbox.push_back(std::move(in));
}

void InProcessNetwork::lobbyUpdate(const HubRoom& room, bool removed) {
    for (auto& [id, c] : clients_) {
        if (!c.connected || !c.inLobby || c.version != room.version) continue;
        NetIncoming in = control(NetIncoming::Kind::LobbyUpdate);
        // Hiding a room looks like its removal from the lobby, and showing it again sends an
        // ordinary entry. A closed or full room stays listed, with its open flag and player count.
        in.body = listing(room, removed || !room.visible);
        c.inbox.push_back(std::move(in));
    }
}

// --- rooms ----------------------------------------------------------------------------------

void InProcessNetwork::create(int id, std::string name, const RoomOptions& o, bool orJoin) {
    Client* c = client(id);
    if (!c || !c->connected) return;
    auto fail = [&](NetIncoming::Kind kind, int code, std::string text) {
        NetIncoming in = control(kind);
        in.code = code;
        in.text = std::move(text);
        c->inbox.push_back(std::move(in));
    };
    // Refuses while the client is still in a room, so nobody is a member of two; it has to leave
    // first.
    if (!c->room.empty()) return fail(NetIncoming::Kind::CreateFailed, ErrorCode::OperationNotAllowedInCurrentState,
                                      "already in a room");
    // Rooms are keyed by name alone, so a name is taken even if the room holding it belongs to
    // another game version.
    if (auto it = rooms_.find(name); it != rooms_.end() && !name.empty()) {
        // Joining applies its own checks, so a joinOrCreateRoom call on a full or closed room ends
        // in JoinFailed, not CreateFailed.
        if (orJoin) return join(id, name);
        return fail(NetIncoming::Kind::CreateFailed, ErrorCode::GameIdAlreadyExists,
                    "A room named '" + name + "' already exists");
    }
    // An empty name asks for a generated one. The counter skips names that players have already
    // chosen: if "Room 1" exists, the next one is "Room 2".
    if (name.empty()) {
        do
            name = "Room " + std::to_string(nextRoomNumber_++);
        while (rooms_.count(name));
    }
    HubRoom& room = rooms_[name];
    room.name = name;
    room.version = c->version;
    // Zero or less means no wish and gives the largest room; larger requests are cut to the
    // maximum without an error.
    room.maxPlayers = o.maxPlayers <= 0 ? kMaxPlayersPerRoom : std::clamp(o.maxPlayers, 1, kMaxPlayersPerRoom);
    room.open = o.isOpen;
    room.visible = o.isVisible;
    room.broadcastProps = o.broadcastPropsChangeToAll;
    // Queued before enter() so that the creator sees RoomCreated first and then the "room"
    // snapshot.
    c->inbox.push_back(control(NetIncoming::Kind::RoomCreated));
    enter(*c, room);
}

void InProcessNetwork::join(int id, const std::string& name) {
    Client* c = client(id);
    if (!c || !c->connected) return;
    auto fail = [&](int code, std::string text) {
        NetIncoming in = control(NetIncoming::Kind::JoinFailed);
        in.code = code;
        in.text = std::move(text);
        c->inbox.push_back(std::move(in));
    };
    auto it = rooms_.find(name);
    if (!c->room.empty()) return fail(ErrorCode::OperationNotAllowedInCurrentState, "already in a room");
    // A room of another version is reported as missing, just like a name that was never used.
    if (it == rooms_.end() || it->second.version != c->version)
        return fail(ErrorCode::GameDoesNotExist, "No room named '" + name + "'");
    HubRoom& room = it->second;
    if (!room.open) return fail(ErrorCode::GameClosed, "The room '" + name + "' is closed");
    // Capacity is checked only here: the creator enters directly, and the limit is at least 1.
    if (static_cast<int>(room.members.size()) >= room.maxPlayers)
        return fail(ErrorCode::GameFull, "The room '" + name + "' is full");
    enter(*c, room);
}

void InProcessNetwork::enter(Client& c, HubRoom& room) {
    // Actor numbers grow and are not reused while the room lasts. If actor 1 leaves and comes back
    // it becomes 4 in a room that has seen three players, so the lowest number present belongs to
    // the longest stay.
    const int actor = room.nextActor++;
    c.room = room.name;
    c.actor = actor;
    c.inLobby = false;
    // The newcomer is added before the snapshot is built, so it finds itself among the players.
    room.members[actor] = c.id;
    room.props[actor] = {};
    // 0 stands for no master yet, which is true only for the first to enter, as actor numbers
    // start at 1.
    if (room.master == 0) room.master = actor;

    NetArray players;
    for (const auto& [a, cid] : room.members)
        players.push_back(NetMap{{"actor", a}, {"nick", clients_[cid].nick}, {"props", room.props[a]}});
    // A latecomer gets the whole room in one message, including the current scene and the stored
    // spawns, so it can catch up without replaying earlier traffic.
    NetMap snapshot{{"actor", actor},
                    {"name", room.name},
                    {"max", room.maxPlayers},
                    {"open", room.open},
                    {"visible", room.visible},
                    {"broadcastProps", room.broadcastProps},
                    {"master", room.master},
                    {"scene", room.scene},
                    {"players", std::move(players)},
                    {"spawns", NetArray(room.spawns.begin(), room.spawns.end())}};
    sendTo(c.id, "room", std::move(snapshot));
    // The newcomer is left out because the snapshot has already told it the same.
    toRoom(room, "+p", NetMap{{"actor", actor}, {"nick", c.nick}, {"props", NetMap{}}}, actor);
    lobbyUpdate(room, false);
}

void InProcessNetwork::leave(Client& c, bool tell) {
    // A client outside a room has an empty room name, which no room bears, so the lookup fails and
    // the call does nothing.
    auto it = rooms_.find(c.room);
    if (it == rooms_.end()) return;
    HubRoom& room = it->second;
    const int actor = c.actor;
    room.members.erase(actor);
    room.props.erase(actor);
    // The player's spawns go too, so later snapshots no longer contain them. No "destroy" is sent
    // for them; members get only the "-p" below.
    std::erase_if(room.spawns, [&](const NetValue& s) { return s["owner"].asInt() == actor; });
    c.room.clear();
    c.actor = 0;
    if (tell) c.inbox.push_back(control(NetIncoming::Kind::LeftRoom));
    if (room.members.empty()) {
        // Must come before the erase, because the listing reads the room that the erase destroys.
        lobbyUpdate(room, true);
        rooms_.erase(it);
        return;
    }
    // The leaver is already out of members, so it does not get this. An exceptActor of 0 excludes
    // nobody.
    toRoom(room, "-p", NetMap{{"actor", actor}}, 0);
    if (room.master == actor) {
        // The member who has been in the room longest takes over.
        room.master = room.members.begin()->first;
        toRoom(room, "master", NetMap{{"actor", room.master}}, 0);
    }
    lobbyUpdate(room, false);
}

// --- what members send ------------------------------------------------------------------------

void InProcessNetwork::sendTo(int clientId, const std::string& type, NetValue body) {
    // Puts a room message in one inbox. An unknown or disconnected recipient is skipped without an
    // error.
    Client* c = client(clientId);
    if (!c || !c->connected) return;
    NetIncoming in = control(NetIncoming::Kind::RoomMessage);
    in.type = type;
    in.body = std::move(body);
    c->inbox.push_back(std::move(in));
}

void InProcessNetwork::toRoom(HubRoom& room, const std::string& type, const NetValue& body, int exceptActor) {
    // Each recipient gets its own copy of the body, and members are served in order of actor
    // number.
    for (const auto& [actor, cid] : room.members)
        if (actor != exceptActor) sendTo(cid, type, body);
}

void InProcessNetwork::refuse(Client& c, const std::string& op, const std::string& reason) {
    // A refusal is for well-formed requests that break a rule, and the sender is told which
    // operation failed and why. Messages of the wrong shape go to malformed(), which only writes
    // to the log.
    log_.push_back("refused '" + op + "' from actor " + std::to_string(c.actor) + ": " + reason);
    sendTo(c.id, "refused", NetMap{{"op", op}, {"reason", reason}});
}

void InProcessNetwork::malformed(Client& c, const std::string& type, const std::string& why) {
    log_.push_back("dropped a malformed '" + type + "' message from actor " + std::to_string(c.actor) + ": " + why);
}

bool InProcessNetwork::ownsView(const HubRoom& room, int actor, std::int64_t viewID) const {
    // For actor 2, id 2005 passes (2005 / 1000 = 2, remainder 5), while 2000 fails because a
    // block's first number is not used. Low ids follow the master, so they change hands when it
    // leaves.
    if (viewID > 0 && viewID < kViewsPerActor) return actor == room.master;
    return viewID / kViewsPerActor == actor && viewID % kViewsPerActor != 0;
}

void InProcessNetwork::receive(int id, const std::string& type, const NetValue& body) {
    Client* c = client(id);
    if (!c || !c->connected) return;
    auto it = rooms_.find(c->room);
    if (it == rooms_.end()) return malformed(*c, type, "not in a room");
    HubRoom& room = it->second;
    // The sender's number comes from the connection, not from the message, so the "sender" and
    // "owner" fields in forwarded messages cannot be made up by a client.
    const int self = c->actor;
    const double ts = time_;
    if (!body.isMap()) return malformed(*c, type, "the body is no table");

    if (type == "props") {
        const NetValue& target = body["actor"];
        if (!target.isNil() && !target.isInt()) return malformed(*c, type, "actor is no number");
        if (!body["props"].isMap()) return malformed(*c, type, "props is no table");
        if (!target.isNil() && target.asInt() != self)
            return refuse(*c, type, "a player sets only its own properties");
        // Changes are made on a copy and stored only after the checks pass, so a message with one
        // bad key alters nothing. A nil value deletes its key.
        NetProperties after = room.props[self];
        for (const auto& [k, v] : body["props"].asMap()) {
            if (k.size() > kMaxKeyLength) return malformed(*c, type, "a property key is too long");
            if (v.isNil())
                after.erase(k);
            else
                after[k] = v;
        }
        // Counted after deletions, so a player at 64 keys can swap one for another in a single
        // message.
        if (after.size() > kMaxProperties)
            return refuse(*c, type, "at most " + std::to_string(kMaxProperties) + " properties per player");
        room.props[self] = std::move(after);
        // Only the changes are forwarded, not the full set. With broadcastProps on, the sender
        // gets its own change back too; otherwise it is skipped.
        toRoom(room, "props", NetMap{{"actor", self}, {"props", body["props"]}}, room.broadcastProps ? 0 : self);
    } else if (type == "flags") {
        const NetValue& open = body["open"];
        const NetValue& visible = body["visible"];
        if ((!open.isNil() && !open.isBool()) || (!visible.isNil() && !visible.isBool()))
            return malformed(*c, type, "flags are truth values");
        if (self != room.master) return refuse(*c, type, "only the master client opens, closes or hides the room");
        // The current value serves as the fallback, so a flag left out of the message keeps its
        // state. The reply carries both flags and goes to the master as well.
        room.open = open.asBool(room.open);
        room.visible = visible.asBool(room.visible);
        toRoom(room, "flags", NetMap{{"open", room.open}, {"visible", room.visible}}, 0);
        lobbyUpdate(room, false);
    } else if (type == "rpc") {
        const NetValue& to = body["to"];
        if (!body["view"].isInt() || !body["method"].isString() || body["method"].asString().empty() ||
            (!body["args"].isNil() && !body["args"].isArray()) || (!to.isNil() && !to.isInt()))
            return malformed(*c, type, "needs view, method and args");
        NetMap out{{"sender", self}, {"view", body["view"]}, {"method", body["method"]}, {"args", body["args"]},
                   {"ts", ts}};
        // A call addressed to the master goes to that one member, and nothing is sent when the
        // sender is the master. Any other target reaches everybody but the sender.
        if (to.asInt() == static_cast<int>(ReceiverGroup::MasterClient)) {
            if (room.master != self) sendTo(room.members[room.master], "rpc", out);
        } else {
            toRoom(room, "rpc", out, self);
        }
    } else if (type == "ev") {
        const NetValue& code = body["code"];
        const NetValue& to = body["to"];
        if (!code.isInt() || code.asInt() < 0 || code.asInt() > 255 || (!to.isNil() && !to.isInt()))
            return malformed(*c, type, "event codes are one byte");
        NetMap out{{"sender", self}, {"code", code}, {"data", body["data"]}, {"ts", ts}};
        // Unlike "rpc", an event can come back to its sender: with All, or with MasterClient when
        // the sender is the master. Other values go to everyone else.
        switch (static_cast<ReceiverGroup>(to.asInt())) {
        case ReceiverGroup::All: toRoom(room, "ev", out, 0); break;
        case ReceiverGroup::MasterClient: sendTo(room.members[room.master], "ev", out); break;
        default: toRoom(room, "ev", out, self); break;
        }
    } else if (type == "scene") {
        if (!body["index"].isInt() || body["index"].asInt() < 0) return malformed(*c, type, "no scene index");
        if (self != room.master) return refuse(*c, type, "only the master client loads a scene for the room");
        // Kept in the room so that the snapshot can tell later arrivals which scene to load; -1
        // means none was set.
        room.scene = static_cast<int>(body["index"].asInt());
        // What was spawned in the old scene went with it.
        room.spawns.clear();
        toRoom(room, "scene", NetMap{{"index", room.scene}}, self);
    } else if (type == "spawn") {
        const NetValue& views = body["views"];
        if (!body["path"].isString() || body["path"].asString().empty() || !isNumberArray(body["pos"], 3) ||
            !isNumberArray(body["rot"], 4) || !views.isArray() || views.asArray().empty() ||
            (!body["data"].isNil() && !body["data"].isArray()))
            return malformed(*c, type, "needs path, pos, rot and views");
        for (const NetValue& v : views.asArray()) {
            // The lower bound shuts out ids 1 to 999 even for the master, whom ownsView would
            // accept, so spawned objects use the spawner's own block.
            if (!v.isInt() || v.asInt() < kViewsPerActor || !ownsView(room, self, v.asInt()))
                return refuse(*c, type, "view ids belong to the player who spawns");
            // Compares with every view of every stored spawn, so an id becomes free again only
            // when its spawn is destroyed, its owner leaves or the scene changes.
            for (const NetValue& s : room.spawns)
                for (const NetValue& used : s["views"].asArray())
                    if (used == v) return refuse(*c, type, "view id in use");
        }
        NetMap out{{"owner", self},          {"path", body["path"]}, {"pos", body["pos"]},
                   {"rot", body["rot"]},     {"views", views},       {"data", body["data"]},
                   {"group", body["group"]}, {"ts", ts}};
        // The stored copy is the very message sent to the others, original timestamp included, so
        // a latecomer's snapshot holds the same data.
        room.spawns.push_back(out);
        toRoom(room, "spawn", out, self);
    } else if (type == "destroy") {
        if (!body["views"].isArray()) return malformed(*c, type, "needs views");
        NetArray gone;
        for (const NetValue& v : body["views"].asArray()) {
            // A spawn is found by its first view id alone: one with views [2001, 2002] answers to
            // 2001, while 2002 matches nothing and is skipped.
            auto s = std::find_if(room.spawns.begin(), room.spawns.end(),
                                  [&](const NetValue& x) { return x["views"][std::size_t{0}] == v; });
            if (s == room.spawns.end()) continue;
            if ((*s)["owner"].asInt() != self) return refuse(*c, type, "only the owner destroys what it spawned");
            room.spawns.erase(s);
            gone.push_back(v);
        }
        // Lists only the ids that matched a spawn, and stays silent when none did.
        if (!gone.empty()) toRoom(room, "destroy", NetMap{{"views", gone}}, self);
    } else if (type == "s") {
        if (!body["views"].isArray()) return malformed(*c, type, "needs views");
        NetArray kept;
        for (const NetValue& e : body["views"].asArray()) {
            if (!e.isArray() || e.asArray().size() != 2 || !e[std::size_t{0}].isInt() || !e[1].isArray())
                return malformed(*c, type, "entries are [view, values]");
            // Entries for views the sender does not own are filtered out instead of refusing the
            // message, so the rest of the update still gets through.
            if (ownsView(room, self, e[std::size_t{0}].asInt())) kept.push_back(e);
        }
        // One log line covers the whole message, however many entries were dropped, and the sender
        // is not told.
        if (kept.size() != body["views"].asArray().size())
            log_.push_back("dropped state of views actor " + std::to_string(self) + " does not own");
        if (!kept.empty()) toRoom(room, "s", NetMap{{"sender", self}, {"ts", ts}, {"views", kept}}, self);
    } else {
        malformed(*c, type, "unknown message");
    }
}

} // namespace engine
