#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folders of one installation: the user folder holds the settings file and the game's data
// folder and persistent data folder.
struct Paths {
    std::filesystem::path userDir;
    std::filesystem::path dataPath() const { return userDir / "data"; }
    std::filesystem::path persistentDataPath() const { return userDir / "persistent"; }
    std::filesystem::path settingsFile() const { return userDir / "settings.sqlite"; }

    // AVICLE_DATA_DIR, else $XDG_DATA_HOME/avicle, else ~/.local/share/avicle.
    static Paths fromEnvironment();
};

// The game's view of the current engine's folders.
class Application {
public:
    static std::string dataPath();
    static std::string persistentDataPath();
};

} // namespace engine
