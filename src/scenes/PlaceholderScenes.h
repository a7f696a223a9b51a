#pragma once

#include <string_view>

namespace avicle {

// Every scene the menu opens that the game does not have yet becomes a placeholder: a screen
// that says the mode is coming, with a back button to the menu. Registered after all real
// scenes, and only for names no real scene has taken, so a real scene always wins.
void registerPlaceholderScenes();

// The scene registered under this name is a placeholder.
bool isPlaceholderScene(std::string_view name);

} // namespace avicle
