/*
 * Exercises buttons, toggles and toggle groups by sending injected pointer input through the event
 * system to widgets on an overlay canvas. A button's click event calls persistent bindings, which
 * find a reflected operation of a component by name, and then listeners added in code; a small
 * component records which operations ran. The toggle tests follow the on state, the change event,
 * the check graphic and the rule that a group keeps one toggle on.
 */
#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Target of the persistent bindings. An operation is found by the name that reflect() lists it
// under, and each one leaves its own trace, so a test can tell which ran.
class Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    int accepted = 0;
    std::string lastName;
    // -1 stands for not called; the tests pass 0.5.
    float lastVolume = -1;
    void reflect(Reflector& r) override {
        r.method("Accept", &Receiver::Accept);
        r.method("SceneOpen", &Receiver::SceneOpen);
        r.method("SetVolume", &Receiver::SetVolume);
    }
    void Accept() { ++accepted; }
    void SceneOpen(std::string name) { lastName = std::move(name); }
    void SetVolume(float v) { lastVolume = v; }
};

struct Widgets : ::testing::Test {
    Harness h;
    Node* canvas = nullptr;
    Receiver* receiver = nullptr;
    void SetUp() override {
        ComponentRegistry::global().add<Receiver>();
        canvas = &uitest::overlayCanvas(h);
        uitest::eventSystem(h);
        receiver = h.root("Receiver").addComponent<Receiver>();
    }
    void click(glm::vec2 at) {
        // Press and release get a frame each, so the event system handles them as two separate
        // steps.
        h.pointerDown(0, at);
        h.frame();
        h.pointerUp(0, at);
        h.frame();
    }
};

} // namespace

TEST_F(Widgets, AButtonRunsItsBoundOperationsThenItsListeners) {
    Node& n = uitest::imageBox(*canvas, "Accept", {100, 100}, {80, 30});
    auto* button = n.addComponent<Button>();
    std::vector<std::string> order;
    button->onClick.addPersistent(receiver, "Accept");
    button->onClick.addPersistent(receiver, "SceneOpen", "moonScene");
    // The string joins the count and the name as they are when the listener runs: 1moonScene shows
    // that both bindings had run before it.
    button->onClick.add([&] { order.push_back(std::to_string(receiver->accepted) + receiver->lastName); });
    click({100, 100});
    EXPECT_EQ(receiver->accepted, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"1moonScene"}));

    // Listeners added in code go; the scene's bindings stay.
    button->onClick.removeAll();
    click({100, 100});
    EXPECT_EQ(receiver->accepted, 2);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(Widgets, AButtonThatIsNotInteractableDoesNothing) {
    Node& n = uitest::imageBox(*canvas, "B", {100, 100}, {80, 30});
    auto* button = n.addComponent<Button>();
    button->onClick.addPersistent(receiver, "Accept");
    button->setInteractable(false);
    click({100, 100});
    button->setInteractable(true);
    auto* group = canvas->addComponent<CanvasGroup>();
    // The button itself is interactable again here, but a group on its parent blocks it just the
    // same.
    group->interactable = false;
    click({100, 100});
    EXPECT_EQ(receiver->accepted, 0);
    group->interactable = true;
    click({100, 100});
    EXPECT_EQ(receiver->accepted, 1);
}

TEST_F(Widgets, ABindingToAMissingOperationIsLogged) {
    Node& n = uitest::imageBox(*canvas, "B", {100, 100}, {80, 30});
    auto* button = n.addComponent<Button>();
    // Only the exact name calls an operation: not a near miss, a part of it, more of it, or
    // another case.
    const char* wrong[] = {"Acept", "Accep", "AcceptAll", "accept", ""};
    for (const char* name : wrong)
        button->onClick.addPersistent(receiver, name);
    // A binding without a target must not stop the click. The loop below checks no message for it
    // or for the empty name.
    button->onClick.addPersistent(nullptr, "Accept");
    click({100, 100});
    for (const char* name : {"Acept", "Accep", "AcceptAll", "accept"})
        EXPECT_TRUE(h.logged(std::string("persistent call on Receiver: no operation ") + name + " in Receiver"))
            << name;
    EXPECT_EQ(receiver->accepted, 0);
    EXPECT_EQ(receiver->lastName, "");
    EXPECT_EQ(receiver->lastVolume, -1.0f);

    // The right name next to them calls that operation, once, and no other.
    button->onClick.addPersistent(receiver, "SetVolume", "0.5");
    // The six earlier bindings fail again on this click, yet the one after them still runs, with
    // its text argument 0.5 turned into a float.
    click({100, 100});
    EXPECT_EQ(receiver->lastVolume, 0.5f);
    EXPECT_EQ(receiver->accepted, 0);
    EXPECT_EQ(receiver->lastName, "");
}

