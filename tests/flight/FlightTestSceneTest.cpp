/*
 * Loads the whole flight scene and works it from the outside, with injected touches and keys, then
 * reads the result from the drone's command flags, heading and position. That covers the path from
 * the sticks through the input axes to the flight model, as the scene builder has wired it. The
 * fixture loads the scene anew for every test, so a test may switch stick directions or move the
 * drone freely. The remaining tests check what the scene contains: its ground, obstacles, light,
 * sky and button symbols.
 */
#include "FlightFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchJoystick.h"
#include "platform/ui/Text.h"

#include <map>

using namespace engine;
using namespace avicle;

namespace {

constexpr const char* kSticks = "Stik-Rig/Stik-Canvas/Stik-Panel/";

// The real "FlightTest" scene, loaded through its builder.
class FlightTestScene : public ::testing::Test {
protected:
    // Types are registered before the scene is built from them, and two frames then let its
    // components start. A fatal assertion in SetUp keeps the test body from running, so the tests
    // can use drone and flight without checking them again.
    void SetUp() override {
        registerAll();
        h.loadScene("FlightTest");
        h.frames(2);
        drone = h.find("Drone");
        ASSERT_NE(drone, nullptr);
        flight = drone->getComponent<DroneMovement>();
    }
    Rigidbody& body() { return *drone->getComponent<Rigidbody>(); }
    // A finger on a stick's centre, pushed `by` pixels and held there.
    void push(const char* stick, glm::vec2 by) {
        const glm::vec2 centre =
            std::string(stick) == "Joystick-Left" ? glm::vec2(220, 220) : glm::vec2(1060, 220);
        h.input().injectTouch(1, TouchPhase::Began, centre);
        h.frame();
        h.input().injectTouch(1, TouchPhase::Moved, centre + by);
    }
    void letGo() {
        h.input().injectTouch(1, TouchPhase::Ended, {0, 0});
        h.frames(2);
    }

    engine::testing::Harness h;
    Node* drone = nullptr;
    DroneMovement* flight = nullptr;
};

} // namespace

TEST_F(FlightTestScene, TheLessonLayoutLeftStickClimbsAndTurnsRightStickFlies) {
    struct Case {
        const char* stick;
        glm::vec2 push;
        const char* flag;
    } cases[] = {
        {"Joystick-Left", {0, 110}, "I"},   {"Joystick-Left", {0, -110}, "K"},
        {"Joystick-Left", {-110, 0}, "J"},  {"Joystick-Left", {110, 0}, "L"},
        {"Joystick-Right", {0, 110}, "W"},  {"Joystick-Right", {0, -110}, "S"},
        {"Joystick-Right", {-110, 0}, "A"}, {"Joystick-Right", {110, 0}, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stick) + " " + c.flag);
        const glm::vec3 start = drone->position();
        const float yaw = flight->currentYRotation;
        push(c.stick, c.push);
        h.seconds(1.5);
        // Collects every raised flag, not just the expected one, so a push that leaks into a
        // second command, such as a climb that also turns, fails the comparison.
        const std::string held = std::string(flight->W ? "W" : "") + (flight->S ? "S" : "") +
                                 (flight->A ? "A" : "") + (flight->D ? "D" : "") + (flight->I ? "I" : "") +
                                 (flight->K ? "K" : "") + (flight->J ? "J" : "") + (flight->L ? "L" : "");
        EXPECT_EQ(held, c.flag);
        const glm::vec3 moved = drone->position() - start;
        // The heading is not wrapped at 360, so a plain difference gives the turn even when it
        // crosses north.
        const float turned = flight->currentYRotation - yaw;
        const std::string f = c.flag;
        if (f == "I") {
            EXPECT_GT(moved.y, 1.0f);
        } else if (f == "K") {
            EXPECT_LT(moved.y, -1.0f);
        } else if (f == "J") {
            EXPECT_LT(turned, -30.0f);
        } else if (f == "L") {
            EXPECT_GT(turned, 30.0f);
        } else {
            // Along the drone's own axes, whichever way it faces now.
            const glm::vec3 local = glm::inverse(drone->rotation()) * moved;
            const glm::vec3 expected = f == "W"   ? glm::vec3(0, 0, 1)
                                       : f == "S" ? glm::vec3(0, 0, -1)
                                       : f == "A" ? glm::vec3(-1, 0, 0)
                                                  : glm::vec3(1, 0, 0);
            EXPECT_GT(glm::dot(local, expected), 2.0f);
            EXPECT_NEAR(turned, 0.0f, 0.5f);
        }
        letGo();
        // Lets the drone come to rest, since any speed left over would count towards the next
        // case's distance.
        h.seconds(3);
    }
}

// Repeats the push that climbs more than a metre in the test above, with one direction switched
// off, so the unchanged height is down to the switch.
TEST_F(FlightTestScene, ASwitchedOffDirectionOfTheLeftStickDoesNotClimb) {
    auto* left = h.find(std::string(kSticks) + "Joystick-Left")->getComponent<TouchJoystick>();
    left->setDirection(JoystickDirection::Up, false);
    const float y = drone->position().y;
    push("Joystick-Left", {0, 110});
    h.seconds(1);
    EXPECT_FALSE(flight->I);
    EXPECT_NEAR(drone->position().y, y, 0.01f);
}

