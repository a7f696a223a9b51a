#pragma once

#include "platform/core/Scene.h"

#include <string_view>

namespace avicle {

// Every scene the menu opens that the game does not have yet becomes a placeholder: a screen
// that says the mode is coming, with a back button to the menu. Registered after all real
// scenes, and only for names no real scene has taken, so a real scene always wins.
void registerPlaceholderScenes(engine::SceneRegistry& registry = engine::SceneRegistry::global());

// The scene registered under this name is a placeholder.
bool isPlaceholderScene(std::string_view name,
                        const engine::SceneRegistry& registry = engine::SceneRegistry::global());

} // namespace avicle
