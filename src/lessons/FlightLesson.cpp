/*
 * Runs one flight lesson as a small state machine driven by a row of the lesson table. Start finds
 * the scene's stick, texts and panel, applies the freeze and records the start coordinate. Update
 * then compares measure() with the row's two thresholds: reaching the upper one triggers FirstStep
 * and switches the allowed directions, and coming back to the lower one triggers SecondStep, which
 * shows the passed panel. The stick's directions and the arrows around it are kept in step through
 * apply() and showArrows().
 */
#include "lessons/FlightLesson.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchJoystick.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace avicle {

using namespace engine;

namespace {
constexpr const char* kLeftStick = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Left";
constexpr const char* kRightStick = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Right";
constexpr const char* kWinText = "DONE/DONE/Panel/Tie/Text";
constexpr float kBlinkShow = 0.5f;
constexpr float kBlinkPeriod = 1.0f;

void show(Text* text, bool shown) {
    if (text) text->node().setActive(shown);
}

// This order is shared by directionsAtStart in the lesson table and by arrows_, which are indexed
// together with it; changing one means changing all of them.
constexpr JoystickDirection kDirections[] = {JoystickDirection::Up, JoystickDirection::Down,
                                             JoystickDirection::Left, JoystickDirection::Right};
// The arrows sit just outside the stick's ring, in the yellow of the instruction.
constexpr float kArrowReach = 0.63f;
constexpr float kArrowSize = 72.0f;
constexpr glm::vec4 kArrowColour{1.0f, 0.86f, 0.2f, 1.0f};
} // namespace

// The row is dereferenced without a check, so number must be 1 to 4. The reference stays valid
// because the table has static storage.
FlightLesson::FlightLesson(int number) : row_(*lessonRow(number)) {}

void FlightLesson::reflect(Reflector& r) {
    r.copyFieldByField(); // the fields listed depend on the lesson
    r.ref("rb", rb);
    r.ref("joyStickLeft", joyStickLeft);
    r.ref("joyStickRight", joyStickRight);
    r.ref("touchJoystick", touchJoystick);
    r.ref("warningText", warningText);
    r.ref("centerText", centerText);
    r.ref("winText", winText);
    r.ref("DoneBtn", DoneBtn);
    r.field("timer", timer);
    r.field("firstStep", firstStep);
    if (row_.number > 1) r.field("secStep", secStep);
    // The field is listed under the name the row gives it, "startPosition" in lesson 3 and
    // "startPos" in lesson 4; lessons without a name leave it out.
    if (row_.startField) r.field(row_.startField, startCoordinate);
    r.ref("audioSource", audioSource);
}

void FlightLesson::Start() {
    rb = getComponent<Rigidbody>();

    Engine& e = engine();
    joyStickLeft = e.findByPath(kLeftStick);
    joyStickRight = e.findByPath(kRightStick);
    Node* used = row_.stick == LessonRow::Stick::Left ? joyStickLeft.get() : joyStickRight.get();
    Node* unused = row_.stick == LessonRow::Stick::Left ? joyStickRight.get() : joyStickLeft.get();
    // A missing rig is logged but does not stop the lesson: touchJoystick then stays empty, and
    // the later uses of it check for that.
    if (!joyStickLeft || !joyStickRight) Debug::logError("Flight lesson: the scene has no stick rig");
    if (unused) unused->setActive(false);
    if (used) {
        // Whichever layout the player chose, the lesson's stick is the one control on the
        // screen: the other layouts' sticks and buttons beside it would not teach this motion.
        if (Node* panel = used->parent())
            for (std::size_t i = 0; i < panel->childCount(); ++i)
                if (Node* other = panel->child(i); other != used) other->setActive(false);
        used->setActive(true);
        touchJoystick = used->getComponent<TouchJoystick>();
    }
    // The starting directions are set before the arrows are built, so the first showArrows()
    // already reflects them.
    if (touchJoystick) {
        for (std::size_t i = 0; i < 4; ++i)
            touchJoystick->setDirection(kDirections[i], row_.directionsAtStart[i]);
        addArrows(touchJoystick->node());
        showArrows();
    }

    // Needs rb, which was looked up at the top of Start; without a rigid body nothing is frozen.
    Freeze();

    if (Node* n = e.findByName("WarningText", true)) warningText = n->getComponent<Text>();
    if (Node* n = e.findByName("CenterText", true)) centerText = n->getComponent<Text>();
    // DoneBtn is the first child of "DONE", not that node itself.
    if (Node* done = e.findByName("DONE", true); done && done->childCount() > 0) DoneBtn = done->child(0);
    if (!warningText || !centerText || !DoneBtn)
        Debug::logError("Flight lesson: the scene lacks \"WarningText\", \"CenterText\" or \"DONE\"");
    if (warningText) warningText->setText(row_.firstInstruction);
    show(centerText.get(), false);
    if (DoneBtn) DoneBtn->setActive(false);

    // Start takes the origin from the present position, so the drone must be placed before this
    // runs. In lesson 3 a drone starting at z = 5 reaches the first step's 3.0 at z = 8.
    if (row_.measure == LessonRow::Measure::ZFromStart) startCoordinate = node().position().z;
    if (row_.measure == LessonRow::Measure::XFromStart) startCoordinate = node().position().x;

    audioClip = AudioClip::load(row_.voiceClip);
    audioSource = node().addComponent<AudioSource>();
    // Keeps the clip from sounding when the lesson begins; SecondStep plays it.
    audioSource->playOnAwake = false;
    audioSource->clip = audioClip;
}

