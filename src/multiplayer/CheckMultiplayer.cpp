#include "multiplayer/CheckMultiplayer.h"

#include "platform/core/Reflection.h"

namespace avicle {

void CheckMultiplayer::reflect(engine::Reflector& r) {
    r.field("viewIsMine", viewIsMine);
}

} // namespace avicle
