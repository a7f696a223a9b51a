/*
 * Plays the AR mission in its built scene: aiming and firing, the ships' approach, landing spots,
 * the tutorial, the spawn timer, and the layout of mini-map and controls. Every test starts from
 * the Mission fixture, which places the drone and keeps it and its gun at hand. The tests then put
 * ships at chosen offsets from the drone, step the harness by frames or seconds, and read the
 * result from components, texts and widget corners. Nodes may be destroyed during those steps, so
 * a test that expects this watches them through a Ref, which turns false when its node is gone.
 */
#include "../app/SceneFixture.h"
#include "ar/AREnemy.h"
#include "ar/ArDroneInvasionTutorial.h"
#include "ar/ArEnemyBornPos.h"
#include "ar/ArEnemySpawner.h"
#include "ar/ArGun.h"
#include "ar/ArMissionManager.h"
#include "ar/ArTarget.h"
#include "ar/ObjectSpawner.h"
#include "flight/DroneMovement.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <glm/gtc/quaternion.hpp>
#include <set>

using namespace engine;
using namespace avicle;

namespace {

// "ARScene 1" with the drone placed by a touch; the tutorial has started.
class Mission : public avicle::testing::SceneFixture {
protected:
    // The order matters: the scenes are registered before one is opened, and the floor needs the
    // two seconds to be found before a tap can place the drone on it. The tap at 640, 360 is the
    // middle of a 1280 by 720 screen. The fixed seed makes the random landings and intervals
    // repeat from run to run.
    void SetUp() override {
        SceneFixture::SetUp();
        h.engine().random().seed(5);
        open("ARScene 1");
        h.seconds(2);
        tap({640, 360});
        drone = get<ObjectSpawner>("ObjectSpawner").objPlaced.get();
        ASSERT_NE(drone, nullptr);
        gun = drone->getComponent<ArGun>();
        ASSERT_NE(gun, nullptr);
    }
    // Looks the tutorial up on each call, since it is gone once the mission has begun.
    ArDroneInvasionTutorial* tutorial() { return h.engine().findObjectOfType<ArDroneInvasionTutorial>(); }
    // Usable while the manager's node is still inactive, as the spawn interval test does before
    // the tutorial is over.
    ArMissionManager& manager() { return *ArMissionManager::Instance(); }
    // A ship from the templates, standing still at `at`.
    Node& shipAt(glm::vec3 at) {
        // The copy gets no AREnemy here, which is why it stays put; tests that want it to approach
        // add one themselves. The frame lets the new ship settle into the scene before anything
        // aims at it.
        Node& ship = h.engine().instantiate(*h.engine().findByName("ShipRed", true), at, glm::quat(1, 0, 0, 0));
        h.frame();
        return ship;
    }

    Node* drone = nullptr;
    ArGun* gun = nullptr;
};

} // namespace

// The mask sets every layer bit except the drone's, so the ray that starts inside the drone cannot
// report the drone itself. With the way ahead empty, a ship 3 to the side must be missed, and the
// same ship moved straight ahead must be found.
TEST_F(Mission, RaysFindTheShipAheadOnly) {
    const glm::vec3 d = drone->position();
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(d, {0, 0, 1}, hit, 100, ~(1 << kDroneLayer))) << (hit.node ? hit.node->path() : "");
    Node& ship = shipAt(d + glm::vec3(3, 0, 5));
    EXPECT_FALSE(gun->aim().has_value()) << gun->aim()->node->path();
    ship.setPosition(d + glm::vec3(0, 0, 5));
    h.frame();
    ASSERT_TRUE(gun->aim().has_value());
    EXPECT_EQ(gun->aim()->node, &ship);
}

