#pragma once

#include "platform/core/EngineModule.h"

#include <string>

namespace avicle {

// The nickname the player gives in the menu, kept for the game's network settings: the online
// lobby connects with it. Until the player sets one, it is empty.
class NetworkNickName : public engine::EngineModule {
public:
    explicit NetworkNickName(engine::Engine& engine) : EngineModule(engine) {}

    std::string nickName;

    static void set(std::string name);
    static std::string get();
};

} // namespace avicle
