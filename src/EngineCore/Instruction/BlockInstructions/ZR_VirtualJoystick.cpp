/*
 * Collects the on-screen joystick's buttons once, in Awake, and afterwards answers from their own
 * pressed flags whether one is held. The component in use sits in a static reference, which
 * instance() fills by a search when it is asked before Awake has run.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

Ref<ZR_VirtualJoystick> ZR_VirtualJoystick::instance_;

ZR_VirtualJoystick* ZR_VirtualJoystick::instance() {
    if (!instance_)
        if (Engine* e = Engine::current()) instance_ = e->findObjectOfType<ZR_VirtualJoystick>(true);
    return instance_.get();
}

void ZR_VirtualJoystick::reflect(Reflector& r) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        r.ref("key" + std::to_string(i), keys[i]);
}

void ZR_VirtualJoystick::Awake() {
    instance_ = this;
    for (auto& k : keys)
        k = nullptr;
    Node* first = node().child(0);
    if (!first) return;
    std::size_t next = 0;
    // Six buttons are expected; more have no place, fewer leave keys empty.
    for (const auto& child : first->children()) {
        auto* button = child->getComponent<ZR_VirtualJoystickButton>();
        if (!button) continue;
        // An eleventh or even a seventh button has no slot: next is 6 by then, one past the last
        // key.
        if (next >= keys.size()) break;
        keys[next++] = button;
    }
}

void ZR_VirtualJoystick::OnDestroy() {
    // A joystick that another has replaced must not clear its successor's reference.
    if (instance_.get() == this) instance_ = nullptr;
}

bool ZR_VirtualJoystick::isPressed(int index) const {
    return index >= 0 && index < static_cast<int>(keys.size()) && keys[index] && keys[index]->isPressed;
}

} // namespace avicle
