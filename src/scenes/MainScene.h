#pragma once

namespace avicle {

// "Main": the portrait menu.
void registerMainScene();

} // namespace avicle