TEST_F(Mission, LandingSpotsLieEightAheadWithinEightToEitherSide) {
    const glm::vec3 d = drone->position();
    const float ground = get<ObjectSpawner>("ObjectSpawner").groundPosition;
    // Both start outside the possible offsets, so the first draw replaces them.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = landingSpot(*drone, ground);
        EXPECT_GE(p.x, d.x - 8.0f);
        EXPECT_LE(p.x, d.x + 8.0f);
        EXPECT_FLOAT_EQ(p.z, d.z + 8.0f);
        EXPECT_FLOAT_EQ(p.y, ground);
        lowest = std::min(lowest, p.x - d.x);
        highest = std::max(highest, p.x - d.x);
    }
    // The bounds above would also hold if every ship landed in the middle, so the draws must reach
    // near both ends. With an even spread one draw in eight falls below -6, so 200 draws
    // practically cannot all miss it.
    EXPECT_LT(lowest, -6.0f);
    EXPECT_GT(highest, 6.0f);
}

TEST_F(Mission, AShipRisesForFiveSecondsThenComesOnAtHalfAMetreASecondAndStopsOnTheDrone) {
    // Lifting the drone leaves room for a ship to start 1.5 below it and rise to its height;
    // kinematic, it hangs there without falling.
    drone->setPosition(drone->position() + glm::vec3(0, 1.5f, 0));
    drone->getComponent<Rigidbody>()->isKinematic = true;
    // Without its collider the drone is not hit, so the ship can reach its very centre.
    for (Collider* c : drone->getComponentsInChildren<Collider>(true))
        c->setEnabled(false);
    const glm::vec3 d = drone->position();
    Node& ship = shipAt(d + glm::vec3(0, -1.5f, 3.0f));
    Ref<Node> alive = &ship;
    auto* enemy = ship.addComponent<AREnemy>();
    h.frame();
    // With gravity on, the ship would be pulled down against its rise.
    EXPECT_FALSE(ship.getComponent<Rigidbody>()->useGravity);
    // Halfway through the five seconds the ship is between its starting height and the drone's,
    // and has not yet come any nearer.
    h.seconds(2.5);
    EXPECT_FALSE(enemy->canMove);
    EXPECT_GT(ship.position().y, d.y - 1.5f);
    EXPECT_LT(ship.position().y, d.y);
    EXPECT_NEAR(ship.position().z, d.z + 3.0f, 1e-4);
    // Now 5.1 s have passed: the rise is over and the approach has just begun.
    h.seconds(2.6);
    EXPECT_TRUE(enemy->canMove);
    EXPECT_NEAR(ship.position().y, d.y, 1e-3);
    const float z = ship.position().z;
    h.seconds(2.0);
    EXPECT_NEAR(z - ship.position().z, 1.0f, 0.02f);
    // The 3 metres take 6 s at half a metre a second. About 0.1 + 2.0 + 4.5 = 6.6 s of approach
    // have passed by the end, so the ship has arrived and is destroyed; `ship` must not be touched
    // after this.
    h.seconds(4.5);
    EXPECT_FALSE(alive);
}

TEST_F(Mission, AShipThatTouchesTheDroneEndsTheGameWithTheCountSoFar) {
    // Jumps straight to the tutorial's last step, which starts the mission, without clicking
    // through its pages.
    tutorial()->Step6();
    h.frame();
    gun->crashScore = 3;
    Node& ship = shipAt(drone->position() + glm::vec3(0, 0, 1.5f));
    ship.addComponent<AREnemy>();
    // Stops at the frame the game ends; the limit of 600 keeps a ship that never arrives from
    // hanging the test.
    for (int i = 0; i < 600 && !manager().ended(); ++i)
        h.frame();
    ASSERT_TRUE(manager().ended());
    EXPECT_TRUE(at("Panels/EndGame").activeSelf());
    EXPECT_EQ(get<Text>("Panels/EndGame/Box/FinalScore").text, "Enemies Crash: 3");
    EXPECT_FALSE(drone->activeSelf());
    // The ships and landings are looked for one frame later, when their removal has gone through.
    // Landings are children of the manager, so it must be empty too.
    h.frame();
    EXPECT_TRUE(h.engine().findObjectsOfType<AREnemy>(true).empty());
    EXPECT_TRUE(h.engine().findObjectsOfType<ArEnemyBornPos>(true).empty());
    EXPECT_EQ(at("ArMissionManager").childCount(), 0u);
}

