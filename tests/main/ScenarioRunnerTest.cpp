/*
 * Feeds short scripts to ScenarioRunner and checks its exit code, its two output streams and the
 * state it leaves in the engine. The fixture's run makes a new runner for each script over one
 * shared Harness, whose scenes come from testScenes and carry the small components Gauge and
 * Faulty. Code 0 is a pass, 1 a failed expectation or a logged error, and 2 a script that can't be
 * carried out. The DumpScene tests call dumpSceneCommand without the fixture and look for a scene
 * that testScenes doesn't have.
 */
#include "main/ScenarioRunner.h"

#include "main/Commands.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Json.h"
#include "platform/core/Reflection.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using namespace engine;
using avicle::ScenarioRunner;
using engine::testing::Harness;

namespace {

// Holds one field of each kind that the scripts read or write: number, flag, text, vector, list
// and node reference. Tests compare against these starting values, so changing one means changing
// the expected output too.
class Gauge : public Component {
    ENGINE_COMPONENT(Gauge)
public:
    float speed = 2.5f;
    int count = 3;
    bool armed = false;
    std::string label = "ready";
    glm::vec3 offset{1, 2, 2};
    std::vector<float> marks{1.0f, 2.0f};
    Ref<Node> target;
    // Left out of reflect, so scripts can't read it by name. Tests check it through the component
    // itself.
    int pushes = 0;
    // The strings given here are the names that scripts use after "Gauge.", and they are matched
    // exactly: "Push" is found, "push" is not.
    void reflect(Reflector& r) override {
        r.field("speed", speed);
        r.field("count", count);
        r.field("armed", armed);
        r.field("label", label);
        r.field("offset", offset);
        r.field("marks", marks);
        r.ref("target", target);
        r.method("Push", &Gauge::Push);
        r.method("PushBy", &Gauge::PushBy);
    }
    // Makes speed a frame counter: 2.5 after loading, 4.5 two frames later.
    void Update() override { speed += 1.0f; }
    void Push() {
        ++pushes;
        // The expect-log command looks for this text, so "pushed 1" also proves that the count was
        // raised before logging.
        Debug::log("pushed " + std::to_string(pushes));
    }
    void PushBy(int n) { pushes += n; }
};

// Throws from every Update: the frame loop catches it and logs an error.
class Faulty : public Component {
    ENGINE_COMPONENT(Faulty)
public:
    void Update() override { throw std::runtime_error("the rotor is missing"); }
};

// The order matters twice. Child order decides index paths, so Canvas/#0/#1 is Panel's second
// child, and the order of the add calls is the order in which the unknown-scene message lists the
// names.
SceneRegistry testScenes() {
    SceneRegistry r;
    r.add("Bench", [](Scene& s) {
        Node& canvas = s.createNode("Canvas");
        Node& panel = canvas.addChild("Panel");
        panel.addChild("First");
        Node& second = panel.addChild("Second");
        second.setTag("Finish");
        second.addComponent<Gauge>();
        Node& hidden = canvas.addChild("Hidden");
        // An inactive node lets a test show that name: lookups find it all the same.
        hidden.setActive(false);
    });
    r.add("Other", [](Scene& s) { s.createNode("Alone"); });
    r.add("Broken", [](Scene& s) { s.createNode("Drone").addComponent<Faulty>(); });
    return r;
}

class Scenario : public ::testing::Test {
protected:
    void SetUp() override { ComponentRegistry::global().add<Gauge>(); }
    // The runner is new each time but the engine is not, so the loaded scene and held keys carry
    // over from one call to the next. Messages name the script "t.scenario", followed by the line
    // number counted from 1.
    int run(const std::string& text) {
        out.str("");
        err.str("");
        ScenarioRunner runner(h.engine(), out, err, avicle::ScenarioHooks{});
        return runner.runText(text, "t.scenario");
    }
    // Must stay declared before h: members are built in this order, and h is given a pointer to
    // the registry. They are destroyed in reverse, so the registry also outlives the harness.
    SceneRegistry registry = testScenes();
    Harness h{{.scenes = &registry}};
    std::ostringstream out, err;
};

} // namespace

