/*
 * Makes the lesson classes known to the component registry and maps a lesson number to the class
 * that teaches it.
 */
#include "lessons/LFlesson.h"
#include "lessons/LessonClips.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void registerLessonComponents() {
    static const bool once = [] {
        auto& r = ComponentRegistry::global();
        r.add<LFlesson1>();
        r.add<LFlesson2>();
        r.add<LFlesson3>();
        r.add<LFlesson4>();
        // The clips are registered along with the classes because a lesson's Start loads its voice
        // clip by path.
        registerLessonClips();
        return true;
    }();
    (void)once;
}

// The classes differ in the number they pass to FlightLesson, so this switch must stay in line
// with their constructors and with the lesson table.
FlightLesson* addLesson(Node& drone, int number) {
    switch (number) {
    case 1:
        return drone.addComponent<LFlesson1>();
    case 2:
        return drone.addComponent<LFlesson2>();
    case 3:
        return drone.addComponent<LFlesson3>();
    case 4:
        return drone.addComponent<LFlesson4>();
    default:
        return nullptr;
    }
}

} // namespace avicle
