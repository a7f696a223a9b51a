/*
 * Keeps the nickname in a module of the current engine; with no current engine, set drops the name
 * and get returns an empty string.
 */
#include "app/NetworkNickName.h"

#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

void NetworkNickName::set(std::string name) {
    if (Engine* e = Engine::current()) e->module<NetworkNickName>().nickName = std::move(name);
}

std::string NetworkNickName::get() {
    Engine* e = Engine::current();
    return e ? e->module<NetworkNickName>().nickName : std::string();
}

} // namespace avicle
