/*
 * Checks the parts that work without any block layout: the event hub, array helpers, paths, number
 * parsing, variables and the scene registry. Most hub tests use a hub of their own with small
 * listener structs that record each call, so totals and logs show who ran, how often and in which
 * order. Where the shared ZR_MainEventsManager is used, other listeners may be present, so a test
 * either resets it around its work or compares counts before and after.
 */
#include "EngineCore/ZR_ArrayUtils.h"
#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_Number.h"
#include "EngineCore/ZR_Paths.h"
#include "EngineCore/ZR_SceneRegistry.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/testing/Harness.h"
#include "scenes/Scenes.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <locale>

using namespace avicle;

namespace {

// Since hit adds 1 and other adds 100, one total tells both methods apart: 102 means two hits and
// one other.
struct Counter {
    int calls = 0;
    std::vector<I_ZR_Block*> blocks;
    void hit() { ++calls; }
    void other() { calls += 100; }
    void onBlock(I_ZR_Block* b) { blocks.push_back(b); }
};

} // namespace

TEST(EventHub, PublishingAnUnheardKeyDoesNothingAndCreatesNoEntry) {
    ZR_EventsManager hub;
    hub.TriggerEvent(ZREventTypes::OnPlay);
    EXPECT_FALSE(hub.hasEntry(ZREventTypes::OnPlay));
    Counter c;
    // Stopping must not create an entry for the key either, just as publishing above did not.
    hub.StopListening(ZREventTypes::OnStop, &c, &Counter::hit); // nothing to stop
    EXPECT_FALSE(hub.hasEntry(ZREventTypes::OnStop));
}

TEST(EventHub, ASubscriberTwiceRunsTwiceAndLeavesByObjectAndMethod) {
    ZR_EventsManager hub;
    Counter a, b;
    hub.StartListening(ZREventTypes::OnPlay, &a, &Counter::hit);
    hub.StartListening(ZREventTypes::OnPlay, &a, &Counter::hit);
    hub.StartListening(ZREventTypes::OnPlay, &a, &Counter::other);
    hub.StartListening(ZREventTypes::OnPlay, &b, &Counter::hit);
    hub.TriggerEvent(ZREventTypes::OnPlay);
    EXPECT_EQ(a.calls, 102);
    EXPECT_EQ(b.calls, 1);
    // One call takes off one subscription, not both equal ones. With other gone too, the next
    // publication adds a single hit, 102 + 1 = 103.
    hub.StopListening(ZREventTypes::OnPlay, &a, &Counter::hit);
    hub.StopListening(ZREventTypes::OnPlay, &a, &Counter::other);
    hub.TriggerEvent(ZREventTypes::OnPlay);
    EXPECT_EQ(a.calls, 103); // one of the two subscriptions is left
    EXPECT_EQ(b.calls, 2);
}

TEST(EventHub, BlockEventsCarryTheirBlock) {
    ZR_EventsManager hub;
    Counter c;
    hub.StartListening(ZREventTypesBlock::OnStackExecutionEnd, &c, &Counter::onBlock);
    // Only the address is passed along and compared; nothing may dereference it, as there is no
    // block behind it.
    auto* fake = reinterpret_cast<I_ZR_Block*>(0x10);
    // Nobody listens to this key, so the single entry in c.blocks also shows that the two block
    // events are kept apart.
    hub.TriggerEvent(ZREventTypesBlock::OnStackExecutionStart, fake);
    hub.TriggerEvent(ZREventTypesBlock::OnStackExecutionEnd, fake);
    EXPECT_EQ(c.blocks, std::vector<I_ZR_Block*>{fake});
}

