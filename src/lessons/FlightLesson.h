#pragma once

#include "lessons/LessonTable.h"
#include "platform/core/Component.h"

#include <array>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody;
class Text;
class TouchJoystick;
} // namespace engine

namespace avicle {

// What the four flight lessons share: attached to the placed drone, a lesson restricts it to the
// motion it teaches, shows the one stick needed with only the allowed directions, blinks its
// instruction, announces the first step and, when the lesson is passed, shows the passed panel
// and plays the lesson's voice clip. The lessons differ only in their row of the lesson table.
class FlightLesson : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Node> joyStickLeft;
    engine::Ref<engine::Node> joyStickRight;
    engine::Ref<engine::TouchJoystick> touchJoystick;
    engine::Ref<engine::Text> warningText;
    engine::Ref<engine::Text> centerText;
    engine::Ref<engine::Text> winText;
    engine::Ref<engine::Node> DoneBtn;
    float timer = 0.0f;
    bool firstStep = false;
    bool secStep = false;
    // The drone's start z (lesson 3) or start x (lesson 4).
    float startCoordinate = 0.0f;
    std::shared_ptr<engine::AudioClip> audioClip;
    engine::Ref<engine::AudioSource> audioSource;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    void FirstStep();
    void SecondStep();
    // Applies the lesson's rigid-body freeze.
    void Freeze();

    const LessonRow& row() const { return row_; }
    // The value the lesson's thresholds are compared with, now.
    float measure() const;
    bool passed() const { return row_.number == 1 ? passedOnce_ : secStep; }

protected:
    explicit FlightLesson(int number);

private:
    void apply(const std::optional<LessonRow::Switch>& change);
    void hideStick();
    // Arrows round the lesson's stick, one a direction, each shown while its direction counts.
    void addArrows(engine::Node& stick);
    void showArrows();

    const LessonRow& row_;
    bool passedOnce_ = false;
    std::array<engine::Ref<engine::Node>, 4> arrows_;
};

} // namespace avicle