float FlightLesson::measure() const {
    const glm::vec3 p = node().position();
    switch (row_.measure) {
    case LessonRow::Measure::Height:
        return p.y;
    case LessonRow::Measure::Yaw:
        return node().eulerAngles().y;
    case LessonRow::Measure::ZFromStart:
        return p.z - startCoordinate;
    case LessonRow::Measure::XFromStart:
        return p.x - startCoordinate;
    }
    // Reached only if the row holds a value outside the enum.
    return 0.0f;
}

// In lesson 2, turning to 185 passes the 180 threshold and marks the first step, and turning back
// to 8 falls under 10 and passes the lesson. In each row firstStepAt is greater than passedAt, so
// one measure cannot satisfy both steps in the same frame.
void FlightLesson::Update() {
    const float m = measure();
    if (m >= row_.firstStepAt && !firstStep) {
        for (const auto& change : row_.atFirstStep)
            apply(change);
        // Start hid this text, so its node has to be made active before FirstStep fades it.
        show(centerText.get(), true);
        FirstStep();
        if (warningText) warningText->setText(row_.secondInstruction);
        firstStep = true;
    }
    // Lesson 1 counts a landing only below the first step's height; it clears its first step
    // when passed, the others mark their second one.
    const bool open = row_.number == 1 ? m < row_.firstStepAt : !secStep;
    if (firstStep && open && m <= row_.passedAt) {
        SecondStep();
        apply(row_.atEnd);
        hideStick();
    }

    // The instruction is visible during the second half of every second.
    timer += Time::deltaTime();
    if (timer >= kBlinkShow) show(warningText.get(), true);
    if (timer >= kBlinkPeriod) {
        show(warningText.get(), false);
        timer = 0.0f;
    }
}

void FlightLesson::FirstStep() {
    if (!centerText) return;
    Tween::fade(*centerText, 1.0f, row_.firstStepFadeIn);
    centerText->setText(kFirstStepText);
    Tween::fade(*centerText, 0.0f, kFirstStepFadeOut);
}

void FlightLesson::SecondStep() {
    if (centerText) {
        Tween::fade(*centerText, 1.0f, row_.passedFadeIn);
        centerText->setText(row_.centerPassedText);
    }
    hideStick();
    // The text is emptied because Update goes on blinking its node after the lesson is passed.
    if (warningText) warningText->setText("");
    if (DoneBtn) DoneBtn->setActive(true);
    if (Node* n = engine().findByPath(kWinText)) winText = n->getComponent<Text>();
    if (winText) winText->setText(row_.panelText);
    if (audioSource) audioSource->play();
    // Lesson 1 records its pass in passedOnce_ and clears firstStep, which closes the landing
    // check until the height threshold is reached again. The others keep secStep set, which closes
    // the check for good.
    if (row_.number == 1) {
        firstStep = false;
        passedOnce_ = true;
    } else {
        secStep = true;
    }
}

// Replaces the whole constraint mask instead of adding to it, so a freeze set earlier on the body
// is lost unless the row includes it.
void FlightLesson::Freeze() {
    if (rb) rb->constraints = row_.freeze;
}

// An empty change leaves the stick alone but still refreshes the arrows, so rows may leave
// switches out, as lesson 1 does at its end.
void FlightLesson::apply(const std::optional<LessonRow::Switch>& change) {
    if (change && touchJoystick) touchJoystick->setDirection(change->direction, change->on);
    showArrows();
}

void FlightLesson::addArrows(Node& stick) {
    // Turning shows round arrows on the sides; every other motion plain ones.
    const bool turning = row_.measure == LessonRow::Measure::Yaw;
    const struct {
        const char* name;
        glm::vec2 towards;
        const char* symbol;
    } arrows[] = {
        {"Up", {0, 1}, "\xE2\x96\xB2"},                               // ▲
        {"Down", {0, -1}, "\xE2\x96\xBC"},                            // ▼
        {"Left", {-1, 0}, turning ? "\xE2\x86\xBA" : "\xE2\x97\x80"}, // ↺ or ◀
        {"Right", {1, 0}, turning ? "\xE2\x86\xBB" : "\xE2\x96\xB6"}, // ↻ or ▶
    };
    Node& set = stick.addChild("Arrows");
    setRect(set, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    // Measured from the shorter side so that the arrows stay close on a stick that is not square:
    // 200 by 200 gives a reach of 126, beyond the edge at 100.
    const float reach = kArrowReach * std::min(rectSize(stick).x, rectSize(stick).y);
    for (std::size_t i = 0; i < 4; ++i) {
        Node& n = set.addChild(arrows[i].name);
        setRect(n, RectData{{0.5f, 0.5f},
                            {0.5f, 0.5f},
                            arrows[i].towards * reach,
                            {kArrowSize, kArrowSize},
                            {0.5f, 0.5f}});
        auto* t = n.addComponent<Text>();
        t->text = arrows[i].symbol;
        // The cast drops the fraction: 72 times 0.8 is 57.6, giving size 57.
        t->fontSize = static_cast<int>(kArrowSize * 0.8f);
        t->color = kArrowColour;
        t->alignment = TextAnchor::MiddleCenter;
        // Keeps the arrows from taking touches meant for the stick.
        t->raycastTarget = false;
        auto* edge = n.addComponent<Outline>();
        edge->effectColor = {0.05f, 0.08f, 0.15f, 0.9f};
        edge->effectDistance = {3, -3};
        arrows_[i] = &n;
    }
}

void FlightLesson::showArrows() {
    if (!touchJoystick) return;
    for (std::size_t i = 0; i < 4; ++i)
        if (arrows_[i]) arrows_[i]->setActive(touchJoystick->direction(kDirections[i]));
}

void FlightLesson::hideStick() {
    if (touchJoystick) touchJoystick->node().setActive(false);
}

} // namespace avicle