TEST_F(Widgets, ACopiedButtonCallsTheCopyOfATargetInsideTheCopy) {
    Node& panel = uitest::box(*canvas, "Panel", {200, 200}, {200, 200});
    auto* local = panel.addComponent<Receiver>();
    Node& n = uitest::imageBox(panel, "B", {100, 100}, {80, 30});
    auto* button = n.addComponent<Button>();
    button->onClick.addPersistent(local, "Accept");
    button->onClick.addPersistent(receiver, "Accept");
    // References to components inside the copied panel are redirected to their copies, while the
    // outside receiver stays shared: one click adds 1 to the copy's own receiver and 1 to the
    // shared one.
    Node& copy = instantiate(panel, canvas);
    copy.setSiblingIndex(0);
    // The button is centred in its 200 × 200 panel, so the copy's button sits at the copy's own
    // position.
    setAnchoredPosition(copy, {600, 200});
    click({600, 200});
    EXPECT_EQ(local->accepted, 0);
    EXPECT_EQ(copy.getComponent<Receiver>()->accepted, 1);
    EXPECT_EQ(receiver->accepted, 1);
}

TEST_F(Widgets, AToggleFlipsOnClickAndReportsEveryChange) {
    Node& n = uitest::imageBox(*canvas, "T", {100, 100}, {30, 30});
    Node& check = uitest::imageBox(n, "Check", {15, 15}, {20, 20});
    auto* toggle = n.addComponent<Toggle>();
    toggle->graphic = check.getComponent<Image>();
    std::vector<bool> seen;
    toggle->onValueChanged.add([&](bool on) { seen.push_back(on); });
    click({100, 100});
    click({100, 100});
    // A new toggle is on, so the first click reports false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->setIsOn(true); // no change, no event
    EXPECT_EQ(seen.size(), 2u);
    // Silent for listeners only: the check graphic still follows and goes to 0.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->fadeAlpha, 0.0f);
}

TEST_F(Widgets, TogglesInAGroupTakeTurns) {
    auto* group = canvas->addComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        Node& n = uitest::imageBox(*canvas, "T" + std::to_string(i), {100.0f + 100 * i, 100}, {30, 30});
        auto* toggle = n.addComponent<Toggle>();
        // Only the first toggle is on before joining, so joining turns none of them off.
        toggle->isOn = i == 0;
        toggle->setGroup(group);
        t.push_back(toggle);
    }
    // x 300 is the third toggle: 100 + 100 * 2.
    click({300, 100});
    EXPECT_FALSE(t[0]->isOn);
    EXPECT_TRUE(t[2]->isOn);
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{t[2]}));
    // The last one on stays on unless the group allows none.
    click({300, 100});
    EXPECT_TRUE(t[2]->isOn);
    group->allowSwitchOff = true;
    click({300, 100});
    EXPECT_FALSE(group->anyTogglesOn());
    t[1]->setIsOn(true);
    group->setAllTogglesOff();
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(Widgets, AToggleJoiningAGroupOnTurnsTheOthersOff) {
    auto* group = canvas->addComponent<ToggleGroup>();
    Node& a = uitest::imageBox(*canvas, "A", {100, 100}, {30, 30});
    Node& b = uitest::imageBox(*canvas, "B", {200, 100}, {30, 30});
    auto* ta = a.addComponent<Toggle>();
    auto* tb = b.addComponent<Toggle>();
    ta->setGroup(group);
    // Both start on and the later one to join wins, so this call switches ta off.
    tb->setGroup(group);
    EXPECT_FALSE(ta->isOn);
    EXPECT_TRUE(tb->isOn);
    // Written directly, the group takes effect after the frame's updates.
    Node& c = uitest::imageBox(*canvas, "C", {300, 100}, {30, 30});
    auto* tc = c.addComponent<Toggle>();
    // tc is on by default, so once it is registered it counts as the latest to join and turns tb
    // off.
    tc->group = group;
    h.frame();
    EXPECT_EQ(group->toggles().size(), 3u);
    EXPECT_FALSE(tb->isOn);
}