TEST_F(Mission, AShipOfTwoHundredDiesOnTheTwentiethHit) {
    Node& ship = shipAt(drone->position() + glm::vec3(0, 0, 4));
    Ref<Node> alive = &ship;
    auto& target = *ship.getComponent<ArTarget>();
    EXPECT_FLOAT_EQ(target.slider->maxValue, 200.0f);
    // Runs 19 times: at 10 a hit, 200 - 190 leaves 10, and the twentieth shot takes the last of
    // it. Calling Shoot directly passes by the limit on the rate of held fire.
    for (int i = 1; i < 20; ++i)
        gun->Shoot();
    EXPECT_FLOAT_EQ(target.health, 10.0f);
    EXPECT_FLOAT_EQ(target.slider->value, 10.0f);
    EXPECT_EQ(gun->crashScore, 0);
    gun->Shoot();
    h.frame();
    EXPECT_FALSE(alive);
    EXPECT_EQ(gun->crashScore, 1);
    EXPECT_EQ(get<Text>("Canvas/Score").text, "Enemies Crash: 1");
    // Shooting at nothing plays the shot only.
    gun->Shoot();
    EXPECT_EQ(gun->crashScore, 1);
}

// At 240 frames a second many frames pass between shots; at 60 a shot falls on every fourth. At 10
// a frame lasts 0.1 s, longer than the 1/15 s between shots, so each frame fires once and the time
// left over is not made up with a second shot.
TEST_F(Mission, HeldFireShootsAtMostOnceAFrameAndNoFasterThanFifteenASecond) {
    struct Case {
        double frameTime;
        int frames;
        int expected;
    } cases[] = {
        {1.0 / 240.0, 240, 15}, // fast frames: the rate holds shots back
        {1.0 / 60.0, 60, 15},
        {1.0 / 10.0, 10, 10}, // slow frames: one shot each, never two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        h.setFrameTime(c.frameTime);
        // Clears the wait left by the previous case, so that the first frame may fire. The shot
        // counter runs on across cases, hence the difference from `before`.
        gun->nextTimeToFire = 0;
        const int before = gun->shotsFired();
        gun->isPressed = true;
        // A negative time means no shot has been seen yet, so the first one sets no gap.
        double last = -1;
        double closest = 1;
        for (int i = 0; i < c.frames; ++i) {
            const int shots = gun->shotsFired();
            h.frame();
            EXPECT_LE(gun->shotsFired() - shots, 1);
            if (gun->shotsFired() > shots) {
                if (last >= 0) closest = std::min(closest, Time::time() - last);
                last = Time::time();
            }
        }
        gun->isPressed = false;
        h.frame();
        // One shot of slack, because the first falls at the very start of the hold.
        EXPECT_NEAR(gun->shotsFired() - before, c.expected, 1);
        EXPECT_GE(closest, 1.0 / 15.0 - 1e-6);
    }
}

TEST_F(Mission, TheFourExtraRaysStayWhereTheDroneStartedAndTheMarkerFollowsTheAim) {
    const glm::vec3 start = drone->position();
    EXPECT_EQ(gun->pos1, start + glm::vec3(1, 0, 0));
    EXPECT_EQ(gun->pos2, start + glm::vec3(-1, 0, 0));
    EXPECT_EQ(gun->pos3, start + glm::vec3(0, 1, 0));
    EXPECT_EQ(gun->pos4, start + glm::vec3(0, -1, 0));
    drone->getComponent<Rigidbody>()->isKinematic = true;
    // The drone moves 5 to the left while pos1 stays 1 to the right of the start. The ship is then
    // 6 to the side of the drone's own ray, and only the ray from pos1 can find it.
    drone->setPosition(start + glm::vec3(-5, 0, 0));
    // A ship on the line of the first extra ray, far from the drone's own.
    Node& ship = shipAt(start + glm::vec3(1, 0, 6));
    h.frame();
    EXPECT_EQ(gun->target.get(), ship.getComponent<ArTarget>());
    EXPECT_TRUE(ship.find("Targeted")->activeSelf());
    // At 12 to the side the ship is off all five rays, so the aim is lost and the marker must go
    // out.
    ship.setPosition(start + glm::vec3(12, 0, 6));
    h.frame();
    EXPECT_FALSE(gun->aim().has_value()) << gun->aim()->node->path();
    EXPECT_FALSE(ship.find("Targeted")->activeSelf());
}

