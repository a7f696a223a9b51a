#include "scenes/Scenes.h"

namespace avicle {

void registerAll() {}

} // namespace avicle
