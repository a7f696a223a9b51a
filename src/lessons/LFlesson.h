#pragma once

#include "lessons/FlightLesson.h"

namespace avicle {

// Climbing and descending.
class LFlesson1 : public FlightLesson {
    ENGINE_COMPONENT(LFlesson1)
public:
    LFlesson1() : FlightLesson(1) {}
    void Lesson1() { Freeze(); }
};

// Turning right and left.
class LFlesson2 : public FlightLesson {
    ENGINE_COMPONENT(LFlesson2)
public:
    LFlesson2() : FlightLesson(2) {}
    void Lesson2() { Freeze(); }
};

// Flying forward and back.
class LFlesson3 : public FlightLesson {
    ENGINE_COMPONENT(LFlesson3)
public:
    LFlesson3() : FlightLesson(3) {}
    void Lesson3() { Freeze(); }
};

// Flying right and left.
class LFlesson4 : public FlightLesson {
    ENGINE_COMPONENT(LFlesson4)
public:
    LFlesson4() : FlightLesson(4) {}
    void Lesson4() { Freeze(); }
};

// Makes the four lessons known by class name and their voice clips by path. Safe to call more
// than once.
void registerLessonComponents();

// The lesson component of lesson `number` (1 to 4) added to `drone`; null for other numbers.
FlightLesson* addLesson(engine::Node& drone, int number);

} // namespace avicle
