/*
 * Drives the main menu the way a player does, clicking buttons by node path, and then checks what
 * came of it: the scene now open, the stored settings, the sound volumes, the sign-in state and
 * the places of things on screen. The fixture opens the menu in its first-start state, so a test
 * that clicks what the oath covers has to accept the oath first. State that must outlive a scene
 * is checked by opening the menu again, or by starting a second engine on the same settings file.
 */
#include "SceneFixture.h"
#include "app/ChosenLayout.h"
#include "app/MainScreen.h"
#include "scenes/AppWidgets.h"
#include "app/Messenger.h"
#include "multiplayer/MasterManager.h"
#include "app/UISoundAnim.h"
#include "app/VolumeControl.h"
#include "app/WebLinks.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/services/BrowserLinks.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Slider.h"

#include <vector>

using namespace engine;
using namespace avicle;
using avicle::testing::SceneFixture;

namespace {

// Each test starts in a freshly opened menu that still shows the oath. Tests that call component
// methods directly can leave the oath standing; tests that click the menu call promise() first,
// because a covered button takes no click.
class MainMenu : public SceneFixture {
protected:
    // The base set-up has to run first, since open() works on the harness that the fixture
    // provides.
    void SetUp() override {
        SceneFixture::SetUp();
        open("Main");
    }
    MainScreen& menu() { return get<MainScreen>("Canvas"); }
    // The oath covers the menu on the first start.
    void promise() {
        // The oath is gone from the second opening on, so tests that reopen the menu in a loop can
        // call this each round and it does nothing after the first.
        if (at("Canvas/Oath").activeSelf()) click("Canvas/Oath/Box/Promise");
    }
};

} // namespace

TEST_F(MainMenu, FirstStartShowsTheOathOnceAndTheNextStartWelcomesThePlayer) {
    EXPECT_TRUE(at("Canvas/Oath").activeSelf());
    // Covered by the oath, the menu's buttons take no click.
    click("Canvas/Main/FreeFlight");
    // Two frames give a scene change time to happen, so a click that got through the oath would
    // show up here as another scene.
    h.frames(2);
    EXPECT_EQ(scene(), "Main");
    // The member keeps what was read when the menu started (0), while the stored key is already 1.
    // The key is written before the promise is clicked, so merely having opened the menu counts as
    // the first start.
    EXPECT_EQ(menu().IsFirst, 0);
    EXPECT_EQ(Settings::getInt("IsFirst"), 1);
    EXPECT_FALSE(h.logged("welcome again!"));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    click("Canvas/Oath/Box/Promise");
    EXPECT_FALSE(at("Canvas/Oath").activeSelf());

    open("Main");
    EXPECT_FALSE(at("Canvas/Oath").activeSelf());
    // The new menu reads the 1 stored by the first opening, and this is what keeps the oath hidden
    // and logs the welcome.
    EXPECT_EQ(menu().IsFirst, 1);
    EXPECT_TRUE(h.logged("welcome again!"));
}

TEST_F(MainMenu, LessonChooserSlidesInAndTheBackButtonBringsTheHomePanelBack) {
    promise();
    click("Canvas/Main/LearnFlight");
    EXPECT_EQ(get<Animator>("Canvas").currentState(), "FlightLearning");
    // The state changes with the click, but the panels are looked at after a second, when the
    // slide has had time to play. The way back below gets no such wait: its panels must be right
    // straight after the click.
    h.seconds(1);
    EXPECT_TRUE(at("Canvas/LearnFlight").activeInHierarchy());
    EXPECT_FALSE(at("Canvas/Main").activeSelf());
    EXPECT_FALSE(at("Canvas/Logo").activeSelf());
    click("Canvas/LearnFlight/Back");
    EXPECT_EQ(get<Animator>("Canvas").currentState(), "Main");
    EXPECT_FALSE(at("Canvas/LearnFlight").activeSelf());
    EXPECT_TRUE(at("Canvas/Main").activeSelf());
    EXPECT_TRUE(at("Canvas/Logo").activeSelf());
}