TEST(ArrayUtils, ArraysAreReplacedNotGrown) {
    std::vector<int> a{1, 2, 3};
    ZR_ArrayUtils::Resize(a, 2);
    EXPECT_EQ(a, (std::vector<int>{1, 2}));
    ZR_ArrayUtils::Resize(a, 4);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 0, 0}));
    // Unlike Resize, which changes its argument, AddReturn leaves a at four elements and gives
    // back a longer copy.
    const std::vector<int> b = ZR_ArrayUtils::AddReturn(a, 9);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(b.back(), 9);
    // Only the first match is removed, so the second 5 stays, and a value that is absent changes
    // nothing.
    std::vector<int> twice{5, 7, 5};
    ZR_ArrayUtils::Remove(twice, 5);
    EXPECT_EQ(twice, (std::vector<int>{7, 5}));
    ZR_ArrayUtils::Remove(twice, 42);
    EXPECT_EQ(twice, (std::vector<int>{7, 5}));
    const std::function<bool(const int&)> odd = [](const int& v) { return v % 2 == 1; };
    EXPECT_EQ(ZR_ArrayUtils::FindAll(std::vector<int>{1, 2, 3}, odd), (std::vector<int>{1, 3}));
    // Both 3 and 5 are odd and the first one wins. The result is an optional, so finding nothing
    // differs from finding a 0.
    EXPECT_EQ(ZR_ArrayUtils::Find(std::vector<int>{2, 3, 5}, odd), 3);
    EXPECT_FALSE(ZR_ArrayUtils::Find(std::vector<int>{2, 4}, odd).has_value());
}

TEST(Paths, MarkersAndResourceFolders) {
    engine::testing::Harness h;
    EXPECT_EQ(ZR_Paths::TranslateMarkupPath("[dataPath]/Zorbel/Saves/"),
              engine::Application::dataPath() + "/Zorbel/Saves/");
    EXPECT_EQ(ZR_Paths::TranslateMarkupPath("[persistentDataPath]/x"),
              engine::Application::persistentDataPath() + "/x");
    EXPECT_EQ(ZR_Paths::PathToResources("Assets/Zorbel/Prefabs/Resources/Blocks/Custom/"), "Blocks/Custom/");
    // A path with no Resources folder in it comes back unchanged, and the message checked below is
    // logged.
    EXPECT_EQ(ZR_Paths::PathToResources("Assets/Zorbel/Prefabs/"), "Assets/Zorbel/Prefabs/");
    EXPECT_TRUE(h.logged("The path is not set to a Resources folder."));
}

// Numbers are read and written with a point whatever the device's language.
TEST(Numbers, InvariantCultureUnderACommaDecimalLocale) {
    // tools/install-deps.sh makes this locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // The assertion above ends the test if the locale is not installed, before this constructor
    // would throw for it. Setting both the C and the C++ locale exposes number code that goes
    // through either library.
    std::locale::global(std::locale("de_DE.UTF-8"));
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    char shown[16];
    std::snprintf(shown, sizeof shown, "%g", 2.5);
    ASSERT_STREQ(shown, "2,5"); // the process really writes numbers with a comma now
    // The whole text must be a number, though spaces around it and an exponent are allowed. "inf"
    // and "0x10" are refused even though strtof would accept them.
    struct Case {
        const char* text;
        bool number;
        float value;
    } cases[] = {{"3.5", true, 3.5f}, {"3,5", false, 0},       {"", false, 0},
                 {" 2 ", true, 2},    {"-0.25", true, -0.25f}, {"1e2", true, 100},
                 {"abc", false, 0},   {"inf", false, 0},       {"0x10", false, 0}};
    for (const Case& c : cases) {
        // Starting from -1 shows that a refused text sets the output to 0 instead of leaving it
        // untouched.
        float v = -1;
        EXPECT_EQ(ZR_Number::TryParse(c.text, v), c.number) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(ZR_Number::Format(2.5), "2.5");
    EXPECT_EQ(ZR_Number::Format(3), "3");
    EXPECT_EQ(ZR_Number::Format(-2.5), "-2.5");
    // A float 0.1 is not exactly 0.1 and would show stray digits at full double precision. The
    // next case guards the other side: six significant digits, as with %g, would turn 1234567 into
    // 1.23457e+06.
    EXPECT_EQ(ZR_Number::Format(0.1f), "0.1");
    EXPECT_EQ(ZR_Number::Format(1234567), "1234567");
    // Locales belong to the whole process, so they are put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

TEST(Variables, TextValuesInFirstAddedOrderWithTheirEvents) {
    engine::testing::Harness h;
    ZR_MainEventsManager::Reset();
    auto* vars = h.root("Vars").addComponent<ZR_VariablesManager>();
    Counter added, changed;
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableAddedOrRemoved, &added,
                                                    &Counter::hit);
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableValueChanged, &changed,
                                                    &Counter::hit);
    vars->AddOrUpdateVariable("speed", "5");
    vars->AddOrUpdateVariable("name", "ab");
    vars->AddOrUpdateVariable("speed", "2.5");
    // Two names were new, and the third call only updated speed, so it counts as a change and
    // leaves speed in its first place.
    EXPECT_EQ(added.calls, 2);
    EXPECT_EQ(changed.calls, 1);
    EXPECT_EQ(vars->variablesList.front().first, "speed");
    EXPECT_FLOAT_EQ(vars->GetVariableFloatValue("speed"), 2.5f);
    EXPECT_FLOAT_EQ(vars->GetVariableFloatValue("name"), 0.0f);
    EXPECT_TRUE(vars->GetVariableValues("name").isText);
    // A missing variable reads as a non-text value with an empty string, whereas a stored text
    // that is no number is marked as text and reads as 0.
    EXPECT_FALSE(vars->GetVariableValues("missing").isText);
    EXPECT_EQ(vars->GetVariableStringValue("missing"), "");
    EXPECT_FALSE(vars->ContainsVariable("Speed")); // letter case counts
    vars->RemoveVariable("nobody");
    EXPECT_EQ(added.calls, 3); // published in every case
    // Both counters live on this test's stack, so their subscriptions must not stay in the shared
    // hub.
    ZR_MainEventsManager::Reset();
}

