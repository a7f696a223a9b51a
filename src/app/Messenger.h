#pragma once

#include "platform/core/Component.h"

namespace avicle {

// Carries the lesson chosen in the menu into the augmented-reality scene. Its object survives
// scene loads until that scene destroys it (back button, or after the last lesson).
class Messenger : public engine::Component {
    ENGINE_COMPONENT(Messenger)
public:
    bool lesson1 = false;
    bool lesson2 = false;
    bool lesson3 = false;
    bool lesson4 = false;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void Lesson1();
    void Lesson2();
    void Lesson3();
    void Lesson4();

private:
    void choose(bool& flag);
};

} // namespace avicle
