/*
 * Plays the fire missions of CityScene through a test harness and checks how a level burns, is
 * won, is lost and leads to the next. Tests store a level in the settings where they need one,
 * load the scene, then drive it with direct particle hits and stretches of game time. Health
 * starts at 500 and drops by one per water hit, so 499 hits put a fire out; levels from 5 up also
 * run a clock. A level must be stored before the scene loads, and the manager and fire pointers
 * belong to the scene loaded last.
 */
#include "missions/FireBargadeManager.h"
#include "missions/FireExtingusher.h"
#include "platform/core/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace avicle;

namespace {

class Fire : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }
    // A negative level leaves the setting alone, so a plain load() in a fresh harness starts at
    // level 0. Loading again replaces both pointers, and one frame has already run when it
    // returns.
    void load(int level = -1) {
        if (level >= 0) h.engine().settings().setInt("level", level);
        h.loadScene("CityScene");
        h.frame();
        manager = h.engine().findObjectOfType<FireBargadeManager>();
        fire = manager->fireExtingusher;
    }
    // Calls the collision handler directly, so the number of hits is exact and no particles need
    // to fly. The node's name decides what the hit counts as; an existing node of that name is
    // reused, so repeated calls share one hose.
    void hit(int times, const char* by = "water") {
        Node* hose = h.find(by);
        if (!hose) hose = &h.engine().createNode(by);
        for (int i = 0; i < times; ++i)
            fire->OnParticleCollision(*hose);
    }

    // Buttons on screen whose caption reads `caption`.
    int shownButtonsReading(const std::string& caption) {
        // Counts matching captions rather than buttons: a button with two such texts would add
        // two.
        int count = 0;
        for (const Button* b : h.engine().findObjectsOfType<Button>())
            for (const Text* t : b->node().getComponentsInChildren<Text>())
                if (t->text == caption) ++count;
        return count;
    }

    engine::testing::Harness h;
    FireBargadeManager* manager = nullptr;
    FireExtingusher* fire = nullptr;
};

} // namespace

TEST_F(Fire, TheLevelIsStoredStartsAtZeroAndWrapsAfterEight) {
    load();
    EXPECT_EQ(h.engine().settings().getInt("level", -1), 0);
    EXPECT_EQ(manager->fireLevel, 0);
    // ChangeLevel() goes by the stored value, not by the manager's own: in the second pass the
    // manager still holds 1 while 4 is stored, and 5 comes out. From 8 the level returns to 0.
    const struct {
        int stored, next;
    } cases[] = {{0, 1}, {4, 5}, {7, 8}, {8, 0}};
    for (const auto& c : cases) {
        h.engine().settings().setInt("level", c.stored);
        manager->ChangeLevel();
        EXPECT_EQ(h.engine().settings().getInt("level"), c.next) << c.stored;
        h.frame();
        // The manager is looked up again because the level change brings a new one; the earlier
        // pointer must not be read after the frame.
        manager = h.engine().findObjectOfType<FireBargadeManager>();
        EXPECT_EQ(manager->fireLevel, c.next);
        EXPECT_TRUE(h.find(("House" + std::to_string(c.next) + "/Fire").c_str())->activeSelf());
        EXPECT_EQ(manager->istimerOn, c.next >= 5) << c.next;
    }
}

TEST_F(Fire, TheFireWeakensInStagesAndIsOutAtOne) {
    load();
    Light* glow = fire->PointLight;
    ParticleSystem* smoke = fire->smoke;
    // Taken before the first hit, since the rate is later lowered on this same smoke object.
    const float smokeAtStart = smoke->emissionRate;
    // The hits add up from row to row: 99 + 1 + 149 + 1 makes 250, which leaves 250 of 500. Each
    // threshold is tried one hit early and then exactly, so a comparison that is off by one shows
    // up.
    const struct {
        int hits;
        bool glowOn, flames;
        float smokeRate;
        bool out;
    } steps[] = {
        {99, true, true, smokeAtStart, false},  // 401 left
        {1, false, true, smokeAtStart, false},  // 400: the glow goes
        {149, false, true, smokeAtStart, false}, // 251
        {1, false, false, 30.0f, false},        // 250: the flames go
        {99, false, false, 30.0f, false},       // 151
        {1, false, false, 5.0f, false},         // 150: little smoke left
        {148, false, false, 5.0f, false},       // 2
        {1, false, false, 5.0f, true},          // 1 counts as out
    };
    for (const auto& s : steps) {
        hit(s.hits);
        h.frame();
        EXPECT_EQ(glow->intensity > 0.0f, s.glowOn) << fire->FireHealth;
        EXPECT_EQ(fire->FireFlames->activeSelf(), s.flames) << fire->FireHealth;
        EXPECT_EQ(smoke->emissionRate, s.smokeRate) << fire->FireHealth;
        EXPECT_EQ(fire->isTaskComplete, s.out) << fire->FireHealth;
    }
    EXPECT_EQ(h.find("FireCanvas/FireHealthSlider")->getComponent<Slider>()->value, 1.0f);
    EXPECT_FALSE(fire->totalFire->activeSelf());
}

