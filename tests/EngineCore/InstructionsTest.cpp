/*
 * Runs the single kinds of block and checks what they do to the drone, the variables, the sound
 * and the colours, and how they read their inputs. Instructions are placed under a trigger and
 * played, while operations are mostly evaluated directly and return text. Inputs are text as well:
 * what parses as a finite float counts as a number, and other text is a word with the value 0.
 * Many tests run a table of cases in one scene, so they put the drone back and destroy the trigger
 * between cases.
 */
#include "BlockFixture.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_ChangeColor.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"
#include "EngineCore/ZR_AudioManager.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_Number.h"
#include "EngineCore/ZR_TargetObject.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Dropdown.h"
#include "scenes/DroneTemplate.h"

#include <cmath>

using namespace engine;
using namespace avicle;
using avicle::testing::BlockFixture;

namespace {

class Program : public BlockFixture {
protected:
    // A play trigger holding one block of `cls` with its inputs typed in; run for `frames`.
    Node& runOne(const std::string& cls, std::vector<std::string> inputs, int frames = 1) {
        // The result is the inner block, not the trigger. Tests that need the trigger climb three
        // parents up from it, as the body lies two levels below the trigger.
        Node& t = trigger();
        Node& b = block(cls, &body(t));
        for (std::size_t i = 0; i < inputs.size(); ++i)
            type(b, static_cast<int>(i), inputs[i]);
        h.frame();
        play();
        // With 0 frames the stack has been played but not stepped, so a test can still change the
        // block before it runs for the first time.
        h.frames(frames);
        return b;
    }
    // Evaluates an operation that stands alone, outside a program. The frame lets the new block
    // set itself up before its inputs are typed and read.
    std::string operation(const std::string& cls, std::vector<std::string> inputs) {
        Node& op = block(cls);
        h.frame();
        for (std::size_t i = 0; i < inputs.size(); ++i)
            type(op, static_cast<int>(i), inputs[i]);
        return instruction(op).Operation();
    }
    // Works on the first drop-down among the header's children. A text that is not among the
    // options leaves the choice as it was; a block without a drop-down fails the test.
    void selectOption(Node& b, const std::string& text) {
        for (const auto& item : header(b).children())
            if (auto* d = item->getComponent<Dropdown>()) {
                for (std::size_t i = 0; i < d->options.size(); ++i)
                    if (d->options[i].text == text) d->setValue(static_cast<int>(i));
                return;
            }
        FAIL() << "no drop-down on " << b.name();
    }
};

// Compares axis by axis, so a failure names the axis. The default tolerance leaves room for the
// rounding that rotations bring.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(Program, MovesAndPositionsAreImmediate) {
    struct Case {
        const char* cls;
        std::vector<std::string> inputs;
        glm::vec3 position;
    } cases[] = {
        {"ZR_Ins_MoveForward", {"2.5"}, {0, 1, 2.5f}},
        {"ZR_Ins_MoveBackward", {"1"}, {0, 1, -1}},
        {"ZR_Ins_MoveUp", {"3"}, {0, 4, 0}},
        {"ZR_Ins_MoveDown", {"0.5"}, {0, 0.5f, 0}},
        {"ZR_Ins_MoveForward", {"far"}, {0, 1, 0}}, // a word moves by 0
        {"ZR_Ins_TranslateToPosition", {"4", "5", "-6"}, {4, 5, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The cases share one drone, and the moves are relative to where it stands, so it has to
        // go back to its starting point first.
        drone->setPosition({0, 1, 0});
        Node& b = runOne(c.cls, c.inputs);
        expectNear(drone->position(), c.position);
        // Three levels up is the trigger. Destroying it removes the whole program, which the next
        // case's Play would otherwise start again.
        h.engine().destroyImmediate(b.parent()->parent()->parent());
        h.frame();
    }
}

TEST_F(Program, TurnsAndRotations) {
    Node& t = trigger();
    Node& turn = block("ZR_Ins_TurnDirection", &body(t));
    Node& rotate = block("ZR_Ins_RotateAxis", &body(t));
    block("ZR_Ins_MoveForward", &body(t));
    h.frame();
    play();
    h.frame(); // right a quarter turn, then 90 more about Y: facing backwards
    expectNear(drone->forward(), {0, 0, -1});
    expectNear(drone->position(), {0, 1, -1});

    // The second run starts from where the first one ended, facing backwards at z = -1, so the
    // expected values below build on the ones above.
    selectOption(turn, "Left");
    selectOption(rotate, "X axis");
    type(rotate, 0, "-90");
    play();
    h.frame(); // left: facing +x; then nose up by 90 about its own x: forward is up
    expectNear(drone->forward(), {0, 1, 0});
    expectNear(drone->position(), {0, 2, -1});
}

TEST_F(Program, RepeatCounts) {
    // The count is cut to its whole part, so 2.99 gives two passes, and a negative one gives none.
    // 1e39 does not fit a float and is read as a word, like "two", which means no passes. For 200,
    // the trigger leaves 100 calls, shared by the loop and the move: 50 moves in the first frame.
    struct Case {
        const char* count;
        float moved;
        bool stillRunning;
    } cases[] = {{"3", 3, false},    {"0", 0, false},  {"two", 0, false},  {"2.5", 2, false},
                 {"2.99", 2, false}, {"-1", 0, false}, {"-2.5", 0, false}, {"1e39", 0, false},
                 {"200", 50, true}}; // 101 calls a frame: the rest next frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        drone->setPosition({0, 1, 0});
        Node& t = trigger();
        Node& loop = block("ZR_Ins_Repeat", &body(t));
        type(loop, 0, c.count);
        block("ZR_Ins_MoveForward", &body(loop));
        h.frame();
        play();
        h.frame();
        EXPECT_NEAR(drone->position().z, c.moved, 1e-4);
        EXPECT_EQ(stack(t).IsActive(), c.stillRunning);
        // The case with 200 passes is still running here and must be ended before its blocks are
        // destroyed.
        stop();
        h.engine().destroyImmediate(&t);
        h.frame();
    }
}

TEST_F(Program, ConditionsReadTheirTruthValues) {
    // The blocks differ in what they take as true: the plain if accepts "true" but not "True",
    // while the if with an else accepts "True" and "TRUE". A repeat-until whose condition holds
    // from the start skips its body.
    struct Case {
        const char* cls;
        const char* condition;
        float forward; // the first body moves forward, an else body moves up
        float up;
    } cases[] = {
        {"ZR_Ins_If", "1", 1, 0},     {"ZR_Ins_If", "true", 1, 0},       {"ZR_Ins_If", "True", 0, 0},
        {"ZR_Ins_If", "yes", 0, 0},   {"ZR_Ins_IfElse", "True", 1, 0},   {"ZR_Ins_IfElse", "TRUE", 1, 0},
        {"ZR_Ins_IfElse", "0", 0, 1}, {"ZR_Ins_RepeatUntil", "1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.condition);
        drone->setPosition({0, 1, 0});
        Node& t = trigger();
        Node& b = block(c.cls, &body(t));
        type(b, 0, c.condition);
        // Index 0 is the body of the first section. The if with an else has a second body, at
        // index 1.
        block("ZR_Ins_MoveForward", &body(b, 0));
        if (std::string(c.cls) == "ZR_Ins_IfElse") block("ZR_Ins_MoveUp", &body(b, 1));
        h.frame();
        play();
        h.frame();
        EXPECT_NEAR(drone->position().z, c.forward, 1e-4);
        EXPECT_NEAR(drone->position().y - 1.0f, c.up, 1e-4);
        EXPECT_FALSE(stack(t).IsActive());
        h.engine().destroyImmediate(&t);
        h.frame();
    }
}

TEST_F(Program, SlideForwardMovesWholeUnitsSmoothly) {
    runOne("ZR_Ins_SlideForward", {"-1"}, 6);
    // The first of the six frames only reaches the slide. The other five move it by a twelfth of a
    // unit each, so z is near -0.42.
    EXPECT_LT(drone->position().z, 0.0f);
    EXPECT_GT(drone->position().z, -1.0f); // part of the way after 0.1 s
    h.frames(20);
    EXPECT_NEAR(drone->position().z, -1.0f, 1e-3);
    const float end = drone->position().z;
    // Compared without a wide tolerance after 30 more frames, to show that the slide has come to
    // rest and does not creep on.
    h.frames(30);
    EXPECT_FLOAT_EQ(drone->position().z, end); // 2.5 would move 3 units; -1 moves one
}

TEST_F(Program, LookAtAndMoveTurnsTowardsTheDirection) {
    // This run only puts the block in place with its default direction. The test then chooses
    // another one, stops the program and restores the drone, so that the second run starts from a
    // known pose.
    Node& b = runOne("ZR_Cst_LookAtAndMove", {"2"});
    selectOption(b, "Right");
    stop();
    drone->setPosition({0, 1, 0});
    // The quaternion's arguments begin with w, so this is the identity: no rotation, facing +z.
    drone->setRotation(glm::quat(1, 0, 0, 0));
    play();
    h.frames(60);
    expectNear(drone->forward(), {1, 0, 0});
    EXPECT_GT(drone->position().x, 1.0f); // the first unit bends towards the new heading
    EXPECT_FALSE(stack(*b.parent()->parent()->parent()).IsActive());
}

TEST_F(Program, ColoursByName) {
    // The names are matched exactly, capitals included: "red" is not known and gives white. The
    // expected channels are bytes divided by 255.
    struct Case {
        const char* name;
        glm::vec4 colour;
    } cases[] = {
        {"Red", {1, 0, 0, 1}},
        {"Orange", {1, 0x7F / 255.0f, 0, 1}},
        {"Yellow", {1, 1, 0, 1}},
        {"Green", {0, 1, 0, 1}},
        {"Blue", {0, 0, 1, 1}},
        {"Violet", {0x8B / 255.0f, 0, 1, 1}},
        {"Indigo", {0x2E / 255.0f, 0x2B / 255.0f, 0x5F / 255.0f, 1}},
        {"red", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec4 got = ZR_Ins_ChangeColor::colorFor(c.name);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.colour[i], 1e-6) << c.name;
    }
    const glm::vec4 random = ZR_Ins_ChangeColor::colorFor("Random");
    EXPECT_FLOAT_EQ(random.w, 255.0f);
    // The channels of a random colour differ from call to call, so only their range can be
    // checked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(random[i], 0.0f);
        EXPECT_LE(random[i], 1.0f);
    }
}

TEST_F(Program, VariablesAddAsNumbersOrText) {
    auto* vars = ZR_VariablesManager::Instance();
    ASSERT_NE(vars, nullptr);
    // Two numbers are added; if either side is a word, the texts are joined, so "1" and "x" give
    // "1x". A variable that does not exist yet is created and takes the added text as its value.
    struct Case {
        const char* start; // nullptr: no such variable yet
        const char* add;
        const char* result;
    } cases[] = {
        {"5", "2", "7"}, {"ab", "2", "ab2"}, {nullptr, "2", "2"}, {"2.5", "0.25", "2.75"}, {"1", "x", "1x"}};
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, because the manager keeps the variables of the earlier ones.
        const std::string name = "v" + std::to_string(n++);
        SCOPED_TRACE(name);
        if (c.start) vars->AddOrUpdateVariable(name, c.start);
        Node& t = trigger();
        Node& add = block("ZR_Ins_AddVariable", &body(t));
        h.frame();
        Dropdown* d = header(add).child(1)->getComponent<Dropdown>();
        ASSERT_NE(d, nullptr);
        // Without this entry the name could not be chosen, as the list holds only variables the
        // manager knows.
        if (!c.start) d->addOptions(std::vector<std::string>{name}); // a name the manager does not know yet
        selectOption(add, name);
        type(add, 0, c.add);
        play();
        h.frame();
        EXPECT_TRUE(vars->ContainsVariable(name));
        EXPECT_EQ(vars->GetVariableStringValue(name), c.result);
        h.engine().destroyImmediate(&t);
        h.frame();
    }
}

