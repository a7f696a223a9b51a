/*
 * Runs several engine instances in one process as clients of one network backend, so a test can
 * act on one and watch the rest. World gives each client the same scenes and a Recorder that turns
 * service callbacks into text lines. Tests wait through until, which checks a condition and steps
 * a frame on every client in turn, so all clients advance together. In-process worlds each have
 * their own hub, while RoomServer worlds share one server process unless given an address.
 */
#include "NetTestWorld.h"

#include "ServerProcess.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/net/NetworkSettings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

namespace nettest {

bool Recorder::has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Recorder::count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool Recorder::hasPrefix(const std::string& prefix) const {
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test that doesn't scan the whole line.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Walks from the newest entry back, because a room appears again each time its listing changes.
// The pointer goes into roomUpdates, so look it up again after stepping: a new update may move the
// storage.
const RoomInfo* Recorder::lastListing(const std::string& name) const {
    for (auto it = roomUpdates.rbegin(); it != roomUpdates.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void Recorder::OnDisconnected(DisconnectCause c) {
    lastCause = c;
    lines.push_back("disconnected " + std::string(toString(c)));
}

void Recorder::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    // Written even when `rooms` is empty, so a test can tell that a listing arrived with nothing
    // in it.
    lines.push_back("roomList");
    roomUpdates.insert(roomUpdates.end(), rooms.begin(), rooms.end());
}

void Recorder::OnCreateRoomFailed(int code, const std::string&) {
    lines.push_back("createFailed " + std::to_string(code));
}

void Recorder::OnJoinRoomFailed(int code, const std::string&) {
    lines.push_back("joinFailed " + std::to_string(code));
}

void Recorder::OnPlayerEnteredRoom(const PlayerRef& p) {
    lines.push_back("entered " + std::to_string(p->actorNumber()) + " " + p->nickName());
}

void Recorder::OnPlayerLeftRoom(const PlayerRef& p) {
    lines.push_back("left " + std::to_string(p->actorNumber()));
}

void Recorder::OnMasterClientSwitched(const PlayerRef& p) {
    lines.push_back("master " + std::to_string(p ? p->actorNumber() : 0));
}

void Recorder::OnPlayerPropertiesUpdate(const PlayerRef& p, const NetProperties& changed) {
    // One line per changed key: actor 2 setting marker to 1 gives "props 2 marker=1".
    for (const auto& [k, v] : changed)
        lines.push_back("props " + std::to_string(p->actorNumber()) + " " + k + "=" + v.toText());
}

void Recorder::OnRoomFlagsUpdate(bool open, bool visible) {
    lines.push_back(std::string("flags open=") + (open ? "1" : "0") + " visible=" + (visible ? "1" : "0"));
}

void Recorder::OnEvent(const EventData& e) {
    events.push_back(e);
    lines.push_back("event " + std::to_string(e.code) + " from " + std::to_string(e.sender));
}

void Recorder::OnOperationRefused(const std::string& op, const std::string&) {
    lines.push_back("refused " + op);
}

void TestMover::Awake() {
    // The view is read once, here, so the tests can tell whether ownership was already set when
    // Awake ran. Without a view the defaults false and -1 stay.
    if (auto* view = node().getComponent<NetworkView>()) {
        mineAtAwake = view->isMine();
        ownerAtAwake = view->ownerActorNr;
    }
}

void TestMover::OnSerializeView(NetworkStream& stream, const NetMessageInfo&) {
    if (stream.isWriting()) {
        stream.sendNext(node().position());
    } else {
        node().setPosition(stream.receiveVector3());
        ++reads;
    }
}

void RpcProbe::Awake() {
    // The handler keeps a raw pointer to this probe, so the probe must live as long as the view
    // can call it. A call with no sender is recorded as 0.
    if (auto* view = node().getComponent<NetworkView>())
        view->registerRpc("RPC_ChangeReadyState", [this](const NetArray& args, const NetMessageInfo& info) {
            calls.push_back({args, info.sender ? info.sender->actorNumber() : 0});
        });
}

std::string backendName(Backend b) {
    return b == Backend::InProcess ? "InProcess" : "RoomServer";
}

SceneRegistry& testScenes() {
    // The first call does all the registration, and later ones reuse the result. Being static, the
    // registry outlives every harness that holds its address.
    static SceneRegistry registry = [] {
        registerNetComponents();
        ComponentRegistry::global().add<TestMover>();
        ComponentRegistry::global().add<RpcProbe>();
        SceneRegistry r;
        r.add(
            "Menu",
            [](Scene& s) {
                Node& list = s.createNode("PlayerList");
                list.addComponent<NetworkView>()->viewID = 1;
                list.addComponent<RpcProbe>();
            },
            0);
        r.add(
            "Race",
            [](Scene& s) {
                Node& track = s.createNode("Track");
                track.addComponent<NetworkView>()->viewID = 7;
                track.addComponent<RpcProbe>();
            },
            1);
        ResourceRegistry::global().addTemplate(kDrone, [](Node& root) {
            root.addComponent<NetworkView>();
            root.addComponent<TestMover>();
            root.addChild("Body");
        });
        return r;
    }();
    return registry;
}

World::World(Backend backend) : backend_(backend) {
    if (backend_ == Backend::InProcess)
        hub_ = InProcessNetwork::create();
    else
        address_ = roomServerAddress();
}

// Leaves hub_ null, so it is for Backend::RoomServer only: add calls through the hub on the other
// backend.
World::World(Backend backend, std::string address) : backend_(backend), address_(std::move(address)) {}

World::~World() {
    // Engines go in reverse order, each current while it is torn down.
    while (!clients_.empty()) {
        clients_.back()->engine().makeCurrent();
        clients_.pop_back();
    }
}

// Sets a client up without connecting it. The recorder is attached before any connection so that
// it misses no callback. The returned reference survives later additions, as the vector holds
// pointers to the clients.
Client& World::add(const std::string& nick, const std::string& address) {
    auto c = std::make_unique<Client>();
    c->harness = std::make_unique<engine::testing::Harness>(engine::testing::HarnessOptions{.scenes = &testScenes()});
    c->harness->loadScene("Menu");
    c->rec = std::make_unique<Recorder>();
    NetworkService& net = c->net();
    if (backend_ == Backend::InProcess)
        net.useBackend(hub_->makeClient());
    else
        c->engine().settings().setString(kServerAddressKey, address.empty() ? address_ : address);
    net.nickName = nick;
    net.gameVersion = "1.0";
    net.automaticallySyncScene = true;
    net.addCallbackTarget(c->rec.get());
    clients_.push_back(std::move(c));
    return *clients_.back();
}

Client& World::connected(const std::string& nick, const std::string& address) {
    Client& c = add(nick, address);
    c.engine().makeCurrent();
    c.net().connectUsingSettings();
    until([&] { return c.rec->has("connected"); });
    return c;
}

std::vector<Client*> World::room(int n, const std::string& name, const RoomOptions& options) {
    static const char* nicks[] = {"Ace", "Bee", "Cat", "Dot", "Eve", "Fox"};
    std::vector<Client*> out;
    for (int i = 0; i < n; ++i) {
        Client& c = connected(nicks[i % 6]);
        if (i == 0)
            c.net().createRoom(name, options);
        else
            c.net().joinRoom(name);
        // A refused join ends the wait too, instead of using up the whole limit.
        until([&] { return c.net().inRoom() || c.rec->count("joinFailed") > 0; });
        // Everyone already in the room has seen the newcomer.
        until([&] {
            // `out` doesn't hold the newcomer yet: when the third client joins, its size is 2 and
            // both members must list 3 players. For the first client it is empty and the wait ends
            // at once.
            return std::all_of(out.begin(), out.end(),
                               [&](Client* o) { return o->net().playerList().size() == out.size() + 1; });
        });
        out.push_back(&c);
    }
    return out;
}

void World::step() {
    for (auto& c : clients_)
        c->harness->frame();
}

void World::frames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

// The condition runs many times, and once more after the last step, so it should only look and not
// change anything.
bool World::until(const std::function<bool()>& condition) {
    if (backend_ == Backend::InProcess) {
        for (int i = 0; i < 600; ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }
    // The real server answers in milliseconds; the limit only ends a wait that cannot succeed,
    // and stays far above what a busy machine takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        step();
        std::this_thread::yield();
    }
    return condition();
}

ServerProcess& sharedRoomServer() {
    static std::unique_ptr<ServerProcess> server = startRoomServer();
    return *server;
}

std::string roomServerAddress() {
    ServerProcess& server = sharedRoomServer();
    if (!server.ready()) {
        // This marks the test as failed but doesn't stop it, so a well-formed address still has to
        // be returned.
        ADD_FAILURE() << "the room server did not start:\n" << server.output();
        return "ws://127.0.0.1:1";
    }
    return "ws://127.0.0.1:" + std::to_string(server.port());
}

} // namespace nettest
