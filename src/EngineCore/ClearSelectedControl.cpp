/*
 * Clears the event system's selected object; without a current event system it does nothing.
 */
#include "EngineCore/ZR_ExecutionManager.h"
#include "platform/ui/EventSystem.h"

namespace avicle {

void clearSelectedControl() {
    if (engine::EventSystem* events = engine::EventSystem::current()) events->setSelectedGameObject(nullptr);
}

} // namespace avicle
