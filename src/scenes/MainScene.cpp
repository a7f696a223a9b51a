/*
 * Builds the main menu on a single canvas: a home panel with the flying modes, and over it the
 * lesson chooser, the race, mission and settings panels and the oath, which start inactive.
 * Buttons drive it through persistent bindings, each a target component, a method name and
 * sometimes an argument such as a scene name. MainScreen is the hub; its fields are filled piece
 * by piece as the panels are built. Some home buttons are made without a target and bound later,
 * because the switch they call is created together with its panel.
 */
#include "scenes/MainScene.h"

#include "app/ChosenLayout.h"
#include "app/MainScreen.h"
#include "app/MenuAnimation.h"
#include "app/Messenger.h"
#include "app/PanelSwitch.h"
#include "app/SignInButtons.h"
#include "app/UISoundAnim.h"
#include "app/VolumeControl.h"
#include "flight/ControllerModes.h"
#include "multiplayer/SingletonRefrences.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/AppWidgets.h"
#include "scenes/BuildIndices.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

// A panel that covers the menu and is opened and closed by buttons: its own PanelSwitch closes
// it, and the returned switch is for the button that opens it.
PanelSwitch& modalPanel(Node& canvas, const std::string& name, const std::string& title, glm::vec2 size,
                        Node*& body) {
    // Both switches point at the shade, so hiding it takes the box and its contents along. The
    // closer can live on the shade because it is needed just while the panel is open; the opener
    // goes on the canvas, which stays active when the panel is not.
    Node& shade = fill(canvas, name);
    auto* dim = shade.addComponent<Image>();
    dim->color = {0.05f, 0.08f, 0.15f, 0.6f};
    Node& box = card(shade, "Box", kCentre, {0, 0}, size, kCard);
    label(box, "Title", title, 40, kTop, {0, -30}, {size.x - 40, 60}, kInk);
    auto* closer = shade.addComponent<PanelSwitch>();
    closer->panel = &shade;
    colourButton(box, "Close", "Close", kBottom, {0, 30}, {220, 76}, kSlate, closer, "Hide");
    // Each call adds one more PanelSwitch to the canvas, so looking one up there by type would not
    // tell the panels apart. Callers have to bind the reference returned here.
    auto* opener = canvas.addComponent<PanelSwitch>();
    opener->panel = &shade;
    shade.setActive(false);
    // The caller adds its own content to the box through this pointer. The panel is already
    // inactive by then, so it is filled while closed.
    body = &box;
    return *opener;
}

// One button of the home panel. The name serves twice: as the node's name and as the key by which
// bind finds the button again.
struct ModeButton {
    const char* name;
    const char* caption;
    glm::vec4 colour;
};