TEST_F(Scenario, GetPrintsJsonValues) {
    // The output repeats each path as the script wrote it, not the node it resolved to. The
    // magnitude of (1, 2, 2) is the root of 1 + 4 + 4, which is 3, and speed is still 2.5 because
    // loading the scene runs no Update.
    ASSERT_EQ(run("scene Bench\n"
                  "get Canvas/Panel/Second Gauge.speed\n"
                  "get tag:Finish Gauge.offset\n"
                  "get name:Hidden Node.active\n"
                  "get Canvas/#0/#1 Gauge.label\n"
                  "get type:Gauge Gauge.offset.magnitude\n"
                  "get Canvas/Panel/Second Gauge.marks\n"
                  "get Canvas/Panel/Second Gauge.target\n"
                  "get Canvas/Panel Node.childCount\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "Canvas/Panel/Second Gauge.speed = 2.5\n"
                         "tag:Finish Gauge.offset = [1,2,2]\n"
                         "name:Hidden Node.active = false\n"
                         "Canvas/#0/#1 Gauge.label = \"ready\"\n"
                         "type:Gauge Gauge.offset.magnitude = 3\n"
                         "Canvas/Panel/Second Gauge.marks = [1,2]\n"
                         "Canvas/Panel/Second Gauge.target = null\n"
                         "Canvas/Panel Node.childCount = 2\n"
                         "script passed: 0 expectations\n");
}

TEST_F(Scenario, SetCallAndExpect) {
    // Setting offset.x after the whole vector turns [0, 3, 4] into [9, 3, 4], which shows that a
    // part can be written without losing the rest. Two frames bring speed from 2.5 to 4.5. Half a
    // second should add about 30 more, reaching 34.5, and the bound of 34 leaves a little room in
    // the frame count.
    const int code = run("scene Bench   # a comment after a command\n"
                         "# a whole-line comment\n"
                         "set tag:Finish Gauge.count 7\n"
                         "set tag:Finish Gauge.offset [0, 3, 4]\n"
                         "set tag:Finish Gauge.offset.x 9\n"
                         "set tag:Finish Gauge.label \"two words\"\n"
                         "set tag:Finish Gauge.target Canvas/Panel/First\n"
                         "set tag:Finish Gauge.marks [5, 6, 7]\n"
                         "set tag:Finish Node.localPosition [1, 2, 3]\n"
                         "call tag:Finish Gauge.Push\n"
                         "call tag:Finish Gauge.PushBy 4\n"
                         "expect tag:Finish Gauge.count == 7\n"
                         "expect tag:Finish Gauge.offset == [9, 3, 4]\n"
                         "expect tag:Finish Gauge.offset.y > 2.5\n"
                         "expect tag:Finish Gauge.label == \"two words\"\n"
                         "expect tag:Finish Gauge.target == Canvas/Panel/First\n"
                         "expect tag:Finish Gauge.marks.2 == 7\n"
                         "expect tag:Finish Gauge.marks.length == 3\n"
                         "expect tag:Finish Node.position.z == 3\n"
                         "expect tag:Finish Gauge.enabled == true\n"
                         "expect-log pushed 1\n"
                         "frames 2\n"
                         "expect tag:Finish Gauge.speed == 4.5 0.001\n"
                         "seconds 0.5\n"
                         "expect tag:Finish Gauge.speed >= 34\n");
    EXPECT_EQ(code, 0) << err.str();
    // The total includes expect-log: eleven expect lines and one log check make 12.
    EXPECT_NE(out.str().find("script passed: 12 expectations"), std::string::npos);
}

TEST_F(Scenario, AFailedExpectExitsOneWithTheLineTheActualAndTheExpected) {
    // The difference between 2.5 and 3 is 0.5, outside the tolerance of 0.1. The count line would
    // fail as well, since count is 3, but the exact comparison of err shows that the script stops
    // at its first failure.
    EXPECT_EQ(
        run("scene Bench\nexpect tag:Finish Gauge.speed == 3 0.1\nexpect tag:Finish Gauge.count == 0\n"), 1);
    EXPECT_EQ(err.str(), "t.scenario:2: expect failed: expect tag:Finish Gauge.speed == 3 0.1\n"
                         "  actual:   2.5\n"
                         "  expected: == 3 within 0.1\n");
    EXPECT_EQ(run("scene Bench\nexpect-log never written\n"), 1);
    EXPECT_NE(err.str().find("t.scenario:2:"), std::string::npos);
}

TEST_F(Scenario, ScriptErrorsExitTwoAndNameTheLine) {
    // Each script has one mistake, and the message must match in full, with nothing before or
    // after it. The prefix gives the line of the bad command, which is 1 for the unknown scene and
    // 2 where a valid scene line comes first.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"scene Bench\nfly away\n", "t.scenario:2: unknown command 'fly'"},
        {"scene Bench\nget Canvas/Nope Gauge.speed\n", "t.scenario:2: unknown path 'Canvas/Nope'"},
        {"scene Bench\nget tag:Finish Gauge.nope\n", "t.scenario:2: no field nope in Gauge"},
        {"scene Bench\nget tag:Finish Rotor.speed\n", "t.scenario:2: no component Rotor on 'tag:Finish'"},
        {"scene Bench\nset tag:Finish Gauge.count many\n", "t.scenario:2: bad number: many"},
        {"scene Bench\nframes ten\n", "t.scenario:2: bad number 'ten'"},
        {"scene Bench\nset tag:Finish Gauge.count\n",
         "t.scenario:2: missing argument: set PATH COMPONENT.FIELD VALUE"},
        {"scene Bench\nkey down\n", "t.scenario:2: missing argument: key down|up|tap NAME"},
        {"scene Bench\nkey down Q7\n", "t.scenario:2: unknown key 'Q7'"},
        {"scene Nowhere\n", "t.scenario:1: unknown scene 'Nowhere'; registered scenes: Bench, Other, Broken"},
        {"scene Bench\ncall tag:Finish Gauge.Jump\n", "t.scenario:2: no operation Jump in Gauge"},
        {"scene Bench\nspawn Blocks/None /\n", "t.scenario:2: unknown resource 'Blocks/None'"},
        {"scene Bench\nexpect tag:Finish Gauge.speed ~ 3\n", "t.scenario:2: unknown comparison '~'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), 2);
        EXPECT_EQ(err.str(), std::string(c.message) + "\n");
    }
}

// `call` runs the operation of exactly that name, and only it; any other name is refused with the
// engine's error and calls nothing.
TEST_F(Scenario, CallRunsTheOperationOfThatNameOnly) {
    // The refused names differ from a real one by case, by a missing letter or by extra letters,
    // so neither loose nor prefix matching would pass.
    struct Case {
        const char* line;
        int code;
        int pushes;
        const char* error;
    } cases[] = {
        {"call tag:Finish Gauge.Push", 0, 1, ""},
        {"call tag:Finish Gauge.PushBy 4", 0, 4, ""},
        {"call tag:Finish Gauge.push", 2, 0, "t.scenario:2: no operation push in Gauge\n"},
        {"call tag:Finish Gauge.Pus", 2, 0, "t.scenario:2: no operation Pus in Gauge\n"},
        {"call tag:Finish Gauge.PushByFour", 2, 0, "t.scenario:2: no operation PushByFour in Gauge\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Loading Bench again makes a fresh Gauge, so pushes counts from 0 in every case.
        EXPECT_EQ(run(std::string("scene Bench\n") + c.line + "\n"), c.code);
        EXPECT_EQ(err.str(), c.error);
        // Looked up after each run, because the scene load replaces the node from the case before.
        Node* gauge = h.engine().findByName("Second");
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->getComponent<Gauge>()->pushes, c.pushes);
    }
}

TEST_F(Scenario, SpawnAndParentBuildTrees) {
    h.engine().resources().registry().addTemplate("Blocks/Test", [](Node& root) { root.addChild("Body"); });
    // A parent of / puts the node at the top of the scene. Loose brings its own Body when it moves
    // under Block1/Body, hence the path ending in Loose/Body. The trailing 0 on the last parent
    // command is a sibling index, which moves Second ahead of First within the same Panel.
    ASSERT_EQ(run("scene Bench\n"
                  "spawn Blocks/Test Canvas/Panel Block1\n"
                  "spawn Blocks/Test / Loose\n"
                  "parent Loose Canvas/Panel/Block1/Body\n"
                  "parent Canvas/Panel/Second Canvas/Panel 0\n"
                  "expect Canvas/Panel/Block1/Body/Loose/Body Node.childCount == 0\n"
                  "expect Canvas/Panel/Second Node.siblingIndex == 0\n"),
              0)
        << err.str();
}

TEST_F(Scenario, SpawnTakesAnOptionalWorldPose) {
    h.engine().resources().registry().addTemplate("Blocks/Test", [](Node& root) { root.addChild("Body"); });
    // The name and the pose are each optional: without a name the node is called after its
    // template, Test(Clone). Angles read back from 0 up to 360, so a yaw of -45 appears as 360 -
    // 45 = 315.
    ASSERT_EQ(run("scene Bench\n"
                  "spawn Blocks/Test / East at 1 2.5 -3 yaw 90\n"
                  "spawn Blocks/Test / at 4 0 0\n"
                  "spawn Blocks/Test Canvas/Panel Placed at 0 7 0 yaw -45\n"
                  "expect East Node.position.x == 1 1e-5\n"
                  "expect East Node.position.y == 2.5 1e-5\n"
                  "expect East Node.position.z == -3 1e-5\n"
                  "expect East Node.eulerAngles.y == 90 1e-3\n"
                  "expect Test(Clone) Node.position.x == 4 1e-5\n"
                  "expect Canvas/Panel/Placed Node.position.y == 7 1e-5\n"
                  "expect Canvas/Panel/Placed Node.eulerAngles.y == 315 1e-3\n"),
              0)
        << err.str();
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"spawn Blocks/Test / A at 1 2\n", "missing argument: spawn RESOURCE PARENT [NAME] [at X Y Z [yaw DEG]]"},
        {"spawn Blocks/Test / A at 1 2 x\n", "bad number 'x'"},
        {"spawn Blocks/Test / A at 1 2 3 roll 4\n",
         "unexpected 'roll': spawn RESOURCE PARENT [NAME] [at X Y Z [yaw DEG]]"},
        {"spawn Blocks/Test / A B\n", "unexpected 'B': spawn RESOURCE PARENT [NAME] [at X Y Z [yaw DEG]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        err.str("");
        EXPECT_EQ(run(c.script), 2);
        EXPECT_EQ(err.str(), "t.scenario:1: " + std::string(c.message) + "\n");
    }
}

