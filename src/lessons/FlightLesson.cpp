#include "lessons/FlightLesson.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchJoystick.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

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
} // namespace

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
    if (!joyStickLeft || !joyStickRight) Debug::logError("Flight lesson: the scene has no stick rig");
    if (unused) unused->setActive(false);
    if (used) {
        used->setActive(true);
        touchJoystick = used->getComponent<TouchJoystick>();
    }
    if (touchJoystick) {
        const JoystickDirection dirs[] = {JoystickDirection::Up, JoystickDirection::Down,
                                          JoystickDirection::Left, JoystickDirection::Right};
        for (int i = 0; i < 4; ++i)
            touchJoystick->setDirection(dirs[i], row_.directionsAtStart[static_cast<std::size_t>(i)]);
    }

    Freeze();

    if (Node* n = e.findByName("WarningText", true)) warningText = n->getComponent<Text>();
    if (Node* n = e.findByName("CenterText", true)) centerText = n->getComponent<Text>();
    if (Node* done = e.findByName("DONE", true); done && done->childCount() > 0) DoneBtn = done->child(0);
    if (!warningText || !centerText || !DoneBtn)
        Debug::logError("Flight lesson: the scene lacks \"WarningText\", \"CenterText\" or \"DONE\"");
    if (warningText) warningText->setText(row_.firstInstruction);
    show(centerText.get(), false);
    if (DoneBtn) DoneBtn->setActive(false);

    if (row_.measure == LessonRow::Measure::ZFromStart) startCoordinate = node().position().z;
    if (row_.measure == LessonRow::Measure::XFromStart) startCoordinate = node().position().x;

    audioClip = AudioClip::load(row_.voiceClip);
    audioSource = node().addComponent<AudioSource>();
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
    return 0.0f;
}

void FlightLesson::Update() {
    const float m = measure();
    if (m >= row_.firstStepAt && !firstStep) {
        for (const auto& change : row_.atFirstStep)
            apply(change);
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
    if (warningText) warningText->setText("");
    if (DoneBtn) DoneBtn->setActive(true);
    if (Node* n = engine().findByPath(kWinText)) winText = n->getComponent<Text>();
    if (winText) winText->setText(row_.panelText);
    if (audioSource) audioSource->play();
    if (row_.number == 1) {
        firstStep = false;
        passedOnce_ = true;
    } else {
        secStep = true;
    }
}

void FlightLesson::Freeze() {
    if (rb) rb->constraints = row_.freeze;
}

void FlightLesson::apply(const std::optional<LessonRow::Switch>& change) {
    if (change && touchJoystick) touchJoystick->setDirection(change->direction, change->on);
}

void FlightLesson::hideStick() {
    if (touchJoystick) touchJoystick->node().setActive(false);
}

} // namespace avicle