TEST_F(Fire, OnlyWaterCountsAndOnlyOnTheBurningHouse) {
    load();
    // Ten hits from a node named "smoke" are logged but take no health.
    hit(10, "smoke");
    EXPECT_EQ(fire->FireHealth, 500);
    EXPECT_TRUE(h.logged("Hit by smoke"));
    // House3 has a fire component of its own, but level 0 burns at House0, so even water leaves
    // its health at 500.
    auto* other = h.find("House3")->getComponent<FireExtingusher>();
    other->OnParticleCollision(h.engine().createNode("water"));
    EXPECT_EQ(other->FireHealth, 500);
    hit(10);
    EXPECT_EQ(fire->FireHealth, 490);
    EXPECT_EQ(fire->waterDrone.get(), h.find("water"));
}

TEST_F(Fire, TheWinFadesToTheScreenWithFireworks) {
    load();
    // Leaves a health of 1, which already counts as out. The frame after it lets the win be
    // noticed: the clock stops and the fade begins.
    hit(499);
    h.frame();
    EXPECT_TRUE(fire->isBlack);
    EXPECT_FALSE(manager->istimerOn);
    h.seconds(0.5);
    EXPECT_FALSE(h.find("EndCanvas/EndScreen/WinScreen")->activeSelf()); // still fading to black
    // Now 1.1 seconds after the win, the fade is over and the end screen has taken the place of
    // the health slider.
    h.seconds(0.6);
    EXPECT_TRUE(h.find("EndCanvas/EndScreen/WinScreen")->activeSelf());
    EXPECT_TRUE(h.find("EndCanvas/EndScreen")->getComponent<Animator>()->isInState("FireExtingusherWinScreen"));
    EXPECT_TRUE(h.find("Fireworks0/Burst2")->activeSelf());
    EXPECT_FALSE(h.find("FireCanvas/FireHealthSlider")->activeSelf());
    auto* sound = h.find("House0")->getComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->loop);
    EXPECT_FLOAT_EQ(sound->volume, 0.6f);
    EXPECT_EQ(h.engine().settings().getInt("level"), 0); // the next button moves it on

}

