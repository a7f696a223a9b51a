#pragma once

#include "platform/core/Engine.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "platform/testing/Harness.h"
#include "scenes/Scenes.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace avicle {
class PlayerListing;
}
namespace engine {
class Text;
}

namespace avicle::testing {

inline const std::string kRooms = "Canvas/RoomCanvaces";
inline const std::string kCreate = kRooms + "/CreateOrJoinRoomCanvas/CreateRoom";
inline const std::string kRoomRows = kRooms + "/CreateOrJoinRoomCanvas/RoomList/Content";
inline const std::string kCurrentRoom = kRooms + "/CurrentRoomCanvas";
inline const std::string kNameScreen = "Canvas/ConnectScreen/NameScreen";

// One player of an online test: an engine of its own running the real scenes.
struct Member {
    std::unique_ptr<engine::testing::Harness> harness;
    engine::Engine& engine() { return harness->engine(); }
    engine::NetworkService& net() { return engine().module<engine::NetworkService>(); }
    // Makes this player's engine current and returns the node at `path` (a path or a name).
    engine::Node* at(const std::string& path);
    template <class T> T* get(const std::string& path) {
        engine::Node* n = at(path);
        return n ? n->getComponent<T>() : nullptr;
    }
    bool active(const std::string& path) {
        engine::Node* n = at(path);
        return n && n->activeInHierarchy();
    }
    // Presses and releases the pointer over the widget, stepping only this player.
    void click(const std::string& path);
    void type(const std::string& path, const std::string& text);
};

// Several players meeting on one in-process backend, every one in the real "Lobby" scene. Frames
// are stepped for all of them together; `until` is bounded by a number of frames.
class LobbyWorld {
public:
    LobbyWorld();
    ~LobbyWorld();

    Member& add(const std::string& scene = "Lobby");
    // Added, named and connected through the connect screen, and in the lobby.
    Member& connected(const std::string& name);
    // The first player creates the room `room` through the create button, the others join it by
    // tapping its row in their room list.
    std::vector<Member*> room(const std::vector<std::string>& names, const std::string& room = "Sky");

    void step();
    void frames(int n);
    bool until(const std::function<bool()>& condition, int maxFrames = 900);
    std::shared_ptr<engine::InProcessNetwork> hub() const { return hub_; }
    std::vector<std::unique_ptr<Member>>& players() { return players_; }

private:
    std::shared_ptr<engine::InProcessNetwork> hub_;
    std::vector<std::unique_ptr<Member>> players_;
};

// The row of the player named `nick` on this player's current-room screen, or null.
avicle::PlayerListing* rowOf(Member& viewer, const std::string& nick);

// Whether `label` draws `name` character for character and on one line inside its rectangle: a
// name such as "<Ann>" or "<b>Bob" is text its player typed, not a tag to hide or a style to
// apply, and a long one must not spill over the rows beside it.
::testing::AssertionResult showsAsTyped(const engine::Text* label, const std::string& name);

} // namespace avicle::testing