// Before the player has made a variable, set and change have no name to work on: they make no
// nameless variable and the program goes on past them.
TEST_F(Program, SetAndChangeWithNoVariableMadeLeaveTheVariablesAlone) {
    auto* vars = ZR_VariablesManager::Instance();
    for (const char* cls : {"ZR_Ins_SetVariable", "ZR_Ins_AddVariable"}) {
        SCOPED_TRACE(cls);
        drone->setPosition({0, 1, 0});
        Node& t = trigger();
        Node& change = block(cls, &body(t));
        type(change, 0, "5");
        block("ZR_Ins_MoveForward", &body(t));
        h.frame();
        play();
        h.frame();
        // An entry under an empty name would show up here. The move behind the block then proves
        // that the program was not held up.
        EXPECT_TRUE(vars->variablesList.empty());
        EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
        stop();
        h.engine().destroyImmediate(&t);
        h.frame();
    }
}

TEST_F(Program, SetVariableListsTheVariablesInItsDropDown) {
    auto* vars = ZR_VariablesManager::Instance();
    vars->AddOrUpdateVariable("speed", "1");
    vars->AddOrUpdateVariable("height", "2");
    Node& t = trigger();
    Node& set = block("ZR_Ins_SetVariable", &body(t));
    h.frame();
    Dropdown* d = header(set).child(1)->getComponent<Dropdown>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->options.size(), 2u);
    // The options keep the order in which the variables were made; sorted by name, "height" would
    // come first.
    EXPECT_EQ(d->options[0].text, "speed");
    selectOption(set, "height");
    vars->AddOrUpdateVariable("fuel", "3"); // the list is refilled, the choice kept
    ASSERT_EQ(d->options.size(), 3u);
    // Refilling replaces the options, so the chosen text has to be found again in the new list;
    // otherwise the block would silently switch to another variable.
    EXPECT_EQ(d->selectedText(), "height");
    type(set, 0, "42");
    play();
    h.frame();
    EXPECT_EQ(vars->GetVariableStringValue("height"), "42");
}