// One key press drives both drones: the scene's drone through the stick axes, the other by reading
// keys directly. The stick route eases, so its turn must end promptly and come close to the direct
// one.
TEST_F(FlightTestScene, KeyboardTurningStopsSoonAfterTheKeyIsReleased) {
    // The same turn flown by the keys source, on a drone of its own far away.
    Node& keysDrone = h.engine().instantiate(*h.engine().resources().loadTemplate("Drones/Drone"));
    keysDrone.setPosition({50, 20, 50});
    DroneMovement& keys = *keysDrone.getComponent<DroneMovement>();
    h.frame();
    ASSERT_TRUE(flight->joystick_turned_on);
    ASSERT_FALSE(keys.joystick_turned_on);

    for (KeyCode k : {KeyCode::L, KeyCode::J}) {
        SCOPED_TRACE(keyCodeName(k));
        const float sceneStart = flight->wantedYRotation, keysStart = keys.wantedYRotation;
        h.keyDown(k);
        h.seconds(1);
        h.keyUp(k);
        // Time for the eased axis to fall back to zero. From here on the commanded heading must
        // stand still, while the drone's actual heading may still be catching up.
        h.seconds(0.3);
        const float commanded = flight->wantedYRotation;
        h.seconds(2);
        EXPECT_FLOAT_EQ(flight->wantedYRotation, commanded); // no turn commanded 0.3 s after release
        EXPECT_NEAR(flight->currentYRotation, commanded, 0.05f);
        // About as far as the keys source turns (the stick eases in, so a little less).
        const float sceneTurn = flight->wantedYRotation - sceneStart;
        const float keysTurn = keys.wantedYRotation - keysStart;
        // A full second of turning is 50 * 2.5 = 125 degrees, less a little for easing. The
        // scene's drone may fall up to 25 degrees behind that but not turn further.
        EXPECT_GT(std::abs(keysTurn), 100.0f);
        EXPECT_LE(std::abs(sceneTurn), std::abs(keysTurn) + 0.01f);
        EXPECT_GT(std::abs(sceneTurn), std::abs(keysTurn) - 25.0f);
        // The comparisons above drop the sign; a positive product means that both drones turned
        // the same way.
        EXPECT_GT(sceneTurn * keysTurn, 0.0f);
    }
}

TEST_F(FlightTestScene, TheWorldHasAGroundGridObstaclesLightAndSky) {
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->backgroundColor, Camera().backgroundColor); // a sky of its own
    const Node* sun = h.find("Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getComponent<Light>()->type, LightType::Directional);
    const Node* ground = h.find("Floor/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getComponent<MeshRenderer>()->mesh, PrimitiveMesh::Plane);
    EXPECT_EQ(h.find("Floor/Grid")->childCount(), 42);
    const Node* obstacles = h.find("Obstacles");
    ASSERT_NE(obstacles, nullptr);
    // The minimum also keeps the loop below from passing on an empty node. An obstacle carries its
    // collider itself and its visible mesh on a child named Shape.
    EXPECT_GE(obstacles->childCount(), 5);
    for (const auto& o : obstacles->children()) {
        SCOPED_TRACE(o->name());
        EXPECT_NE(o->getComponent<BoxCollider>(), nullptr);
        EXPECT_NE(o->find("Shape")->getComponent<MeshRenderer>(), nullptr);
    }
}

TEST_F(FlightTestScene, TheDroneFliesForwardThroughTheGate) {
    h.keyDown(KeyCode::W);
    h.seconds(4);
    // Four seconds at no more than about 10 m/s give up to 40 m, so 25 leaves room for speeding up
    // yet needs the gate to be passed. Touching a post would slow the drone or push it off x = 0.
    EXPECT_GT(drone->position().z, 25.0f); // past the gate at 20
    EXPECT_NEAR(drone->position().x, 0.0f, 0.05f);
    EXPECT_EQ(h.errorCount(), 0);
}

// The button layouts show what each button does: arrows to fly and climb, round arrows to turn.
TEST_F(FlightTestScene, EveryFlightButtonShowsWhatItsKeyDoes) {
    const std::map<KeyCode, std::string> symbols = {
        {KeyCode::W, "\xE2\x96\xB2"}, {KeyCode::I, "\xE2\x96\xB2"}, {KeyCode::S, "\xE2\x96\xBC"},
        {KeyCode::K, "\xE2\x96\xBC"}, {KeyCode::A, "\xE2\x97\x80"}, {KeyCode::D, "\xE2\x96\xB6"},
        {KeyCode::J, "\xE2\x86\xBA"}, {KeyCode::L, "\xE2\x86\xBB"}};
    int buttons = 0;
    for (const char* set : {"LeftButtons", "RightButtons", "LeftButtons1", "RightButtons1"}) {
        Node* cross = h.find(std::string(kSticks) + set);
        ASSERT_NE(cross, nullptr) << set;
        for (const auto& b : cross->children()) {
            auto* button = b->getComponent<TouchButton>();
            ASSERT_NE(button, nullptr) << set << "/" << b->name();
            Node* symbol = b->find("Symbol");
            ASSERT_NE(symbol, nullptr) << set << "/" << b->name();
            EXPECT_EQ(symbol->getComponent<Text>()->text, symbols.at(button->key)) << set << "/" << b->name();
            EXPECT_FALSE(symbol->getComponent<Text>()->raycastTarget); // the press goes to the button
            ++buttons;
        }
    }
    // Four crosses of four buttons. The count catches a cross with no children, which the loop
    // would pass over silently.
    EXPECT_EQ(buttons, 16);
}
