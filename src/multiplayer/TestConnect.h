#pragma once

#include "platform/net/NetworkCallbacks.h"

namespace engine {
class InputField;
} // namespace engine

namespace avicle {

// The lobby's connect screen: the player's name, the connect button, the loading screen until
// the service answers, and the panel that tells of a device without network.
class TestConnect : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(TestConnect)
public:
    engine::Ref<engine::Node> loadingScreen;
    engine::Ref<engine::Node> NameScreen;
    engine::Ref<engine::Node> internetCheckPanel;
    engine::Ref<engine::Node> warningText;
    engine::Ref<engine::InputField> nameInputField;
    // Shown on the name screen when the service could not be reached or the connection went,
    // so that a player knows why the name screen is back.
    engine::Ref<engine::Node> connectFailedText;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    void CheckInternetConnect();
    void ConnectToServer();

    void OnConnectedToMaster() override;
    void OnDisconnected(engine::DisconnectCause cause) override;
};

} // namespace avicle