TEST_F(Program, OperationsByTheirTables) {
    // Only "1" and "true" count as true in these logic rows, so "True" and "1" give "0". The not
    // operation goes by the kind of its input: truth values flip, other numbers change sign and
    // words are reversed. Multiplying a word by a number repeats it by the whole part, so "ab"
    // times 2.9 is "abab"; a negative count gives an empty text, and two words give "0". A random
    // draw from 1 to 1 has only one outcome.
    struct Case {
        const char* cls;
        std::vector<std::string> inputs;
        const char* result;
    } cases[] = {
        {"ZR_Op_And", {"true", "1"}, "1"},
        {"ZR_Op_And", {"True", "1"}, "0"},
        {"ZR_Op_Or", {"0", "true"}, "1"},
        {"ZR_Op_Or", {"0", "no"}, "0"},
        {"ZR_Op_Nand", {"1", "1"}, "0"},
        {"ZR_Op_Nand", {"1", "0"}, "1"},
        {"ZR_Op_Nor", {"0", "0"}, "1"},
        {"ZR_Op_Xor", {"1", "0"}, "1"},
        {"ZR_Op_Xor", {"1", "true"}, "0"},
        {"ZR_Op_Xnor", {"0", "x"}, "1"},
        {"ZR_Op_Not", {"abc"}, "cba"},
        {"ZR_Op_Not", {"2.5"}, "-2.5"},
        {"ZR_Op_Not", {"false"}, "1"},
        {"ZR_Op_Not", {"1"}, "0"},
        {"ZR_Op_Equal", {"cat", "dog"}, "0"}, // texts compare their characters
        {"ZR_Op_Equal", {"cat", "cat"}, "1"},
        {"ZR_Op_Equal", {"Cat", "cat"}, "0"},
        {"ZR_Op_Equal", {"3", "3.0"}, "1"},
        {"ZR_Op_Equal", {"3", "abc"}, "0"},
        {"ZR_Op_Equal", {"abc", "3"}, "0"},
        {"ZR_Op_Equal", {"3", "x3"}, "0"},
        {"ZR_Op_BiggerThan", {"10", "9"}, "1"},
        {"ZR_Op_BiggerThan", {"ab", "9"}, "1"},
        {"ZR_Op_BiggerThan", {"2", "9"}, "0"},
        {"ZR_Op_Sum", {"2", "3"}, "5"},
        {"ZR_Op_Sum", {"2", "x"}, "2x"},
        {"ZR_Op_Sum", {"0.1", "0.2"}, "0.3"},
        {"ZR_Op_Multiply", {"ab", "3"}, "ababab"},
        {"ZR_Op_Multiply", {"ab", "2.9"}, "abab"},
        {"ZR_Op_Multiply", {"ab", "-1"}, ""},
        {"ZR_Op_Multiply", {"2", "xy"}, "xyxy"},
        {"ZR_Op_Multiply", {"a", "b"}, "0"},
        {"ZR_Op_Multiply", {"2.5", "4"}, "10"},
        {"ZR_Op_Random", {"1", "1"}, "1"},
        {"ZR_Op_Random", {"a", "5"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.inputs[0]);
        EXPECT_EQ(operation(c.cls, c.inputs), c.result);
    }
}

TEST_F(Program, AnOperationInAnInputIsEvaluatedWhenRead) {
    Node& t = trigger();
    Node& cond = block("ZR_Ins_If", &body(t));
    block("ZR_Ins_MoveForward", &body(cond));
    // The editor drops the operation in place of the input, which it hides.
    Node& input = *header(cond).child(1);
    Node& equal = block("ZR_Op_Equal", &header(cond));
    // Inputs are matched by their order in the header, so the operation must take the sibling
    // place of the input it covers.
    equal.setSiblingIndex(input.siblingIndex());
    input.setActive(false);
    type(equal, 0, "4");
    type(equal, 1, "4");
    h.frame();
    // The header keeps a list of its inputs. It has to be gathered again after the swap, or the if
    // would go on reading the hidden input.
    header(cond).getComponent<ZR_BlockSectionHeader>()->UpdateInputsArray();
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
    // Only the operand changes and the list is not gathered again, so the new result can come only
    // from evaluating the operation during the run.
    type(equal, 1, "5");
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4); // now false: the body is skipped
}

