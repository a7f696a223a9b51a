#pragma once

#include "multiplayer/SingletonScriptableObject.h"

#include <string>

namespace avicle {

// The game's network settings: the version sent when connecting and the player's name.
class GameSettings : public ScriptableObject {
public:
    static constexpr const char* kTypeName = "GameSettings";

    std::string _gameVersion = "0.0.0";
    std::string _nickName = "DroneAvicle";

    const std::string& GameVersion() const { return _gameVersion; }
    // The stored name with a number from 0 to 9998 after it, drawn anew on every read, so that
    // players who keep the default still tell each other apart.
    std::string NickName() const;
    void NickName(std::string name) { _nickName = std::move(name); }
};

} // namespace avicle
