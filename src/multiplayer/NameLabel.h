#pragma once

#include <string>

namespace engine {
class Text;
}

namespace avicle {

// Shows a name a player typed (a nickname, a room's name) on one line of `label`: a name too wide
// for it at `largest` points shrinks until it fits, down to a size still easy to read, so a long
// name stays in its row instead of wrapping over the rows beside it.
void showName(engine::Text& label, const std::string& name, int largest);

} // namespace avicle