TEST_F(Program, KeyTriggerAndKeyOperationUseTheChosenKey) {
    Node& t = trigger("ZR_Ins_WhenKeyPressed");
    block("ZR_Ins_MoveUp", &body(t));
    Node& op = block("ZR_Op_KeyPressed");
    h.frame();
    Dropdown* d = header(t).child(1)->getComponent<Dropdown>();
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->options.size(), 100u); // every key name
    EXPECT_EQ(d->selectedText(), "A");
    // The operation shares the trigger's default key, which is not held yet.
    EXPECT_EQ(instruction(op).Operation(), "0");
    h.keyDown(KeyCode::A);
    h.frame();
    EXPECT_EQ(instruction(op).Operation(), "1");
    h.frame();
    // The height starts at 1, so passing 1.5 takes at least one upward move. How many runs have
    // taken place by now is left open.
    EXPECT_GT(drone->position().y, 1.5f);
    h.keyUp(KeyCode::A);
    selectOption(t, "Space");
    // Lets a run that is still under way finish before the height is noted; a late move would
    // otherwise look as if the old key had started it.
    h.frames(2);
    const float y = drone->position().y;
    h.keyDown(KeyCode::A);
    h.frames(2);
    EXPECT_FLOAT_EQ(drone->position().y, y); // A no longer starts it
}