// Each case is a path of clicks from the menu and the scene it must end in. Race and mission
// scenes take two clicks: the first opens a chooser panel and the second picks from it.
TEST_F(MainMenu, EveryButtonOpensItsSceneByName) {
    struct Case {
        std::vector<std::string> clicks;
        const char* scene;
    } cases[] = {
        {{"Canvas/Main/FreeFlight"}, "ARScene"},
        {{"Canvas/Main/DroneRace", "Canvas/RaceScreen/Box/Indoor"}, "DroneRace3D"},
        {{"Canvas/Main/DroneRace", "Canvas/RaceScreen/Box/Moon"}, "moonScene"},
        {{"Canvas/Main/DroneRace", "Canvas/RaceScreen/Box/City"}, "Scene day"},
        {{"Canvas/Main/DroneMission", "Canvas/MissionScreen/Box/Delivery"}, "Residential"},
        {{"Canvas/Main/DroneMission", "Canvas/MissionScreen/Box/FireBrigade"}, "CityScene"},
        {{"Canvas/Main/DroneMission", "Canvas/MissionScreen/Box/Invasion"}, "ARScene 1"},
        {{"Canvas/Main/WorkShop"}, "workshop"},
        {{"Canvas/Main/Programming"}, "Programming"},
        {{"Canvas/Main/Multiplayer"}, "Lobby"},
        {{"Canvas/Main/LearnFlight", "Canvas/LearnFlight/Lesson2Card/Lesson2"}, "ARScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The round before ended in another scene, so the menu is opened anew before the next path
        // is clicked.
        open("Main");
        promise();
        for (const std::string& path : c.clicks) {
            click(path);
            // Half a second after each click lets a chooser panel open before its button is looked
            // up, and lets the last click's scene load before its name is read.
            h.seconds(0.5);
        }
        EXPECT_EQ(scene(), c.scene);
    }
    // Checked once after the loop, so an error logged on the way into one of these scenes fails
    // the test even if the right scene opened.
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(MainMenu, AClosedChooserPanelOpensNothing) {
    promise();
    click("Canvas/Main/DroneRace");
    EXPECT_TRUE(at("Canvas/RaceScreen").activeSelf());
    click("Canvas/RaceScreen/Box/Close");
    EXPECT_FALSE(at("Canvas/RaceScreen").activeSelf());
    EXPECT_EQ(scene(), "Main");
}

// Follows one lesson choice there and back: the button sets a flag on the Messenger, the Messenger
// is carried into ARScene, and the back button must leave no flag set.
TEST_F(MainMenu, EachLessonButtonCarriesItsFlagIntoTheARScene) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        open("Main");
        promise();
        const std::string name = "Lesson" + std::to_string(n);
        click("Canvas/Main/LearnFlight");
        h.seconds(1);
        click("Canvas/LearnFlight/" + name + "Card/" + name);
        h.frames(2);
        ASSERT_EQ(scene(), "ARScene");
        const std::vector<Messenger*> messengers = h.engine().findObjectsOfType<Messenger>(true);
        // Stops the test before messengers[0] is read from an empty list, and shows that no second
        // Messenger came along.
        ASSERT_EQ(messengers.size(), 1u);
        const bool flags[] = {messengers[0]->lesson1, messengers[0]->lesson2, messengers[0]->lesson3,
                              messengers[0]->lesson4};
        // Index i stands for lesson i + 1, so for n = 3 the flags must read false, false, true,
        // false: the right one set and no other.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(flags[i], i + 1 == n) << "lesson" << i + 1;
        // Leaving by the back button forgets the lesson.
        click("Canvas/Back");
        h.frames(2);
        ASSERT_EQ(scene(), "Main");
        for (Messenger* m : h.engine().findObjectsOfType<Messenger>(true))
            EXPECT_FALSE(m->lesson1 || m->lesson2 || m->lesson3 || m->lesson4);
    }
}

