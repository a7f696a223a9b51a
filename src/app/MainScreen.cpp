/*
 * Runs the main menu: Awake turns the screen upright and shows the oath on a first start, Start
 * brings back the saved nickname, and the other methods answer buttons. Those methods are
 * registered by name in reflect, and they play an animator state, load a scene, or call the game
 * services or the browser. What must outlast a run, the first-start mark and the nickname, goes
 * through the settings store.
 */
#include "app/MainScreen.h"

#include "app/WebLinks.h"
#include "multiplayer/MasterManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/render/Animator.h"
#include "platform/services/BrowserLinks.h"
#include "platform/services/GameServices.h"
#include "platform/ui/InputField.h"

namespace avicle {

using namespace engine;

void MainScreen::reflect(Reflector& r) {
    r.ref("animator", animator);
    r.ref("learnFlight", learnFlight);
    r.ref("main", main);
    r.ref("logo", logo);
    r.ref("oath", oath);
    r.field("IsFirst", IsFirst);
    r.ref("freeFlight", freeFlight);
    r.ref("droneRace", droneRace);
    r.ref("droneMission", droneMission);
    r.ref("workShop", workShop);
    r.ref("raceScreen", raceScreen);
    r.ref("droneMissionScreen", droneMissionScreen);
    r.ref("nickNameText", nickNameText);
    r.method("LearnFlight", &MainScreen::LearnFlight);
    r.method("BackBtn", &MainScreen::BackBtn);
    r.method("FreeFlight", &MainScreen::FreeFlight);
    r.method("DroneRace", &MainScreen::DroneRace);
    r.method("WorkShopScene", &MainScreen::WorkShopScene);
    r.method("SceneOpen1", &MainScreen::SceneOpen1);
    r.method("ShowLeaderBoard", &MainScreen::ShowLeaderBoard);
    r.method("InitGameServices", &MainScreen::InitGameServices);
    r.method("OpenWebLink", &MainScreen::OpenWebLink);
    r.method("OpenPrivacyPolicyLink", &MainScreen::OpenPrivacyPolicyLink);
    r.method("ChangeNickNameLumo", &MainScreen::ChangeNickNameLumo);
}

void MainScreen::Awake() {
    Screen::setOrientation(ScreenOrientation::Portrait);
    // Nonzero means the menu has opened before, despite the name. The stored number replaces
    // whatever the field held, and on a first start the field stays 0 even after 1 is stored
    // below.
    IsFirst = Settings::getInt("IsFirst");
    if (IsFirst != 0) {
        Debug::log("welcome again!");
        return;
    }
    if (oath) oath->setActive(true);
    Settings::setInt("IsFirst", 1);
}

// The nickname field shows the name the player saved before, once there is one, so that coming
// back to the menu does not look as if it were lost; a name saved in an earlier start of the game
// comes back from the settings store.
void MainScreen::Start() {
    GameSettings* settings = MasterManager::GameSettings();
    if (!settings) return;
    // A freshly built GameSettings supplies the default name, which stands for "none chosen yet".
    const std::string unnamed = GameSettings{}._nickName;
    // The stored name is used only while the settings still hold the default, so a name already
    // set in this run is not overwritten.
    if (settings->_nickName == unnamed && Settings::hasKey(kNickNameKey))
        settings->NickName(Settings::getString(kNickNameKey));
    // The name is read again, after the restore above, and the default is left out of the field.
    if (nickNameText && settings->_nickName != unnamed) nickNameText->setTextWithoutNotify(settings->_nickName);
}

void MainScreen::LearnFlight() {
    if (animator) animator->play("FlightLearning");
}

// MenuAnimation moves the panels in its "Main" state but activates none, and its other slide ends
// by hiding home and logo; so the nodes are switched on here before the state is played.
void MainScreen::BackBtn() {
    if (learnFlight) learnFlight->setActive(false);
    if (logo) logo->setActive(true);
    if (main) main->setActive(true);
    if (animator) animator->play("Main");
}

void MainScreen::FreeFlight() {
    SceneManager::loadScene("ARScene");
}

void MainScreen::DroneRace() {
    SceneManager::loadScene("DroneRace3D");
}

void MainScreen::WorkShopScene() {
    SceneManager::loadScene("workshop");
}

void MainScreen::SceneOpen1(std::string Name) {
    SceneManager::loadScene(Name);
}

// Tests the sign-in for itself, whatever state the button is in, and does nothing without an
// authenticated user.
void MainScreen::ShowLeaderBoard() {
    if (Social::localUserAuthenticated()) GameServices::showLeaderboards();
}

// A press after the services are up gets a notice instead of a second initialize.
void MainScreen::InitGameServices() {
    if (GameServices::isInitialized()) {
        GameServices::showNativeAlert("Alert", "You are already Sign in ");
        return;
    }
    GameServices::initialize();
}

void MainScreen::OpenWebLink() {
    Browser::openURL(webSiteAddress());
}

void MainScreen::OpenPrivacyPolicyLink() {
    Browser::openURL(privacyPolicyAddress());
}

void MainScreen::ChangeNickNameLumo() {
    // Save on the empty field keeps the name there is: the lobby would offer a bare number.
    if (!nickNameText || nickNameText->text.empty()) return;
    // The settings object serves the current run and the store the next start, where Start reads
    // it back. The store is written even if there is no settings object.
    if (GameSettings* settings = MasterManager::GameSettings()) settings->NickName(nickNameText->text);
    Settings::setString(kNickNameKey, nickNameText->text);
}

} // namespace avicle
