/*
 * Drives several players, each with its own engine, through the lobby screens against one shared
 * in-process backend. Members are added to a list that the world owns, and a member acts by
 * finding a widget in its own engine, then typing into it or tapping it. Room setup builds on
 * this: each player connects, the first creates the room and the rest join one after another.
 * Waiting is done by stepping every member's engine together until a condition holds or the frame
 * budget runs out.
 */
#include "LobbyWorld.h"

#include "multiplayer/PlayerListing.h"
#include "multiplayer/PlayerListingMenu.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Ui.h"

namespace avicle::testing {

using namespace engine;

Node* Member::at(const std::string& path) {
    engine().makeCurrent();
    Node* n = engine().findByPath(path);
    if (!n) n = engine().findByName(path, true);
    return n;
}

void Member::click(const std::string& path) {
    Node* n = at(path);
    ASSERT_NE(n, nullptr) << path;
    glm::vec2 centre;
    ASSERT_TRUE(screenCentreOf(*n, centre)) << path;
    // Press and release each get a frame of their own, so the UI sees the pointer down before it
    // sees it up. The other members do not advance during these two frames.
    harness->pointerDown(0, centre);
    harness->frame();
    harness->pointerUp(0, centre);
    harness->frame();
}

void Member::type(const std::string& path, const std::string& text) {
    Node* n = at(path);
    ASSERT_NE(n, nullptr) << path;
    std::string error;
    ASSERT_TRUE(typeIntoInputField(*n, text, error)) << error;
}

LobbyWorld::LobbyWorld() : hub_(InProcessNetwork::create()) {
    registerAll();
}

LobbyWorld::~LobbyWorld() {
    // Engines go in reverse order, each current while it is torn down.
    while (!players_.empty()) {
        players_.back()->engine().makeCurrent();
        players_.pop_back();
    }
}

Member& LobbyWorld::add(const std::string& scene) {
    auto p = std::make_unique<Member>();
    p->harness = std::make_unique<engine::testing::Harness>();
    // The backend is set before the scene loads, so whatever the scene does with the network on
    // loading already goes to the shared hub.
    p->net().useBackend(hub_->makeClient());
    EXPECT_TRUE(p->harness->loadScene(scene)) << scene;
    p->harness->frames(2);
    players_.push_back(std::move(p));
    // The list holds pointers, so this reference stays valid when later members make the list
    // grow.
    return *players_.back();
}

Member& LobbyWorld::connected(const std::string& name) {
    Member& p = add();
    p.type("Canvas/ConnectScreen/NameScreen/Box/NameInput", name);
    p.click("Canvas/ConnectScreen/NameScreen/Box/Connect");
    EXPECT_TRUE(until([&] { return p.net().inLobby(); })) << name << " did not reach the lobby";
    return p;
}

std::vector<Member*> LobbyWorld::room(const std::vector<std::string>& names, const std::string& room) {
    std::vector<Member*> out;
    for (const std::string& name : names) {
        Member& p = connected(name);
        if (out.empty()) {
            p.type(kCreate + "/RoomName", room);
            p.click(kCreate + "/Create");
        } else {
            // The row appears in this newcomer's list; a tap joins.
            EXPECT_TRUE(until([&] { return p.at(kRoomRows)->childCount() > 0; })) << name;
            // The first row is tapped without checking its name, so this counts on no other room
            // being listed on the hub.
            p.click(p.at(kRoomRows)->child(0)->path());
        }
        EXPECT_TRUE(until([&] { return p.net().inRoom() && p.active(kCurrentRoom); })) << name;
        // Everyone already in has the newcomer's row.
        EXPECT_TRUE(until([&] {
            // The newcomer is not in the list yet, so for the first player the loop has nothing to
            // check and passes at once.
            for (Member* o : out)
                if (!rowOf(*o, p.net().localPlayer()->nickName())) return false;
            return true;
        }));
        out.push_back(&p);
    }
    return out;
}

void LobbyWorld::step() {
    for (auto& p : players_)
        p->harness->frame();
}

void LobbyWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

bool LobbyWorld::until(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    // One last check after the final step: with maxFrames 2 the condition is tested up to three
    // times around two steps, and with 0 still once.
    return condition();
}

PlayerListing* rowOf(Member& viewer, const std::string& nick) {
    auto* menu = viewer.get<PlayerListingMenu>(kCurrentRoom);
    if (!menu) return nullptr;
    for (const Ref<PlayerListing>& row : menu->_listings)
        if (row && row->Player() && row->Player()->nickName() == nick) return row.get();
    return nullptr;
}

::testing::AssertionResult showsAsTyped(const Text* label, const std::string& name) {
    if (!label) return ::testing::AssertionFailure() << "no label for " << name;
    if (label->text.get() != name) return ::testing::AssertionFailure() << "shows " << label->text.get();
    if (label->parsesRichText()) return ::testing::AssertionFailure() << name << " is read as tags";
    const float typed = TextMetrics::width(name, label->fontSizeValue(), false);
    // Matching text can still be drawn differently, so the label's own width must equal that of
    // the plain name exactly, with no tolerance.
    if (label->preferredWidth() != typed)
        return ::testing::AssertionFailure() << name << " is " << label->preferredWidth() << " wide, typed " << typed;
    const float room = rectSize(label->node()).x;
    if (typed > room) return ::testing::AssertionFailure() << name << " is " << typed << " wide in a label of " << room;
    return ::testing::AssertionSuccess();
}

} // namespace avicle::testing
