/*
 * Finds the networking service through the engine, ties a component's callback registration to its
 * enabled state, and names the connection enums. A subclass that overrides OnEnable without
 * calling this one is not registered; one that skips OnDisable stays registered while disabled.
 */
#include "platform/net/Network.h"

#include "platform/core/Engine.h"

namespace engine {

NetworkService& Network::service() {
    return Engine::current()->module<NetworkService>();
}

void NetworkBehaviour::OnEnable() {
    engine().module<NetworkService>().addCallbackTarget(this);
}

void NetworkBehaviour::OnDisable() {
    // With no service in the engine there is no list to leave, so nothing is done.
    if (auto* net = engine().findModule<NetworkService>()) net->removeCallbackTarget(this);
}

std::string_view toString(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
    case DisconnectCause::Exception: return "Exception";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
    case DisconnectCause::DisconnectByClientLogic: return "DisconnectByClientLogic";
    case DisconnectCause::DisconnectByServerLogic: return "DisconnectByServerLogic";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "None";
}

std::string_view toString(ClientState state) {
    switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Connecting: return "Connecting";
    case ClientState::ConnectedToMaster: return "ConnectedToMaster";
    case ClientState::JoinedLobby: return "JoinedLobby";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    }
    return "Disconnected";
}

} // namespace engine
