/*
 * Publishes events to the hub's subscribers. Both TriggerEvent forms and listenerCount look a key
 * up with find, not operator[], so they never create the entry that hasEntry would then report.
 */
#include "EngineCore/ZR_EventsManager.h"

namespace avicle {

void ZR_EventsManager::TriggerEvent(ZREventTypes name) {
    auto it = _eventDictionary.find(name);
    if (it == _eventDictionary.end()) return;
    it->second.invoke();
}

void ZR_EventsManager::TriggerEvent(ZREventTypesBlock name, I_ZR_Block* block) {
    auto it = _eventDictionaryBlock.find(name);
    if (it == _eventDictionaryBlock.end()) return;
    it->second.invoke(block);
}

std::size_t ZR_EventsManager::listenerCount(ZREventTypes name) const {
    auto it = _eventDictionary.find(name);
    return it == _eventDictionary.end() ? 0 : it->second.count();
}

} // namespace avicle