// Each page rebinds its buttons to the step that comes next, so the walk depends on the order of
// clicks. Next and Close both lead onward: the second row reaches its page through Close.
TEST_F(Mission, TheTutorialWalksFromTheMapToTheMission) {
    ArDroneInvasionTutorial* t = tutorial();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(at("Panels/TutorialPanel").activeSelf());
    EXPECT_FALSE(at("ArMissionManager").activeSelf());
    struct Page {
        const char* click;
        const char* title;
        const char* body;
        const char* bound;
    } pages[] = {
        {"Panels/TutorialPanel/Next", "Map", "In the top right corner of screen is Map which shows location of enemy.",
         "Step2"},
        {"Panels/TutorialPanel/Close", "Find Enemy", "Press next button and find Enemy Landing position.", "Step3"},
    };
    for (const Page& p : pages) {
        click(p.click);
        EXPECT_EQ(get<Text>("Panels/TutorialPanel/Title").text, p.title);
        EXPECT_EQ(get<Text>("Panels/TutorialPanel/Body").text, p.body);
        EXPECT_EQ(t->boundStep(), p.bound);
        for (const PersistentCall& c : get<Button>("Panels/TutorialPanel/Close").onClick.persistentCalls)
            EXPECT_EQ(c.method, p.bound);
    }
    EXPECT_FALSE(at("Panels/TutorialPanel/Skip").activeSelf());
    click("Panels/TutorialPanel/Next");
    EXPECT_FALSE(at("Panels/TutorialPanel").activeSelf());
    EXPECT_TRUE(t->canCheckDistance);
    h.seconds(6.5);
    ASSERT_TRUE(t->enemyship);
    EXPECT_TRUE(t->enemyship->isChildOf(t->node()));
    // It rises, comes on, and stops 4 away.
    h.seconds(20);
    EXPECT_FALSE(t->enemyship->getComponent<AREnemy>()->canMove);
    // The ship stops once the gap drops below 4, and one frame of approach is far shorter than
    // 0.1, so it ends between 3.9 and 4.
    const float gap = glm::distance(t->enemyship->position(), drone->position());
    EXPECT_LT(gap, 4.0f);
    EXPECT_GT(gap, 3.9f);
    EXPECT_EQ(get<Text>("Panels/TutorialPanel/Title").text, "Target");
    EXPECT_EQ(get<Text>("Panels/TutorialPanel/Body").text,
              "Rotate and move Drone infront of enemy and press Fire Button");
    click("Panels/TutorialPanel/Next");
    EXPECT_FALSE(at("Panels/TutorialPanel").activeSelf());

    // The kill.
    auto& target = *t->enemyship->getComponent<ArTarget>();
    // One blow of 200 replaces twenty shots; the page must be back at once, with no frame in
    // between.
    target.TakeDamage(200);
    EXPECT_TRUE(at("Panels/TutorialPanel").activeSelf());
    EXPECT_EQ(get<Text>("Panels/TutorialPanel/Title").text, "Welldone Avicle");
    EXPECT_EQ(get<Text>("Panels/TutorialPanel/Next/Text").text, "Start");
    EXPECT_EQ(t->boundStep(), "Step6");

    // The mission: a landing after 1 s, then one every r seconds.
    Ref<ArDroneInvasionTutorial> gone = t;
    click("Panels/TutorialPanel/Next");
    EXPECT_FALSE(gone);
    EXPECT_TRUE(at("ArMissionManager").activeSelf());
    const int r = manager().spawnEvery;
    EXPECT_GE(r, 12);
    EXPECT_LE(r, 21);
    // The checks bracket both landings closely. With r = 12 they fall at about 0.9 and 1.1 s
    // around the first landing, then at 12.9 and 13.2 s around the second, due at 13 s.
    h.seconds(0.9);
    EXPECT_EQ(at("ArMissionManager").childCount(), 0u);
    h.seconds(0.2);
    EXPECT_EQ(at("ArMissionManager").childCount(), 1u);
    h.seconds(r - 0.2);
    EXPECT_EQ(at("ArMissionManager").childCount(), 1u);
    h.seconds(0.3);
    EXPECT_EQ(at("ArMissionManager").childCount(), 2u);
}

