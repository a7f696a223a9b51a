/*
 * Picks one user folder from the environment, and answers the game's folder queries from the
 * current engine's Paths as strings.
 */
#include "platform/core/Paths.h"

#include "platform/core/Engine.h"

#include <cstdlib>

namespace engine {

Paths Paths::fromEnvironment() {
    Paths p;
    // The `*dir` test makes a variable that is set but blank count as unset, so the next choice is
    // tried.
    if (const char* dir = std::getenv("AVICLE_DATA_DIR"); dir && *dir) {
        p.userDir = dir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        p.userDir = std::filesystem::path(xdg) / "avicle";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        p.userDir = std::filesystem::path(home) / ".local" / "share" / "avicle";
    } else {
        p.userDir = std::filesystem::temp_directory_path() / "avicle";
    }
    return p;
}

std::string Application::dataPath() {
    return Engine::current()->paths().dataPath().string();
}
std::string Application::persistentDataPath() {
    return Engine::current()->paths().persistentDataPath().string();
}

} // namespace engine