TEST_F(Scenario, KeysReachTheInput) {
    // The first script leaves W held when it ends. The second has no scene command and works on
    // the same engine, so its key up releases a key pressed by an earlier runner.
    ASSERT_EQ(run("scene Bench\nkey down W\nframes 1\n"), 0) << err.str();
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    ASSERT_EQ(run("key up W\naxis Horizontal_Right 0.5\nframes 1\n"), 0) << err.str();
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal_Right"), 0.5f);
}

TEST(Words, QuotesAndListsStayWhole) {
    // Quotes are removed and the space inside them kept, while a bracketed list keeps its
    // brackets, so that it can still be read as a list value.
    EXPECT_EQ(avicle::splitWords("set a \"b c\" [1, 2]"),
              (std::vector<std::string>{"set", "a", "b c", "[1, 2]"}));
}

TEST(DumpScene, UnknownSceneExitsTwoAndListsTheScenes) {
    std::ostringstream out, err;
    // No Harness is set up here, so the command has to find its scenes by itself.
    EXPECT_EQ(avicle::dumpSceneCommand("Atlantis", out, err), 2);
    EXPECT_NE(err.str().find("unknown scene 'Atlantis'; registered scenes: "), std::string::npos);
    EXPECT_NE(err.str().find("Demo"), std::string::npos);
}