TEST_F(Mission, TheSpawnIntervalIsAWholeNumberFromTwelveToTwentyOne) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Each call draws a new interval. The set is sorted, so its ends are the smallest and
        // largest drawn, and a size of 10 shows that no whole number between them is left out.
        manager().CreateEnemy();
        seen.insert(manager().spawnEvery);
    }
    EXPECT_EQ(*seen.begin(), 12);
    EXPECT_EQ(*seen.rbegin(), 21);
    EXPECT_EQ(seen.size(), 10u);
}

// The fire button and the right stick's ring sit apart: a thumb on the ring never fires, and a
// press on the button never moves the stick.
namespace {
const char* const kLeftStick = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Left";
const char* const kRightStick = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Right";

// How far the point of `box` nearest a stick's round ring lies outside that ring (negative: inside).
float gapToRing(const Node& box, const Node& stick) {
    // Corners 0 and 2 are opposite, the low and the high one, which the clamp below relies on. The
    // radius is half the stick's width, so the stick's rectangle must be square for the ring to be
    // round.
    const auto b = engine::worldCorners(box);
    const auto ring = engine::worldCorners(stick);
    const glm::vec2 centre = (glm::vec2(ring[0]) + glm::vec2(ring[2])) * 0.5f;
    const float radius = (ring[2].x - ring[0].x) * 0.5f;
    // Clamping the ring's centre into the box gives the box's point nearest to it. With a radius
    // of 50 and that point 70 away the gap is 20; a centre inside the box gives -50.
    const glm::vec2 nearest = glm::clamp(centre, glm::vec2(b[0]), glm::vec2(b[2]));
    return glm::distance(nearest, centre) - radius;
}
} // namespace

TEST_F(Mission, TheFireButtonStaysClearOfTheRightStick) {
    EXPECT_GT(gapToRing(at("Canvas/FireButton"), at(kRightStick)), 0.0f);
}

// The score stays readable while the tutorial's pages are up, and on a taller screen too; the
// pages leave both sticks whole, since the player flies to the first ship while they show.
TEST_F(Mission, TheTutorialPagesLeaveTheScoreAndTheSticksInSight) {
    struct Case {
        int width, height;
    } screens[] = {{1280, 720}, {1920, 1080}, {1024, 768}};
    for (const Case& c : screens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        h.input().screen().width = c.width;
        h.input().screen().height = c.height;
        h.frames(2);
        // Corners can be measured on a hidden panel too, so this makes sure the pages really are
        // up.
        ASSERT_TRUE(at("Panels/TutorialPanel").activeInHierarchy());
        EXPECT_FALSE(overlap("Panels/TutorialPanel", "Canvas/Score"));
        EXPECT_FALSE(overlap("Canvas/Score", "Canvas/Back"));
        EXPECT_FALSE(overlap("Canvas/Score", "Canvas/MiniMap"));
        for (const char* stick : {kLeftStick, kRightStick})
            EXPECT_GT(gapToRing(at("Panels/TutorialPanel"), at(stick)), 0.0f) << stick;
    }
}

