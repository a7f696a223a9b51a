/*
 * Holds the constant data that tells the four lessons apart, and finds a row by lesson number.
 * FlightLesson keeps a reference to its row and reads its thresholds, texts, freeze mask and
 * direction switches from there.
 */
#include "lessons/LessonTable.h"

#include "platform/physics/Rigidbody.h"

namespace avicle {

using namespace engine;
namespace C = RigidbodyConstraints;
using Dir = JoystickDirection;
using Stick = LessonRow::Stick;
using Measure = LessonRow::Measure;

namespace {

// Values are matched to LessonRow's fields by position, so reordering neighbouring floats or
// strings there would shift them without an error. Lesson 2 shows the usual pattern: only Right is
// open at the start, 180 closes Right and opens Left, and 10 closes Left. Lesson 1 opens both
// directions from the start, so it just closes Up and needs no switch at its end.
const LessonRow kLessons[] = {
    {1,
     Stick::Left,
     {true, true, false, false},
     C::FreezeRotation | C::FreezePositionX | C::FreezePositionZ,
     "Move UPWARD",
     Measure::Height,
     2.0f,
     0.0f,
     {LessonRow::Switch{Dir::Up, false}, std::nullopt},
     std::nullopt,
     "Move DOWNWARD",
     0.5f,
     0.1f,
     "Well Done Avicle!",
     "You have Passed lesson 1",
     "Audio/lesson1",
     nullptr},
    {2,
     Stick::Left,
     {false, false, false, true},
     C::FreezeRotationX | C::FreezeRotationZ | C::FreezePosition,
     "Rotate Right",
     Measure::Yaw,
     180.0f,
     10.0f,
     {LessonRow::Switch{Dir::Right, false}, LessonRow::Switch{Dir::Left, true}},
     LessonRow::Switch{Dir::Left, false},
     "Rotate LEFT",
     0.01f,
     0.01f,
     "Well Done Avicle!",
     "You have Passed lesson 2",
     "Audio/lesson2",
     nullptr},
    {3,
     Stick::Right,
     {true, false, false, false},
     C::FreezeRotation | C::FreezePositionX | C::FreezePositionY,
     "Move FORWARD",
     Measure::ZFromStart,
     3.0f,
     0.0f,
     {LessonRow::Switch{Dir::Up, false}, LessonRow::Switch{Dir::Down, true}},
     LessonRow::Switch{Dir::Down, false},
     "Move BACKWARD",
     0.5f,
     0.1f,
     "Welldone Avicle!",
     "You have Passed lesson 3",
     "Audio/lesson3",
     "startPosition"},
    {4,
     Stick::Right,
     {false, false, false, true},
     C::FreezeRotation,
     "Move Right",
     Measure::XFromStart,
     2.0f,
     0.0f,
     {LessonRow::Switch{Dir::Right, false}, LessonRow::Switch{Dir::Left, true}},
     LessonRow::Switch{Dir::Left, false},
     "Move LEFT",
     0.5f,
     0.1f,
     "Welldone Avicle!",
     "You have Passed lesson 4",
     "Audio/lesson4",
     "startPos"},
};

} // namespace

// Matches on the number field, not on the position in the table. The pointer refers to static data
// and is not to be freed.
const LessonRow* lessonRow(int number) {
    for (const LessonRow& s : kLessons)
        if (s.number == number) return &s;
    return nullptr;
}

} // namespace avicle