TEST_F(Program, JoystickButtonsStartTheirStacks) {
    Node& t = trigger("ZR_Ins_WhenJoystickKeyPressed");
    block("ZR_Ins_MoveForward", &body(t));
    Node& op = block("ZR_Op_JoystickKeyPressed");
    selectOption(t, "3");
    selectOption(op, "3");
    h.frame();
    auto* joystick = ZR_VirtualJoystick::instance();
    ASSERT_NE(joystick, nullptr);
    for (const auto& k : joystick->keys)
        ASSERT_TRUE(k);
    // The options count from 1 and the array from 0, so option "3" is keys[2]. Setting the flag
    // stands in for a finger on the button.
    joystick->keys[2]->isPressed = true;
    EXPECT_EQ(instruction(op).Operation(), "1");
    // One frame may go to noticing the button, so the stack gets a second one in which to step.
    h.frames(2);
    EXPECT_GT(drone->position().z, 0.5f);
    joystick->keys[2]->isPressed = false;
    EXPECT_EQ(instruction(op).Operation(), "0");
}

TEST_F(Program, PlaySoundPlaysTheChosenClip) {
    // No frame is run, so the default sound has not been started when the choice changes. The
    // stack is already active, and the program's first step reads the new choice.
    Node& b = runOne("ZR_Ins_PlaySound", {}, 0);
    Dropdown* d = header(b).child(1)->getComponent<Dropdown>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->options.size(), 3u);
    EXPECT_EQ(d->selectedText(), "Beep");
    selectOption(b, "Buzz");
    play();
    h.frame();
    auto* audio = ZR_AudioManager::instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->source->isPlaying());
    EXPECT_EQ(audio->source->clip->name(), "Buzz");
}

