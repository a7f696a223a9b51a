#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace avicle {

// Score reports by leaderboard identifier through the platform's social interface, and the
// screen of all leaderboards.
class PlayGameServices : public engine::Component {
    ENGINE_COMPONENT(PlayGameServices)
public:
    void reflect(engine::Reflector& r) override;

    void AddMoonScore(std::int64_t score);
    void AddCityScore(std::int64_t score);
    void AddindoorScore(std::int64_t score);
    void AddDeliverScore(std::int64_t score);
    // Not signed in yet: signs in instead (no screen then).
    void ShowLeaderBoard();
};

} // namespace avicle