void buildMain(Scene& scene) {
    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    auto* cam = camera.addComponent<Camera>();
    cam->backgroundColor = {0.85f, 0.92f, 0.99f, 1.0f};
    camera.addComponent<AudioListener>();

    Node& music = scene.createNode("Music");
    auto* musicSource = music.addComponent<AudioSource>();
    musicSource->clip = AudioClip::load("Audio/menuMusic");
    musicSource->loop = true;
    // The drone's hum, heard when its slider is moved.
    Node& hum = scene.createNode("drone_sound");
    auto* humSource = hum.addComponent<AudioSource>();
    // This source and the music source are both handed to VolumeControl further down, which ties
    // each to its slider in the settings.
    humSource->clip = AudioClip::load("Audio/droneHum");
    humSource->playOnAwake = false;

    // The online settings asset, which the nickname button writes.
    scene.createNode("SingletonRefrences").addComponent<SingletonRefrences>();
    auto* messenger = scene.createNode("Messenger").addComponent<Messenger>();

    Node& canvas = overlayCanvas(scene, "Canvas");
    // The same 720 by 1280 reference as the lobby, so sizes and positions mean the same in both
    // scenes.
    auto* scaler = canvas.getComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    // Sits on the canvas, so it stays active while the panels beneath it are switched. It is
    // created this early because many buttons below need it as their target, though its last
    // field, the oath, is filled at the very end.
    auto* menu = canvas.addComponent<MainScreen>();
    auto* animator = canvas.addComponent<Animator>();
    // One animator is shared: MainScreen gets it here and MenuAnimation further down, so a change
    // to these state names concerns both.
    animator->states = {"Main", "FlightLearning"};
    menu->animator = animator;

    Node& background = fill(canvas, "Background");
    background.addComponent<Image>()->color = {0.86f, 0.93f, 1.0f, 1.0f};
    Node& sky = card(background, "Sky", kTop, {0, 0}, {720, 270}, {0.45f, 0.70f, 0.98f, 1.0f});
    // Stretches the band across the whole canvas width; the size delta's width then counts as an
    // addition to that, hence 0 in place of the 720 above. The band ends 270 units down, which the
    // logo (28 to 238) and the chooser's title rely on for their white letters.
    setAnchors(sky, {0, 1}, {1, 1});
    setSizeDelta(sky, {0, 270});

    // The logo.
    Node& logo = panel(canvas, "Logo", kTop, {0, -28}, {640, 210}, "");
    label(logo, "Title", "AVICLE", 92, kTop, {0, 0}, {640, 110}, kWhite);
    label(logo, "Subtitle", "Drone Academy", 42, kTop, {0, -108}, {640, 56}, kWhite);
    label(logo, "Motto", "Learn to fly. Learn to code.", 26, kTop, {0, -166}, {640, 40},
          {0.93f, 0.97f, 1.0f, 1.0f});
    menu->logo = &logo;

    // The home panel: the modes, then the player's row of small buttons.
    Node& home = panel(canvas, "Main", kTop, {0, -290}, {720, 900}, "");
    menu->main = &home;
    const ModeButton modes[] = {
        {"LearnFlight", "Learn to Fly", kLeaf},   {"FreeFlight", "Free Flight (AR)", kSky},
        {"DroneRace", "Drone Race", kSun},         {"DroneMission", "Missions", kBerry},
        {"WorkShop", "Workshop", kSlate},          {"Programming", "Program a Drone", {0.55f, 0.36f, 0.85f, 1.0f}},
        {"Multiplayer", "Online Race", {0.10f, 0.62f, 0.66f, 1.0f}},
    };
    // Buttons are 86 high and 100 apart, so the seven end 686 units down. The nickname row follows
    // at 716 to 786 and the small buttons at 810 to 890, inside the panel's 900; an eighth mode
    // would run into the nickname.
    float y = 0;
    for (const ModeButton& m : modes) {
        // Made without a target: bind attaches the action afterwards, as the switches for the race
        // and mission buttons do not exist until their panels are built.
        colourButton(home, m.name, m.caption, kTop, {0, y}, {520, 86}, m.colour, nullptr, "");
        y -= 100;
    }
    // Attaches an action to a home button found by its node name. The lookup is not checked, so
    // the name must match an entry of modes exactly, and the target has to exist already.
    auto bind = [&](const char* name, Component* target, const char* method, const char* argument = "") {
        home.find(name)->getComponent<Button>()->onClick.addPersistent(target, method, argument);
    };
    bind("LearnFlight", menu, "LearnFlight");
    bind("FreeFlight", menu, "FreeFlight");
    bind("WorkShop", menu, "WorkShopScene");
    bind("Programming", menu, "SceneOpen1", "Programming");
    bind("Multiplayer", menu, "SceneOpen1", "Lobby");
    menu->freeFlight = home.find("FreeFlight");
    menu->droneRace = home.find("DroneRace");
    menu->droneMission = home.find("DroneMission");
    menu->workShop = home.find("WorkShop");

    // The nickname for online races.
    Node& nick = panel(home, "NickName", kTop, {0, -716}, {520, 70}, "");
    // The field is held to the row's left edge and the button to its right: 360 and 145 of the 520
    // units leave 15 between them.
    InputField& nickField = textField(nick, "NickNameField", "Your nickname", {0, 0.5f}, {0, 0}, {360, 70});
    colourButton(nick, "SetNickName", "Save", {1, 0.5f}, {0, 0}, {145, 70}, kSky, menu, "ChangeNickNameLumo", "",
                 26);
    menu->nickNameText = &nickField;

    // Settings, leaderboards, sign-in, sound, and the maker's pages.
    Node& bar = panel(home, "Bar", kTop, {0, -810}, {660, 80}, "");
    auto* sound = bar.addComponent<UISoundAnim>();
    // One entry of the small-button row. Settings has no target here because its PanelSwitch comes
    // with the settings panel; it is bound there. The sound component is added to the bar first so
    // that the table can point at it.
    struct Small {
        const char* name;
        const char* caption;
        Component* target;
        const char* method;
    } smalls[] = {
        {"Settings", "Settings", nullptr, ""},       {"Leaderboard", "Scores", menu, "ShowLeaderBoard"},
        {"SignIn", "Sign in", menu, "InitGameServices"}, {"Sound", "", sound, "ToggleSound"},
    };
    // Steps of 168 with a width of 155 leave gaps of 13, and the fourth button ends at 3 × 168 +
    // 155 = 659 of the bar's 660. Another button needs a wider bar or narrower buttons.
    float x = 0;
    for (const Small& s : smalls) {
        colourButton(bar, s.name, s.caption, {0, 0.5f}, {x, 0}, {155, 80}, kSlate, s.target, s.method, "", 24);
        x += 168;
    }
    auto* signIn = bar.addComponent<SignInButtons>();
    // The slash steps down a level: the caption node "Text" inside the button "SignIn". These
    // lookups go by the names in the table above, so renaming an entry there breaks them.
    signIn->signInCaption = bar.find("SignIn/Text")->getComponent<Text>();
    signIn->scoresButton = bar.find("Leaderboard")->getComponent<Button>();
    Node& soundButton = *bar.find("Sound");
    sound->soundButton = soundButton.getComponent<Button>();
    // Two captions lie on top of each other on the one button, and UISoundAnim holds both nodes.
    // They start with "Sound on" showing and "Muted" hidden.
    sound->soundOn = &label(soundButton, "SoundOn", "Sound on", 24, kWhite).node();
    sound->soundOff = &label(soundButton, "SoundOff", "Muted", 24, {1.0f, 0.85f, 0.85f, 1.0f}).node();
    sound->soundOff->setActive(false);
    Node& links = panel(canvas, "Links", kBottom, {0, 8}, {660, 40}, "");
    // An alpha of 0 leaves the button's background invisible, so it reads as a plain text link.
    // Its caption is recoloured afterwards to stand out against the pale page.
    colourButton(links, "WebSite", "avicle.com", {0, 0.5f}, {60, 0}, {240, 40}, {0, 0, 0, 0}, menu,
                 "OpenWebLink", "", 22)
        .node()
        .find("Text")
        ->getComponent<Text>()
        ->color = kSky;
    colourButton(links, "PrivacyPolicy", "Privacy policy", {1, 0.5f}, {-60, 0}, {240, 40}, {0, 0, 0, 0}, menu,
                 "OpenPrivacyPolicyLink", "", 22)
        .node()
        .find("Text")
        ->getComponent<Text>()
        ->color = kSky;

    // The lesson chooser, slid in by the animator.
    Node& chooser = panel(canvas, "LearnFlight", kCentre, {0, -40}, {720, 1080}, "");
    menu->learnFlight = &chooser;
    // The panel's top lies 140 units down a 1280-high canvas, so the title spans 160 to 240,
    // within the sky band that ends at 270. The hint starts at 280, just below it.
    label(chooser, "Title", "Flight Lessons", 54, kTop, {0, -20}, {640, 80}, kWhite);
    // Below the sky band, in ink: half on the sky and half off it, white letters were lost.
    label(chooser, "Hint", "Place the drone on the floor, then follow the voice.", 24, kTop, {0, -140},
          {640, 40}, kInk);
    struct Lesson {
        const char* caption;
        const char* teaches;
        glm::vec4 colour;
    } lessons[] = {
        {"Lesson 1", "Climb and descend", kLeaf},
        {"Lesson 2", "Turn right and left", kSky},
        {"Lesson 3", "Fly forward and back", kSun},
        {"Lesson 4", "Fly right and left", kBerry},
    };
    for (int i = 0; i < 4; ++i) {
        // The same string names the button's node and the Messenger method it calls: i = 0 gives
        // "Lesson1" for both, inside a card called "Lesson1Card". Adding a lesson therefore needs
        // a method of that name as well.
        const std::string name = "Lesson" + std::to_string(i + 1);
        // Cards are 155 high and 175 apart. The fourth starts 725 units down and ends at 880,
        // above the Back button, which begins at 934 of the panel's 1080.
        Node& row = card(chooser, name + "Card", kTop, {0, -200.0f - 175.0f * i}, {600, 155}, kCard);
        label(row, "Teaches", lessons[i].teaches, 28, {0, 0.5f}, {30, 0}, {300, 60}, kInk, 3);
        colourButton(row, name, lessons[i].caption, {1, 0.5f}, {-24, 0}, {230, 100}, lessons[i].colour, messenger,
                     name);
    }
    colourButton(chooser, "Back", "Back", kBottom, {0, 60}, {260, 86}, kSlate, menu, "BackBtn");
    chooser.setActive(false);
    // Added after the home panel, logo and chooser because it needs pointers to all three. It goes
    // on the canvas, so hiding the chooser does not stop it.
    auto* slide = canvas.addComponent<MenuAnimation>();
    slide->animator = animator;
    slide->home = &home;
    slide->logo = &logo;
    slide->chooser = &chooser;

    // The race and mission choosers.
    Node* raceBox = nullptr;
    PanelSwitch& races = modalPanel(canvas, "RaceScreen", "Choose a Track", {600, 560}, raceBox);
    // Here "DroneRace" is a method of MainScreen. The home button's node has the same name, but
    // that one is bound below to the panel's Show, so it opens this chooser.
    colourButton(*raceBox, "Indoor", "Indoor Hall", kTop, {0, -120}, {440, 92}, kSun, menu, "DroneRace");
    // The last argument is handed to SceneOpen1 as the name of a scene, so its case and spaces
    // matter, as in "Scene day" below.
    colourButton(*raceBox, "Moon", "Moon", kTop, {0, -228}, {440, 92}, kSlate, menu, "SceneOpen1", "moonScene");
    colourButton(*raceBox, "City", "City", kTop, {0, -336}, {440, 92}, kSky, menu, "SceneOpen1", "Scene day");
    // Fetched by name because modalPanel returns the switch and the inner box, not the shade that
    // covers the screen. The string has to match the one given to modalPanel.
    menu->raceScreen = canvas.find("RaceScreen");
    bind("DroneRace", &races, "Show");

    Node* missionBox = nullptr;
    // Same size as the race panel and the same button rows: the third ends 428 units down and
    // Close begins at 454, so a fourth mission would need a taller panel.
    PanelSwitch& missions = modalPanel(canvas, "MissionScreen", "Choose a Mission", {600, 560}, missionBox);
    colourButton(*missionBox, "Delivery", "Parcel Delivery", kTop, {0, -120}, {440, 92}, kSun, menu, "SceneOpen1",
                 "Residential");
    colourButton(*missionBox, "FireBrigade", "Fire Brigade", kTop, {0, -228}, {440, 92}, kBerry, menu, "SceneOpen1",
                 "CityScene");
    colourButton(*missionBox, "Invasion", "AR Invasion", kTop, {0, -336}, {440, 92}, kLeaf, menu, "SceneOpen1",
                 "ARScene 1");
    menu->droneMissionScreen = canvas.find("MissionScreen");
    bind("DroneMission", &missions, "Show");

    // Settings: the stick layout for the flight scenes, and the sound.
    Node* settingsBox = nullptr;
    PanelSwitch& settings = modalPanel(canvas, "SettingsPanel", "Settings", {640, 900}, settingsBox);
    // Completes the Settings button, which was made without a target in the row of small buttons.
    bar.find("Settings")->getComponent<Button>()->onClick.addPersistent(&settings, "Show");
    label(*settingsBox, "ControlsTitle", "Controls", 32, kTop, {0, -110}, {560, 50}, kInk, 3);
    // The chosen layout's picture, square as it is drawn and with nothing over it; the buttons
    // below name the layouts.
    card(*settingsBox, "InstructionCard", kTop, {0, -170}, {560, 200}, {0.88f, 0.92f, 0.98f, 1.0f});
    Node& picture = panel(*settingsBox, "Instruction", kTop, {0, -175}, {190, 190}, "mode1");
    // Simple draws the picture as one whole image; sliced drawing would keep its corners fixed and
    // stretch the rest. At 190 square it sits inside the 200-high card with a margin of 5 above
    // and below.
    picture.getComponent<Image>()->type = Image::Type::Simple;
    auto* modesScreen = canvas.addComponent<ControllerModes>();
    modesScreen->instructionImg = picture.getComponent<Image>();
    modesScreen->mode1 = "mode1";
    modesScreen->mode2 = "mode2";
    modesScreen->mode3 = "mode3";
    modesScreen->mode4 = "mode4";
    // These strings are both the node names and the ControllerModes methods the buttons call, and
    // captions are matched to them by position. Keep the two arrays and the loop's count of 4 in
    // step.
    const char* modeNames[] = {"Mode1", "Mode2", "Mode3", "Mode4"};
    const char* modeCaptions[] = {"Sticks", "Sticks swapped", "Buttons", "Buttons swapped"};
    // The chosen layout's button stands out in a deep green, under white words as the others'.
    auto* chosenLayout = settingsBox->addComponent<ChosenLayout>();
    chosenLayout->chosenColour = {0.13f, 0.55f, 0.25f, 1.0f};
    chosenLayout->otherColour = kSky;
    // Fills two columns, left to right: i % 2 picks the column and the whole-number i / 2 the row,
    // so i = 3 lands at x = 330, y = -480. The images are stored in the same order, with Mode1 at
    // index 0, and start in the colour used for layouts not chosen.
    for (int i = 0; i < 4; ++i)
        chosenLayout->buttons.emplace_back(
            colourButton(*settingsBox, modeNames[i], modeCaptions[i], {0, 1},
                         {50.0f + (i % 2) * 280.0f, -390.0f - (i / 2) * 90.0f}, {260, 76}, kSky, modesScreen,
                         modeNames[i], "", 24)
                .node()
                .getComponent<Image>());
    label(*settingsBox, "MusicLabel", "Music", 28, kTop, {0, -590}, {560, 40}, kInk, 3);
    Slider& musicSlider = slider(*settingsBox, "MusicSlider", kTop, {0, -645}, {540, 24});
    label(*settingsBox, "DroneLabel", "Drone sound", 28, kTop, {0, -690}, {560, 40}, kInk, 3);
    Slider& droneSlider = slider(*settingsBox, "DroneSlider", kTop, {0, -745}, {540, 24});
    auto* volumes = canvas.addComponent<VolumeControl>();
    // VolumeControl needs each slider twice: as a field, to reach the slider itself, and as the
    // source of the change event bound below to a method of its own.
    volumes->bgMusicAudioSource = musicSource;
    volumes->DroneAudioSource = humSource;
    volumes->masterSlider = &musicSlider;
    volumes->droneSoundSlider = &droneSlider;
    musicSlider.onValueChanged.addPersistent(volumes, "bgMusicSlider");
    droneSlider.onValueChanged.addPersistent(volumes, "droneSlider");

    // The oath, once, on the very first start.
    Node& oath = fill(canvas, "Oath");
    oath.addComponent<Image>()->color = {0.05f, 0.08f, 0.15f, 0.7f};
    Node& pledge = card(oath, "Box", kCentre, {0, 0}, {620, 820}, kCard);
    label(pledge, "Title", "The Pilot's Oath", 46, kTop, {0, -40}, {560, 70}, kInk);
    label(pledge, "Body",
          "I will fly safely and kindly.\n\nI keep my drone away from people, animals and roads.\n\n"
          "I fly only where it is allowed, and I ask a grown-up before I fly outdoors.\n\n"
          "I look after my drone and repair it when it is broken.",
          28, kTop, {0, -130}, {540, 520}, kInk, 1);
    // One switch is enough, as it serves just the closing button. Opening goes through the node
    // handed to MainScreen below, since no button here shows the oath.
    auto* oathSwitch = oath.addComponent<PanelSwitch>();
    oathSwitch->panel = &oath;
    colourButton(pledge, "Promise", "I promise", kBottom, {0, 40}, {300, 90}, kLeaf, oathSwitch, "Hide");
    oath.setActive(false);
    menu->oath = &oath;
}

} // namespace

void registerMainScene() {
    SceneRegistry::global().add("Main", buildMain, BuildIndex::Main);
}

} // namespace avicle