TEST_F(Program, SlideForwardTakesAFifthOfASecondAUnit) {
    Node& t = trigger();
    block("ZR_Ins_SlideForward", &body(t)); // 1 unit
    block("ZR_Ins_MoveUp", &body(t));
    h.frame();
    play();
    h.frame(); // the slide is reached: it moves from the next frame on
    for (int call = 1; call <= 12; ++call) {
        h.frame();
        // A fifth of a second is 12 frames at 60 a second, so a frame moves the drone by 1/12 of a
        // unit: 0.25 after three calls and 1 after twelve.
        EXPECT_NEAR(drone->position().z, call / 12.0f, 1e-4) << "call " << call;
    }
    EXPECT_NEAR(drone->position().y, 1.0f, 1e-4); // the unit's closing calls are still to come
    h.frames(3);
    EXPECT_NEAR(drone->position().y, 2.0f, 1e-4);
    // The calls that close the unit must not carry the drone further, so it stands at exactly one
    // unit when the next block runs.
    EXPECT_NEAR(drone->position().z, 1.0f, 1e-4);
}

TEST_F(Program, LookAndMoveWithANegativeDistanceMovesBackwards) {
    Node& b = runOne("ZR_Cst_LookAtAndMove", {"-2"}, 0); // looking "Up": along +z
    // Two units take 24 frames of movement plus a few calls around them, so 40 frames leave the
    // program time to end.
    h.frames(40);
    // The minus sign reverses the movement and not the heading: the drone still looks along +z
    // while it backs away.
    expectNear(drone->forward(), {0, 0, 1});
    EXPECT_NEAR(drone->position().z, -2.0f, 1e-3);
    EXPECT_FALSE(stack(*b.parent()->parent()->parent()).IsActive());
}

TEST_F(Program, AKeyTriggerStartsItsStackEveryFrameTheKeyIsHeld) {
    Node& t = trigger("ZR_Ins_WhenKeyPressed");
    block("ZR_Ins_MoveUp", &body(t));
    h.frame();
    h.keyDown(KeyCode::A);
    h.frames(6);
    const float held = drone->position().y;
    // Six frames held must give at least five runs, which leaves one frame for the key to be
    // noticed.
    EXPECT_GE(held, 1.0f + 5.0f); // a run a frame, each ending in its frame
    h.keyUp(KeyCode::A);
    h.frames(3);
    // A run already started when the key is let go may still add its one unit. After that the
    // height must stay put.
    EXPECT_LE(drone->position().y, held + 1.0f);
    const float after = drone->position().y;
    h.frames(3);
    EXPECT_FLOAT_EQ(drone->position().y, after);
}

TEST_F(Program, OperationsNestedThreeDeepAndInsideLoops) {
    // repeat 3 { move forward 1 + 2 × (3 + 1) }
    Node& t = trigger();
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    Node& move = block("ZR_Ins_MoveForward", &body(loop));
    // Each dropped operation replaces one input of the block before it, so reading the move's
    // distance evaluates the chain from the inside out: 3 + 1 = 4, 2 × 4 = 8, 1 + 8 = 9. Three
    // passes of 9 give 27.
    Node& sum = dropOperation(move, 0, "ZR_Op_Sum");
    type(sum, 0, "1");
    Node& product = dropOperation(sum, 1, "ZR_Op_Multiply");
    type(product, 0, "2");
    Node& inner = dropOperation(product, 1, "ZR_Op_Sum");
    type(inner, 0, "3");
    type(inner, 1, "1");
    h.frame();
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 27.0f, 1e-3);
    type(inner, 1, "x"); // 3x: a word, so 2 × "3x" is "3x3x" and the sum "13x3x": no move
    play();
    h.frame();
    EXPECT_NEAR(drone->position().z, 27.0f, 1e-3);
    EXPECT_EQ(instruction(sum).Operation(), "13x3x");
}