namespace {
struct Ordered {
    std::vector<int>* log = nullptr;
    int id = 0;
    void hit() { log->push_back(id); }
};
// Changes the hub from inside a publication: takes off one listener and adds another.
struct Meddler {
    ZR_EventsManager* hub = nullptr;
    Counter* victim = nullptr;
    Counter* newcomer = nullptr;
    void act() {
        hub->StopListening(ZREventTypes::OnPlay, victim, &Counter::hit);
        hub->StartListening(ZREventTypes::OnPlay, newcomer, &Counter::hit);
    }
};
} // namespace

TEST(EventHub, ChangesMadeWhilePublishingCountFromTheNextPublication) {
    ZR_EventsManager hub;
    Counter victim, newcomer;
    Meddler m{&hub, &victim, &newcomer};
    // The meddler has to subscribe before the victim. The other way round, the victim would have
    // been called before its removal, and the test would prove nothing.
    hub.StartListening(ZREventTypes::OnPlay, &m, &Meddler::act);
    hub.StartListening(ZREventTypes::OnPlay, &victim, &Counter::hit);
    hub.TriggerEvent(ZREventTypes::OnPlay);
    EXPECT_EQ(victim.calls, 1); // removed during the publication: still called in it
    EXPECT_EQ(newcomer.calls, 0);
    // With the meddler gone, the second publication shows just the outcome of the changes made
    // during the first.
    hub.StopListening(ZREventTypes::OnPlay, &m, &Meddler::act);
    hub.TriggerEvent(ZREventTypes::OnPlay);
    EXPECT_EQ(victim.calls, 1);
    EXPECT_EQ(newcomer.calls, 1);
}

TEST(EventHub, ThousandsOfListenersComeAndGoInSubscriptionOrder) {
    ZR_EventsManager hub;
    std::vector<int> log;
    // Sized once and never grown, because the hub is given the addresses of the elements.
    std::vector<Ordered> listeners(3000);
    for (int i = 0; i < 3000; ++i) {
        listeners[i] = {&log, i};
        hub.StartListening(ZREventTypes::OnPointerUpEnd, &listeners[i], &Ordered::hit);
    }
    // Keeps the multiples of 3 from 0 to 2997, which is 1000 listeners; the one that comes back
    // below makes 1001. It must run last, not in its old place between 0 and 3.
    for (int i = 0; i < 3000; ++i)
        if (i % 3 != 0) hub.StopListening(ZREventTypes::OnPointerUpEnd, &listeners[i], &Ordered::hit);
    hub.StartListening(ZREventTypes::OnPointerUpEnd, &listeners[1], &Ordered::hit); // back, last
    hub.TriggerEvent(ZREventTypes::OnPointerUpEnd);
    ASSERT_EQ(log.size(), 1001u);
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(log[k], 3 * k);
    EXPECT_EQ(log.back(), 1);
    EXPECT_EQ(hub.listenerCount(ZREventTypes::OnPointerUpEnd), 1001u);
}

namespace {
// Listens with one of two methods and writes which one ran into a shared log.
struct Tagged {
    // Each pair of object and method writes its own number, so object 7 logs 14 or 15, the same
    // tag the model below uses.
    std::vector<int>* log = nullptr;
    int id = 0;
    void first() { log->push_back(id * 2); }
    void second() { log->push_back(id * 2 + 1); }
};
} // namespace