// The Messenger outlives a scene change, so coming back to the menu brings the carried one
// together with the one in the menu scene. One must remain, and the lesson button must set its
// flag on that one; a flag set on a dropped Messenger would not reach ARScene.
TEST_F(MainMenu, AMessengerThatCameBackFromAnotherModeGivesWayToTheMenusOwn) {
    promise();
    click("Canvas/Main/WorkShop");
    h.frames(2);
    ASSERT_EQ(scene(), "workshop");
    ASSERT_EQ(h.engine().findObjectsOfType<Messenger>(true).size(), 1u);
    open("Main");
    EXPECT_EQ(h.engine().findObjectsOfType<Messenger>(true).size(), 1u);
    click("Canvas/Main/LearnFlight");
    h.seconds(1);
    click("Canvas/LearnFlight/Lesson3Card/Lesson3");
    h.frames(2);
    ASSERT_EQ(h.engine().findObjectsOfType<Messenger>(true).size(), 1u);
    EXPECT_TRUE(h.engine().findObjectOfType<Messenger>(true)->lesson3);
}

// Calls the menu's methods directly, so the oath need not be accepted. The first ShowLeaderBoard
// comes before the sign-in and must open nothing; the same call after it opens one screen.
TEST_F(MainMenu, SignInTwiceShowsTheAlertAndScoresOpenOnlyWhenSignedIn) {
    menu().ShowLeaderBoard();
    EXPECT_TRUE(GameServices::system().leaderboardScreens.empty());
    menu().InitGameServices();
    EXPECT_TRUE(GameServices::isInitialized());
    EXPECT_TRUE(GameServices::alerts().empty());
    menu().InitGameServices();
    ASSERT_EQ(GameServices::alerts().size(), 1u);
    EXPECT_EQ(GameServices::alerts()[0].title, "Alert");
    // The text is compared exactly, including the space at its end.
    EXPECT_EQ(GameServices::alerts()[0].message, "You are already Sign in ");
    menu().ShowLeaderBoard();
    EXPECT_EQ(GameServices::system().leaderboardScreens.size(), 1u);
}

// The buttons a player presses show where they stand: "Sign in" and greyed-out scores until the
// sign-in succeeds, then "Signed in" and scores that open; a refused sign-in changes nothing.
TEST_F(MainMenu, TheSignInButtonSaysWhenSignedInAndScoresWaitForIt) {
    // The refused round goes first, so the second round also shows that a refusal left nothing
    // behind: it starts again from "Sign in" and greyed-out scores.
    struct Case {
        int allowed;
        bool signedIn;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed);
        h.engine().settings().setInt("GameServices.SignIn", c.allowed);
        open("Main");
        promise();
        // These references belong to the menu just opened, so they are taken again in each round,
        // after open().
        const Text& caption = get<Text>("Canvas/Main/Bar/SignIn/Text");
        Button& scores = get<Button>("Canvas/Main/Bar/Leaderboard");
        // The scores button's picture is greyed out while it cannot be pressed.
        const Image& picture = get<Image>("Canvas/Main/Bar/Leaderboard");
        EXPECT_EQ(caption.text.get(), "Sign in");
        EXPECT_FALSE(scores.isInteractable());
        EXPECT_EQ(picture.tint, scores.disabledColor);
        click("Canvas/Main/Bar/SignIn");
        h.frames(2);
        EXPECT_EQ(GameServices::isInitialized(), c.signedIn);
        EXPECT_EQ(caption.text.get(), c.signedIn ? "Signed in" : "Sign in");
        EXPECT_EQ(scores.isInteractable(), c.signedIn);
        EXPECT_EQ(picture.tint, c.signedIn ? scores.normalColor : scores.disabledColor);
        // The button is clicked in both rounds. While it is not interactable the click must open
        // no leaderboard; after the sign-in it opens one.
        click("Canvas/Main/Bar/Leaderboard");
        EXPECT_EQ(GameServices::system().leaderboardScreens.size(), c.signedIn ? 1u : 0u);
    }
}

TEST_F(MainMenu, WebLinksOpenTheConfiguredAddresses) {
    std::vector<std::string> opened;
    // Takes the place of the real opener, so addresses are recorded instead of being sent to a
    // browser; returning true reports the link as opened.
    h.engine().module<BrowserLinks>().setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    promise();
    click("Canvas/Links/WebSite");
    click("Canvas/Links/PrivacyPolicy");
    // Stored while the menu is already open, so the address has to be read when the link is used,
    // not when the menu starts. The first two clicks had nothing stored and gave the defaults.
    Settings::setString(kWebSiteKey, "https://example.org/");
    menu().OpenWebLink();
    EXPECT_EQ(opened, (std::vector<std::string>{kDefaultWebSite, kDefaultPrivacyPolicy, "https://example.org/"}));
}

