#include "multiplayer/TestConnect.h"

#include "multiplayer/MasterManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/net/Network.h"
#include "platform/ui/InputField.h"

namespace avicle {

using namespace engine;

void TestConnect::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("loadingScreen", loadingScreen);
    r.ref("NameScreen", NameScreen);
    r.ref("internetCheckPanel", internetCheckPanel);
    r.ref("warningText", warningText);
    r.ref("nameInputField", nameInputField);
    r.ref("connectFailedText", connectFailedText);
    r.method("CheckInternetConnect", &TestConnect::CheckInternetConnect);
    r.method("ConnectToServer", &TestConnect::ConnectToServer);
}

void TestConnect::Awake() {
    // The lobby's screens stand upright, like the menu's.
    Screen::setOrientation(ScreenOrientation::Portrait);
}

void TestConnect::Start() {
    CheckInternetConnect();
    // Back from a race the connection is still there (perhaps still leaving the race's room):
    // the rooms come straight on, and the lobby is joined once the service is back on its
    // master server.
    if (Network::isConnected()) {
        if (NameScreen) NameScreen->setActive(false);
        if (loadingScreen) loadingScreen->setActive(false);
        if (Network::service().state() == ClientState::ConnectedToMaster) Network::joinLobby();
        return;
    }
    // The name the menu saved (or the default) is offered, numbered so that names differ.
    if (nameInputField && nameInputField->text.empty())
        if (GameSettings* settings = MasterManager::GameSettings()) nameInputField->setText(settings->NickName());
}

void TestConnect::CheckInternetConnect() {
    if (internetCheckPanel)
        internetCheckPanel->setActive(Network::internetReachability() == NetworkReachability::NotReachable);
}

void TestConnect::ConnectToServer() {
    if (!nameInputField) return;
    if (connectFailedText) connectFailedText->setActive(false);
    if (nameInputField->text.empty()) {
        nameInputField->selectionColor = {1.0f, 0.0f, 0.0f, 1.0f};
        if (warningText) warningText->setActive(true);
        return;
    }
    Debug::log("Connecting to Lumo");
    NetworkService& net = Network::service();
    net.sendRate = 20;
    net.serializationRate = 10;
    net.automaticallySyncScene = true;
    net.nickName = nameInputField->text;
    if (GameSettings* settings = MasterManager::GameSettings()) net.gameVersion = settings->GameVersion();
    Network::connectUsingSettings();
    if (NameScreen) NameScreen->setActive(false);
    if (loadingScreen) loadingScreen->setActive(true);
}

void TestConnect::OnConnectedToMaster() {
    Debug::log("Connected to Lumo");
    Debug::log("My NickName is " + (Network::localPlayer() ? Network::localPlayer()->nickName() : std::string()));
    if (!Network::inLobby()) Network::joinLobby();
    if (loadingScreen) loadingScreen->setActive(false);
}

void TestConnect::OnDisconnected(DisconnectCause cause) {
    Debug::log("Discoented from Seerver for Reason " + std::string(toString(cause)));
    // Without a connection the loading screen would wait for ever: the name screen comes back,
    // so that the player can try again.
    if (loadingScreen) loadingScreen->setActive(false);
    if (NameScreen) NameScreen->setActive(true);
    if (warningText) warningText->setActive(false);
    if (connectFailedText) connectFailedText->setActive(true);
}

} // namespace avicle