// Random subscriptions and departures of many objects (some twice, with either method) against
// the plain rule: publishing calls the subscriptions still listening in the order they came, and
// a departure takes off the earliest subscription of that object and method.
TEST(EventHub, RandomComingsAndGoingsMatchThePlainRule) {
    ZR_EventsManager hub;
    std::vector<int> log;
    std::vector<Tagged> objects(300);
    for (int i = 0; i < 300; ++i)
        objects[i] = {&log, i};
    std::vector<int> model; // the listening subscriptions in order, as id * 2 + method
    // The seed is fixed, so a failure comes back at the same step on every run.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few draws; without the shift,
        // next(2) would merely alternate between 0 and 1.
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        const int id = static_cast<int>(next(300));
        const bool second = next(2) == 1;
        const int tag = id * 2 + (second ? 1 : 0);
        void (Tagged::*method)() = second ? &Tagged::second : &Tagged::first;
        // Of ten values five subscribe, four leave and one publishes, so the list tends to grow
        // and to gather duplicates. A departure may also name a subscription that does not exist,
        // which must change neither the hub nor the model.
        const std::uint32_t what = next(10);
        if (what < 5) {
            hub.StartListening(ZREventTypes::OnDrag, &objects[id], method);
            model.push_back(tag);
        } else if (what < 9) {
            hub.StopListening(ZREventTypes::OnDrag, &objects[id], method);
            if (auto it = std::find(model.begin(), model.end(), tag); it != model.end()) model.erase(it);
        } else {
            log.clear();
            hub.TriggerEvent(ZREventTypes::OnDrag);
            ASSERT_EQ(log, model) << "after step " << step;
        }
        // Checked after every step, not only after publications, so a wrong count shows up at the
        // step that caused it.
        ASSERT_EQ(hub.listenerCount(ZREventTypes::OnDrag), model.size()) << "after step " << step;
    }
}

TEST(EventHub, AListenerWhoseObjectIsGoneIsNeverCalled) {
    engine::testing::Harness h;
    engine::Node& n = h.root("Block");
    auto* block = n.addComponent<ZR_Block>(); // listens to every release once started
    h.frame();
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    // Taken after the frame in which the block starts and subscribes. Other listeners are
    // possible, so only the difference of one is checked later.
    const std::size_t before = hub.listenerCount(ZREventTypes::OnPointerUpEnd);
    ASSERT_GE(before, 1u);
    (void)block;
    h.engine().destroyImmediate(&n);
    EXPECT_EQ(hub.listenerCount(ZREventTypes::OnPointerUpEnd), before - 1);
    hub.TriggerEvent(ZREventTypes::OnPointerUpEnd); // nothing of the block is touched (ASan)
}

TEST(SceneRegistry, ManagersAreFoundOncePerScene) {
    // The component classes must be registered before the scene that uses them is loaded.
    registerAll();
    engine::testing::Harness h;
    h.loadScene("Programming");
    auto& registry = h.engine().module<ZR_SceneRegistry>();
    auto* manager = registry.find<ZR_ExecutionManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, h.engine().findObjectOfType<ZR_ExecutionManager>(true));
    EXPECT_EQ(registry.find("TrackManager"), nullptr); // none in this scene: asked once
    // A manager made later announces itself.
    auto* vars = h.root("More").addComponent<ZR_VariablesManager>();
    EXPECT_EQ(registry.find<ZR_VariablesManager>(), vars);
    // One that is gone is looked for again.
    h.engine().destroyImmediate(&vars->node());
    // The scene has a variables manager of its own; the later one had taken its place in the
    // registry, and the new search finds the scene's again.
    EXPECT_NE(registry.find<ZR_VariablesManager>(), nullptr);
    EXPECT_NE(registry.find<ZR_VariablesManager>(), vars);
    // A new scene is searched afresh, the name asked last before the load included.
    EXPECT_EQ(registry.find<ZR_ExecutionManager>(), manager);
    h.loadScene("FlightTest");
    EXPECT_EQ(registry.find<ZR_ExecutionManager>(), nullptr);
    h.loadScene("Programming");
    // Compared with a fresh search rather than with manager, whose object went away with the first
    // scene.
    EXPECT_EQ(registry.find<ZR_ExecutionManager>(), h.engine().findObjectOfType<ZR_ExecutionManager>(true));
}