TEST_F(MainMenu, TheNicknameButtonPassesTheTypedNameOnAndTheFieldKeepsIt) {
    promise();
    std::string error;
    ASSERT_TRUE(typeIntoInputField(at("Canvas/Main/NickName/NickNameField"), "SkyKid", error)) << error;
    ASSERT_NE(MasterManager::GameSettings(), nullptr);
    // Typing alone changes nothing: the default name stays until the button is pressed.
    EXPECT_EQ(MasterManager::GameSettings()->_nickName, "DroneAvicle");
    click("Canvas/Main/NickName/SetNickName");
    EXPECT_EQ(MasterManager::GameSettings()->_nickName, "SkyKid");
    // What the lobby offers: the saved name with a number after it.
    EXPECT_EQ(MasterManager::GameSettings()->NickName().rfind("SkyKid", 0), 0u);

    // Back in the menu from another mode, the field shows the saved name; Save on an emptied
    // field keeps it.
    click("Canvas/Main/Programming");
    open("Main");
    EXPECT_EQ(at("Canvas/Main/NickName/NickNameField").getComponent<InputField>()->text, "SkyKid");
    ASSERT_TRUE(typeIntoInputField(at("Canvas/Main/NickName/NickNameField"), "", error)) << error;
    click("Canvas/Main/NickName/SetNickName");
    EXPECT_EQ(MasterManager::GameSettings()->_nickName, "SkyKid");
}