TEST_F(Program, AReadOfAnOperationEvaluatesItOnce) {
    Node& move = block("ZR_Ins_MoveForward");
    Node& random = dropOperation(move, 0, "ZR_Op_Random");
    type(random, 0, "0");
    type(random, 1, "1000");
    h.frame();
    const auto* inputs = instruction(move).Section0Inputs();
    ASSERT_NE(inputs, nullptr);
    ASSERT_EQ(inputs->size(), 1u);
    for (int i = 0; i < 50; ++i) {
        // One call returns the text, the number and the kind together. Reading them through
        // separate evaluations would draw several random numbers that do not belong together.
        const ZR_InputValues v = (*inputs)[0]->InputValues();
        // A start value outside the range from 0 to 1000, so that it cannot be mistaken for a
        // draw.
        float parsed = -1.0f;
        ASSERT_TRUE(ZR_Number::TryParse(v.stringValue, parsed));
        EXPECT_FLOAT_EQ(parsed, v.floatValue); // the text and the number of one draw
        EXPECT_FALSE(v.isText);
    }
}

TEST_F(Program, NumbersBeyondAFloatReadAsText) {
    Node& b = block("ZR_Ins_MoveForward");
    h.frame();
    const auto* inputs = instruction(b).Section0Inputs();
    ASSERT_NE(inputs, nullptr);
    // Forty digits make a number near 1e40, while the largest float is about 3.4e38. It is too
    // large without being written with an exponent.
    const std::string fortyNines(40, '9');
    for (const std::string& text : {std::string("1e39"), std::string("-1e39"), fortyNines, std::string("inf"),
                                    std::string("Infinity"), std::string("NaN"), std::string("1e400")}) {
        type(b, 0, text);
        const ZR_InputValues v = (*inputs)[0]->InputValues();
        EXPECT_TRUE(v.isText) << text;
        EXPECT_EQ(v.floatValue, 0.0f) << text;
        EXPECT_EQ((*inputs)[0]->FloatValue(), 0.0f) << text;
    }
    // Starts at 5 to show that a failed parse overwrites its result with 0 instead of leaving the
    // old value in place.
    float f = 5.0f;
    EXPECT_FALSE(ZR_Number::TryParse("1e39", f));
    EXPECT_EQ(f, 0.0f);
    auto* vars = ZR_VariablesManager::Instance();
    // A variable stores the text as given and follows the same rule when read as a number.
    vars->AddOrUpdateVariable("huge", "1e39");
    EXPECT_TRUE(vars->GetVariableValues("huge").isText);
    EXPECT_EQ(vars->GetVariableValues("huge").floatValue, 0.0f);
    EXPECT_EQ(vars->GetVariableFloatValue("huge"), 0.0f);
    // Results beyond a float are words too.
    EXPECT_EQ(operation("ZR_Op_Sum", {"3e38", "3e38"}), "Infinity");
    EXPECT_EQ(operation("ZR_Op_Multiply", {"-1e20", "1e20"}), "-Infinity");
    float drawn = 0.0f;
    // Both bounds fit a float but the distance between them, 6e38, does not. The draw must still
    // come out as a finite number, since infinity would not parse.
    EXPECT_TRUE(ZR_Number::TryParse(operation("ZR_Op_Random", {"-3e38", "3e38"}), drawn));
}

