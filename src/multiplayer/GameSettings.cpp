/*
 * Appends the drawn number without padding, so the default name may read "DroneAvicle42".
 */
#include "multiplayer/GameSettings.h"

#include "platform/core/Random.h"

namespace avicle {

std::string GameSettings::NickName() const {
    return _nickName + std::to_string(engine::Random::range(0, 9999));
}

} // namespace avicle