// The mini-map hides nothing of itself behind the park: its rim and face are opaque, each kind of
// mark has its own icon, icons on the rim stay whole inside the face, and the drone's arrowhead
// points the way the drone faces.
TEST_F(Mission, TheMiniMapIsOpaqueAndTellsLandingsShipsAndTheDronesHeadingApart) {
    Node& map = at("Canvas/MiniMap");
    for (const Image* image : map.getComponentsInChildren<Image>(true)) {
        EXPECT_FLOAT_EQ(image->color.w, 1.0f) << image->node().name();
        // The map must let touches through to whatever lies beneath it.
        EXPECT_FALSE(image->raycastTarget) << image->node().name();
    }
    // Puts a landing on the map, so that both kinds of mark are there to compare.
    get<ArEnemySpawner>("Canvas").SpawnButton();
    shipAt(drone->position() + glm::vec3(-30, 0, 5)); // far off: waits on the rim
    h.frame();

    const glm::vec2 centre = (glm::vec2(worldCorners(map)[0]) + glm::vec2(worldCorners(map)[2])) * 0.5f;
    const auto faceCorners = worldCorners(at("Canvas/MiniMap/Face"));
    const float faceRadius = (faceCorners[2].x - faceCorners[0].x) * 0.5f;
    std::set<std::string> sprites;
    for (const auto& dot : at("Canvas/MiniMap/Radar").children()) {
        if (!dot->activeSelf()) continue;
        sprites.insert(dot->getComponent<Image>()->sprite);
        const auto c = worldCorners(*dot);
        const glm::vec2 mid = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        const float half = (c[2].x - c[0].x) * 0.5f;
        // An icon is whole inside the face when its centre's distance plus half its width stays
        // within the radius: with a radius of 50 and a half width of 6, the centre may be at most
        // 44 out.
        EXPECT_LE(glm::distance(mid, centre) + half, faceRadius + 0.01f) << dot->getComponent<Image>()->sprite;
    }
    // The set holds each sprite once, however many dots share it. The drone's own icon is not
    // under Radar and so does not appear.
    EXPECT_EQ(sprites, (std::set<std::string>{"marker_landing", "marker_ship"}));

    // North up: a drone turned to the right (east) shows its arrowhead pointing right, one turned
    // round points down.
    const struct {
        float yaw;
        glm::vec2 onScreen;
    } headings[] = {{0, {0, 1}}, {90, {1, 0}}, {180, {0, -1}}, {-90, {-1, 0}}};
    Node& icon = at("Canvas/MiniMap/Drone");
    for (const auto& c : headings) {
        SCOPED_TRACE(c.yaw);
        // The flight model keeps its own heading and turns the drone to it every step.
        auto* flight = drone->getComponent<DroneMovement>();
        // Both are set, since with only one changed the drone would still be turning when it is
        // measured.
        flight->wantedYRotation = flight->currentYRotation = c.yaw;
        h.frames(2);
        // Confirms that the drone itself has turned before its arrowhead is judged; 0.99 allows
        // about 8 degrees.
        ASSERT_NEAR(glm::dot(drone->forward(), glm::quat(glm::radians(glm::vec3(0, c.yaw, 0))) * glm::vec3(0, 0, 1)),
                    1.0f, 0.01f);
        // The arrowhead's tip is the icon's own up. For a yaw of 90 it must go from (0, 1) to (1,
        // 0), a turn of -90 about the screen's axis, so the icon turns with the opposite sign.
        const glm::vec3 tip = icon.rotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(tip.x, c.onScreen.x, 0.05f);
        EXPECT_NEAR(tip.y, c.onScreen.y, 0.05f);
    }

    // The game over hides the drone: its arrowhead goes from the map with it.
    EXPECT_TRUE(icon.activeSelf());
    drone->setActive(false);
    h.frame();
    EXPECT_FALSE(icon.activeSelf());
}
