#pragma once

#include "platform/core/Ref.h"
#include "platform/services/GameServices.h"

#include <deque>

namespace engine {

class Node;

// What the game services show on screen: native alerts as a modal panel (one at a time, the
// next after OK) and the leaderboard screen listing the best local entries. It lives on its own
// overlay canvas above everything, kept across scene loads, built on first use.
class ServicesOverlay {
public:
    explicit ServicesOverlay(Engine& engine) : engine_(engine) {}

    void showAlert(const NativeAlert& alert);
    void showLeaderboards(const LeaderboardInfo* board);
    void closeAlert();
    void closeLeaderboards();

    // The overlay's nodes, null until first shown.
    Node* root() const { return root_.get(); }
    Node* alertPanel() const;
    Node* leaderboardPanel() const;

private:
    Node& build();
    void present(const NativeAlert& alert);

    Engine& engine_;
    Ref<Node> root_;
    std::deque<NativeAlert> waiting_;
};

} // namespace engine
