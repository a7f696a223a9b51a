#include "app/Messenger.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void Messenger::reflect(Reflector& r) {
    r.field("lesson1", lesson1);
    r.field("lesson2", lesson2);
    r.field("lesson3", lesson3);
    r.field("lesson4", lesson4);
    r.method("Lesson1", &Messenger::Lesson1);
    r.method("Lesson2", &Messenger::Lesson2);
    r.method("Lesson3", &Messenger::Lesson3);
    r.method("Lesson4", &Messenger::Lesson4);
}

void Messenger::Start() {
    // A messenger that came back to the menu without reaching the lessons (through a race or
    // any other scene) would still be found first by the augmented-reality scene; the menu's own
    // messenger, the one its lesson buttons set, takes over.
    for (Messenger* other : engine().findObjectsOfType<Messenger>(true))
        if (other != this) engine::destroy(&other->node());
    if (node().parent()) node().setParent(nullptr);
    SceneManager::keepOnLoad(node());
}

void Messenger::Lesson1() {
    choose(lesson1);
}
void Messenger::Lesson2() {
    choose(lesson2);
}
void Messenger::Lesson3() {
    choose(lesson3);
}
void Messenger::Lesson4() {
    choose(lesson4);
}

void Messenger::choose(bool& flag) {
    flag = true;
    SceneManager::loadScene("ARScene");
}

} // namespace avicle