// The level's hint (level 0) or briefing (the others) and the minimap are up while the fire burns
// and gone once the end screen shows, won or lost: nothing of the level is left under it.
TEST_F(Fire, TheEndScreenStandsAloneWithoutTheLevelsMessage) {
    // Level 6 appears twice because a level with a clock can end either way; the other two are
    // only won.
    const struct Case {
        int level;
        const char* message;
        bool win;
    } cases[] = {{0, "FireCanvas/TutorialHolder/Frame/Tutorial/Steps", true},
                 {3, "FireCanvas/Briefing", true},
                 {6, "FireCanvas/Briefing", true},
                 {6, "FireCanvas/Briefing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.win ? " won" : " lost"));
        load(c.level);
        // Both nodes are fetched while the level runs and kept as references, so their state can
        // be compared before and after the end. They must be fetched anew in each pass, as load()
        // replaces the scene.
        Node& message = *h.find(c.message);
        Node& screen = *h.find("EndCanvas/EndScreen/WinScreen");
        h.seconds(1);
        ASSERT_TRUE(message.activeInHierarchy());
        ASSERT_TRUE(h.find("FireCanvas/Minimap")->activeInHierarchy());
        if (c.win) {
            hit(499);
            h.seconds(0.5); // fading to black: still there
            EXPECT_TRUE(message.activeInHierarchy());
            h.seconds(0.6);
        } else {
            // One second has already passed, so waiting the full mission time again is sure to run
            // past the limit. The further 2.5 seconds cover the camera's flight before the end
            // screen.
            h.seconds(manager->missionTimeInSecs);
            ASSERT_TRUE(manager->timesUp);
            EXPECT_FALSE(message.activeInHierarchy()); // gone with the controls
            h.seconds(2.5);
        }
        ASSERT_TRUE(screen.activeInHierarchy());
        EXPECT_FALSE(message.activeInHierarchy());
        EXPECT_FALSE(h.find("FireCanvas/Minimap")->activeInHierarchy());
        // One way back to the menu: the win screen's own, or the corner's beside Retry.
        EXPECT_EQ(shownButtonsReading("MENU"), 1);
        EXPECT_EQ(shownButtonsReading("Retry"), c.win ? 0 : 1);
    }
}

// The city lies high above the origin: the follow camera starts upright and looking a little
// down at the drone, never flipped for a frame.
TEST_F(Fire, TheViewStartsUprightBehindTheDrone) {
    // Loads the scene without load(), which would run a frame unchecked; here the very first frame
    // is examined too.
    h.loadScene("CityScene");
    Node& camera = *h.engine().findWithTag("MainCamera");
    for (int frame = 0; frame < 30; ++frame) {
        h.frame();
        const glm::vec3 up = camera.rotation() * glm::vec3(0, 1, 0);
        const glm::vec3 forward = camera.rotation() * glm::vec3(0, 0, 1);
        // A value of 0.9 allows a tilt of about 26 degrees from upright. The forward checks keep
        // the view level or downward and within the same angle of +z.
        EXPECT_GT(up.y, 0.9f) << frame;
        EXPECT_LE(forward.y, 0.0f) << frame;
        EXPECT_GT(forward.z, 0.9f) << frame;
    }
}

TEST_F(Fire, ATimedLevelCountsDownInWholeSeconds) {
    load(7);
    EXPECT_EQ(manager->missionTimeInSecs, 60.0f);
    h.frame();
    EXPECT_EQ(manager->timerText->text, "60");
    // About 29.6 seconds are left and the text reads 30, so the remainder is not simply cut off.
    // Another 30 seconds passes the limit, and the text stops at 0 instead of going negative.
    h.seconds(30.4);
    EXPECT_EQ(manager->timerText->text, "30");
    h.seconds(30);
    EXPECT_TRUE(manager->timesUp);
    EXPECT_EQ(manager->timerText->text, "0");
}

// A level lost to the clock: "Mission Failed" with Retry alone, in the middle of the screen.
TEST_F(Fire, AFailedLevelOffersRetryInTheMiddle) {
    load(5);
    // Long enough for both level 5's clock and the flight to the burned house, after which the end
    // screen is up.
    h.seconds(93);
    ASSERT_TRUE(manager->timesUp);
    Node& screen = *h.find("EndCanvas/EndScreen/WinScreen");
    ASSERT_TRUE(screen.activeInHierarchy());
    EXPECT_EQ(screen.find("Title")->getComponent<Text>()->text, "Mission Failed");
    EXPECT_FALSE(screen.find("Next")->activeSelf());
    // Retry is the node named "Back". Centres are compared in world space, so the anchors of the
    // two nodes do not matter.
    Node& retry = *screen.find("Back");
    EXPECT_NEAR(worldCenter(retry).x, worldCenter(screen).x, 0.5f);
}

TEST_F(Fire, NoFailureWhenTheFireWentOutDuringTheFlyOver) {
    load(8);
    h.seconds(60.1);
    ASSERT_TRUE(manager->timesUp);
    h.seconds(1.0); // the camera is on its way
    // The clock has run out but the failure is not final yet: putting the fire out now must still
    // count as a win.
    hit(499);
    h.frame();
    EXPECT_TRUE(fire->isTaskComplete);
    // Gives the failure time to show up if it had not been called off. The stored level stays 8,
    // since winning alone does not advance it.
    h.seconds(1.5);
    EXPECT_FALSE(h.find("House8/Fire/BurnedDown")->activeSelf());
    EXPECT_NE(h.find("EndCanvas/EndScreen/WinScreen/Title")->getComponent<Text>()->text, "Mission Failed");
    EXPECT_EQ(h.engine().settings().getInt("level"), 8);
}

TEST_F(Fire, FailureViewsAreTheLevelsOwn) {
    load();
    const struct {
        int level;
        glm::vec3 position, rotation;
    } views[] = {{5, {3699, 141.3f, -3991}, {7, 65.8f, 0}},
                 {6, {3634.07f, 138.79f, -3791.2f}, {0, 180, 0}},
                 {7, {3742.4f, 144.2f, -3873.6f}, {0, 180, 0}},
                 {8, {3568.1f, 140.41f, -3816.5f}, {0, 126.2f, 0}}};
    // The view depends on the level passed in, not on the one loaded, so a single scene at level 0
    // serves for all four.
    for (const auto& v : views) {
        glm::vec3 p, r;
        ASSERT_TRUE(fire->failureView(v.level, p, r));
        EXPECT_EQ(p, v.position);
        EXPECT_EQ(r, v.rotation);
        // The level's house stands in front of that view.
        const glm::vec3 house = h.find(("House" + std::to_string(v.level)).c_str())->position();
        const glm::vec3 forward = glm::quat(glm::radians(r)) * glm::vec3(0, 0, 1);
        // Aims 4 units above the house's position. A dot product over 0.95 means the house lies
        // within about 18 degrees of the centre of the view.
        glm::vec3 toHouse = house + glm::vec3(0, 4, 0) - p;
        EXPECT_GT(glm::dot(glm::normalize(toHouse), glm::normalize(forward)), 0.95f) << v.level;
    }
    glm::vec3 p, r;
    // Level 4 has no clock and so cannot be lost; the call returns false for it.
    EXPECT_FALSE(fire->failureView(4, p, r));
}