TEST_F(Program, NoProgramTakesTheDroneBeyondAFiniteNumber) {
    Node& t = trigger();
    Node& far = block("ZR_Ins_MoveForward", &body(t));
    type(far, 0, "1e39"); // a word: no move
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    type(loop, 0, "4");
    Node& big = block("ZR_Ins_MoveUp", &body(loop));
    type(big, 0, "3e38"); // the third of these would leave the floats
    // The angle is also far beyond any usual turn. The rotation must stay finite, because a broken
    // one would spoil the direction of the moves that follow.
    Node& spin = block("ZR_Ins_RotateAxis", &body(loop));
    type(spin, 0, "3e38");
    Node& slide = block("ZR_Ins_SlideForward", &body(t));
    type(slide, 0, "3e38");
    h.frame();
    play();
    h.frames(30);
    const glm::vec3 p = drone->position();
    const glm::quat q = drone->rotation();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(p[i])) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(q[i])) << i;
    // Being finite is not enough, as a drone that had ignored the moves would pass too. One
    // coordinate must show that the huge distance was really covered.
    EXPECT_GT(std::abs(p.x) + std::abs(p.y) + std::abs(p.z), 1e38f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(drone->lossyScale()[i]));
}

TEST_F(Program, VariableBlocksUseTheVariableTheirDropDownShows) {
    // The blocks are placed first; the variable is made afterwards, which refills their lists.
    Node& t = trigger();
    Node& set = block("ZR_Ins_SetVariable", &body(t));
    type(set, 0, "5");
    Node& change = block("ZR_Ins_AddVariable", &body(t));
    type(change, 0, "2");
    h.frame();
    auto* vars = ZR_VariablesManager::Instance();
    vars->AddOrUpdateVariable("score", "0");
    for (Node* b : {&set, &change}) {
        Dropdown* d = header(*b).child(1)->getComponent<Dropdown>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->selectedText(), "score");
        // The name the block works with must be the one on display, even though the player has not
        // touched the drop-down since the list was filled.
        EXPECT_EQ(instruction(*b).Section0Inputs()->front()->StringValue(), "score");
    }
    play();
    h.frame();
    // Set gives 5 and change then adds 2. If only one of the blocks had picked up the name, the
    // result would be 5 or 2.
    EXPECT_EQ(vars->GetVariableStringValue("score"), "7");
    EXPECT_FALSE(vars->ContainsVariable(""));
}

TEST_F(Program, ChangeColourPaintsTheBodyOfItsTarget) {
    // The drone of the scene, as its template makes it: the body is one part among many.
    MeshRenderer* bodyRenderer = droneBodyRenderer(*drone);
    ASSERT_NE(bodyRenderer, nullptr);
    // Kept from before the run, to check later that painting gave this drone a material of its own
    // and left the common one as it was.
    const std::shared_ptr<Material> shared = bodyRenderer->sharedMaterial();
    const glm::vec4 sharedColour = shared->color();
    auto* propRenderer =
        drone->find("Model/AnimatedModel/PropellerFrontLeft/Blade")->getComponent<MeshRenderer>();
    ASSERT_NE(propRenderer, nullptr);
    const glm::vec4 propColour = propRenderer->material()->color();
    Node& light = drone->addChild("Light"); // drawn too, and found before the body
    // Placed first among the children, so a search that simply took the first renderer it met
    // would paint the light and fail the check below.
    light.setSiblingIndex(0);
    auto* lightRenderer = light.addComponent<MeshRenderer>();
    lightRenderer->setSharedMaterial(Material::create("Light"));
    runOne("ZR_Ins_ChangeColor", {});
    // Nothing was chosen in the drop-down, so the block paints its default, red. The propeller and
    // the light must keep the colours they had.
    EXPECT_EQ(bodyRenderer->material()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(propRenderer->material()->color(), propColour);
    EXPECT_EQ(lightRenderer->material()->color(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(shared->color(), sharedColour); // another drone of the same template keeps its colour

    // A target that draws itself takes the colour on its own material.
    Node& box = h.root("Box");
    auto* boxRenderer = box.addComponent<MeshRenderer>();
    box.addComponent<ZR_TargetObject>();
    Node& t = trigger();
    Node& paint = block("ZR_Ins_ChangeColor", &body(t));
    selectOption(paint, "Blue");
    h.frame();
    // The trigger lies in the drone's environment, so the box has to be set as its target by hand.
    // The release flattens the stack again, which hands the new target on before Play.
    stack(t).SetTargetObject(box.getComponent<ZR_TargetObject>());
    release();
    // The first program is still in the scene and runs along with this one, but it paints the
    // drone and not the box.
    play();
    h.frame();
    EXPECT_EQ(boxRenderer->material()->color(), glm::vec4(0, 0, 1, 1));
}