TEST_F(MainMenu, FirstStartWritesTheSoundDefaultsAndPlaysTheMusicQuietly) {
    // The fallback of -1 makes a key that was not written fail the check. The oath is still up
    // here, so the defaults are stored without waiting for the promise.
    EXPECT_EQ(Settings::getInt("audioIsOn", -1), 1);
    EXPECT_FLOAT_EQ(Settings::getFloat("bgVolume", -1), 0.25f);
    EXPECT_FLOAT_EQ(Settings::getFloat("droneVolume", -1), 1.0f);
    EXPECT_FLOAT_EQ(get<AudioSource>("Music").volume, 0.25f);
    EXPECT_TRUE(get<AudioSource>("Music").isPlaying());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

// The two sliders get different values, 0.3 and 0.8, and after each move the other pair is checked
// too: 0.25 must still stand for the music after the first, and 0.3 for the drone after the
// second. Despite its name, masterSlider drives the music source and bgVolume, not the listener.
TEST_F(MainMenu, EachSliderWritesOnlyItsOwnKeyAndSource) {
    auto& volumes = get<VolumeControl>("Canvas");
    volumes.droneSoundSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(Settings::getFloat("droneVolume"), 0.3f);
    EXPECT_FLOAT_EQ(get<AudioSource>("drone_sound").volume, 0.3f);
    EXPECT_FLOAT_EQ(Settings::getFloat("bgVolume"), 0.25f);
    EXPECT_FLOAT_EQ(get<AudioSource>("Music").volume, 0.25f);

    volumes.masterSlider->setValue(0.8f);
    EXPECT_FLOAT_EQ(Settings::getFloat("bgVolume"), 0.8f);
    EXPECT_FLOAT_EQ(get<AudioSource>("Music").volume, 0.8f);
    EXPECT_FLOAT_EQ(Settings::getFloat("droneVolume"), 0.3f);
    EXPECT_FLOAT_EQ(get<AudioSource>("drone_sound").volume, 0.3f);
}

TEST_F(MainMenu, MuteSilencesTheListenerAndHoldsInTheNextScene) {
    promise();
    click("Canvas/Main/Bar/Sound");
    EXPECT_EQ(Settings::getInt("audioIsOn"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    // Muting works on the listener and leaves the source's own volume alone, so unmuting has
    // nothing to restore there.
    EXPECT_FLOAT_EQ(get<AudioSource>("Music").volume, 0.25f);
    open("Programming");
    AudioListener::setVolume(1.0f); // whatever another scene did, the menu applies the stored state
    open("Main");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(at("Canvas/Main/Bar/Sound/SoundOff").activeSelf());
    EXPECT_FALSE(at("Canvas/Main/Bar/Sound/SoundOn").activeSelf());
    click("Canvas/Main/Bar/Sound");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Settings::getInt("audioIsOn"), 1);
}

// The layout picture of the settings is seen as drawn: square, and with no words over it.
TEST_F(MainMenu, TheLayoutPictureIsSquareAndNothingIsWrittenOverIt) {
    promise();
    click("Canvas/Main/Bar/Settings");
    Node& picture = at("Canvas/SettingsPanel/Box/Instruction");
    for (const char* mode : {"Mode1", "Mode2", "Mode3", "Mode4"}) {
        SCOPED_TRACE(mode);
        click(std::string("Canvas/SettingsPanel/Box/") + mode);
        // Measured again for each layout, since choosing one may change the picture shown.
        const glm::vec2 size = rectSize(picture);
        EXPECT_FLOAT_EQ(size.x, size.y);
        EXPECT_EQ(get<Image>("Canvas/SettingsPanel/Box/Instruction").type, Image::Type::Simple);
        glm::vec2 centre;
        ASSERT_TRUE(screenCentreOf(picture, centre));
        for (const Text* text : at("Canvas/SettingsPanel/Box").getComponentsInChildren<Text>()) {
            if (text->text.empty()) continue;
            const auto corners = worldCorners(text->node());
            // Corner 0 holds the smallest x and y and corner 2 the largest, so a text counts as
            // lying over the picture when its rectangle contains the picture's centre.
            const bool covers = corners[0].x <= centre.x && centre.x <= corners[2].x &&
                                corners[0].y <= centre.y && centre.y <= corners[2].y;
            EXPECT_FALSE(covers) << text->node().name() << ": " << text->text;
        }
    }
}

// The settings say which stick layout is chosen: its button green, the others blue, whether it
// was chosen just now or in an earlier visit of the menu.
TEST_F(MainMenu, TheChosenLayoutsButtonStandsOut) {
    promise();
    // Joins the names of the buttons in the chosen colour and adds "?" for a button in neither
    // colour. A result equal to one name therefore proves that this button is green and the other
    // three are blue. With Mode1 and Mode3 both green it would give "Mode1Mode3"; with Mode1 green
    // and Mode2 in some third colour, "Mode1?".
    auto chosen = [&] {
        const ChosenLayout& layout = get<ChosenLayout>("Canvas/SettingsPanel/Box");
        // Were the two colours equal, all four buttons would match the first branch and the result
        // would say nothing about the choice.
        EXPECT_NE(layout.chosenColour, layout.otherColour);
        std::string out;
        for (const char* mode : {"Mode1", "Mode2", "Mode3", "Mode4"}) {
            const glm::vec4 colour = get<Image>(std::string("Canvas/SettingsPanel/Box/") + mode).color;
            if (colour == layout.chosenColour) out += mode;
            else if (colour != layout.otherColour) out += "?";
        }
        return out;
    };
    click("Canvas/Main/Bar/Settings");
    EXPECT_EQ(chosen(), "Mode1");
    // Mode1 is left out because it is chosen from the start. Mode4 comes last, and the stored 4
    // checked after reopening the menu depends on that order.
    for (const char* mode : {"Mode3", "Mode2", "Mode4"}) {
        click(std::string("Canvas/SettingsPanel/Box/") + mode);
        h.frame();
        EXPECT_EQ(chosen(), mode);
    }
    open("Main");
    EXPECT_EQ(Settings::getInt("controllerMode"), 4);
    click("Canvas/Main/Bar/Settings");
    EXPECT_EQ(chosen(), "Mode4");
}

// The sliders' knobs are round, at either end of the bar and between.
TEST_F(MainMenu, TheSlidersKnobsAreRound) {
    promise();
    click("Canvas/Main/Bar/Settings");
    for (const char* name : {"MusicSlider", "DroneSlider"}) {
        SCOPED_TRACE(name);
        Slider& s = get<Slider>(std::string("Canvas/SettingsPanel/Box/") + name);
        for (float value : {0.0f, 0.5f, 1.0f}) {
            s.setValue(value);
            h.frame();
            // Read after a frame has passed, so that the handle has been laid out for the new
            // value.
            const glm::vec2 knob = rectSize(*s.handleRect);
            EXPECT_NEAR(knob.x, knob.y, 0.01f) << value;
            // The knob must also be taller than the slider itself, so that it stands out from the
            // bar.
            EXPECT_GT(knob.y, rectSize(s.node()).y) << value;
        }
    }
}

// The lesson chooser's words sit wholly on the sky band or wholly below it, never across its edge.
TEST_F(MainMenu, TheLessonChoosersWordsDoNotStraddleTheSkyBand) {
    promise();
    click("Canvas/Main/LearnFlight");
    // The chooser slides in, so the texts are measured once they have had time to come to rest.
    h.seconds(1);
    const auto sky = worldCorners(at("Canvas/Background/Sky"));
    // The sky's lower edge. y grows upwards, with corner 0 at the bottom of a rectangle and corner
    // 1 at its top. With the edge at 100, a text from 100 to 140 is on the sky and one from 60 to
    // 100 is below it, but one from 90 to 110 is neither and fails.
    const float edge = sky[0].y;
    for (const char* name : {"Title", "Hint"}) {
        SCOPED_TRACE(name);
        const auto text = worldCorners(at(std::string("Canvas/LearnFlight/") + name));
        const bool onSky = text[0].y >= edge;
        const bool belowSky = text[1].y <= edge;
        EXPECT_TRUE(onSky || belowSky) << "from " << text[0].y << " to " << text[1].y << ", the sky ends at " << edge;
    }
}

// Works without the fixture, because it needs two engines at once and settings kept in a file. The
// first engine changes the sound, the music volume and the nickname; the second starts from the
// same user folder and must come up with all three.
TEST(MenuRestart, MuteVolumesAndNicknameSurviveARestart) {
    registerAll();
    std::filesystem::path userDir;
    {
        engine::testing::Harness first({.fileSettings = true});
        userDir = first.userDir();
        first.loadScene("Main");
        first.frames(2);
        // Sound is on at a first start, so one toggle mutes it. The components are called
        // directly, which the oath does not hinder.
        first.engine().findByName("Bar")->getComponent<UISoundAnim>()->ToggleSound();
        first.engine().findByName("Canvas")->getComponent<VolumeControl>()->masterSlider->setValue(0.6f);
        first.engine().findByName("NickNameField")->getComponent<InputField>()->setText("SkyKid");
        first.engine().findByName("Canvas")->getComponent<MainScreen>()->ChangeNickNameLumo();
        // The second start opens the same settings file while the first engine still holds it.
        EngineOptions options;
        options.paths.userDir = userDir;
        Engine second(std::move(options));
        // AudioListener and MasterManager are reached through static calls, so the second engine
        // has to be the current one before its scene loads and the checks below read from them.
        second.makeCurrent();
        second.loadSceneNow("Main");
        second.frame(1.0 / 60.0);
        second.frame(1.0 / 60.0);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
        EXPECT_FALSE(second.findByName("Bar")->getComponent<UISoundAnim>()->audioToggle);
        // The small tolerance leaves room for rounding on the way through the settings file.
        EXPECT_NEAR(second.findByName("Canvas")->getComponent<VolumeControl>()->masterSlider->value, 0.6f, 1e-6);
        EXPECT_NEAR(second.findByName("Music")->getComponent<AudioSource>()->volume, 0.6f, 1e-6);
        EXPECT_TRUE(second.log().contains("welcome again!"));
        EXPECT_FALSE(second.findByName("Oath", true)->activeSelf());
        EXPECT_EQ(second.findByName("NickNameField")->getComponent<InputField>()->text, "SkyKid");
        ASSERT_NE(MasterManager::GameSettings(), nullptr);
        EXPECT_EQ(MasterManager::GameSettings()->_nickName, "SkyKid");
        // The second engine is declared later and so is destroyed first; the first is made current
        // again here, so that its own teardown finds itself current.
        first.engine().makeCurrent();
    }
}
