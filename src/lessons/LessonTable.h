#pragma once

#include "platform/touch/TouchJoystick.h"

#include <array>
#include <optional>

namespace avicle {

// What one lesson asks of the drone: which stick it shows with which directions, what it
// freezes, what it says, and when each of its two steps is reached.
struct LessonRow {
    int number;
    // The stick shown; the other one is hidden.
    enum class Stick { Left, Right } stick;
    // up, down, left, right
    std::array<bool, 4> directionsAtStart;
    int freeze;
    const char* firstInstruction;
    // The drone's measure the lesson watches: its height, its heading, or how far it moved
    // along z or x from where it started.
    enum class Measure { Height, Yaw, ZFromStart, XFromStart } measure;
    // The first step is reached when the measure is at least this...
    float firstStepAt;
    // ...and the lesson is passed afterwards when it is at most this.
    float passedAt;
    struct Switch {
        engine::JoystickDirection direction;
        bool on;
    };
    std::array<std::optional<Switch>, 2> atFirstStep;
    std::optional<Switch> atEnd;
    const char* secondInstruction;
    float firstStepFadeIn;
    float passedFadeIn;
    const char* centerPassedText;
    const char* panelText;
    const char* voiceClip;
    // The name of the remembered start coordinate (lessons that measure from the start).
    const char* startField;
};

// Lessons 1 to 4; null for any other number.
const LessonRow* lessonRow(int number);

inline constexpr const char* kFirstStepText = "First Step Complete";
// The centre text fades out over this long after the first step.
inline constexpr float kFirstStepFadeOut = 2.0f;

} // namespace avicle