TEST(DumpScene, PrintsNodesComponentsAndFields) {
    std::ostringstream out, err;
    ASSERT_EQ(avicle::dumpSceneCommand("Demo", out, err), 0) << err.str();
    const auto json = Json::parse(out.str());
    ASSERT_TRUE(json.has_value());
    // Follows the dump's nesting: roots, then each node's components, then a component's fields by
    // name. The first root and its first component are taken by position, so reordering the Demo
    // scene breaks this test.
    const Json& root = json->find("roots")->asArray().at(0);
    EXPECT_EQ(root.find("name")->asString(), "Demo");
    const Json& narrator = root.find("components")->asArray().at(0);
    EXPECT_EQ(narrator.find("class")->asString(), "DemoNarrator");
    EXPECT_EQ(narrator.find("fields")->find("blinks")->asNumber(), 3);
}

// A script whose commands all succeed still returns 1 if an error was logged, even when a later
// scene replaced the one that logged it. With allow-errors the code stays 0 and the error isn't
// listed, yet expect-log can still find it. In the last case no node in Broken has the tag Finish,
// so the script error's 2 outranks the 1, and the logged error is listed as well.
TEST_F(Scenario, ErrorsInTheLogFailAScriptUnlessItAllowsThem) {
    struct Case {
        const char* script;
        int code;
        bool listsTheError;
    } cases[] = {
        {"scene Broken\nframes 2\n", 1, true},
        {"scene Bench\ncall tag:Finish Gauge.Push\nframes 1\n", 0, false}, // info lines are fine
        {"scene Bench\nscene Broken\nframes 1\nscene Bench\nframes 1\n", 1, true},
        {"allow-errors\nscene Broken\nframes 1\nexpect-log Faulty.Update: the rotor is missing\n", 0, false},
        {"scene Broken\nframes 1\nexpect tag:Finish Gauge.count == 3\n", 2, true}, // a worse code stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), c.code);
        // The two leading spaces and the line end match the runner's list of logged errors, not a
        // mere mention of the text.
        const bool listed = err.str().find("  Faulty.Update: the rotor is missing\n") != std::string::npos;
        EXPECT_EQ(listed, c.listsTheError) << err.str();
        // The closing "script passed" line must appear exactly when the code is 0.
        EXPECT_EQ(out.str().find("script passed") != std::string::npos, c.code == 0);
    }
}
