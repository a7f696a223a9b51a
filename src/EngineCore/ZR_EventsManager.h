#pragma once

#include "EngineCore/ZREventTypes.h"
#include "EngineCore/ZREventTypesBlock.h"
#include "EngineCore/ZR_Event.h"
#include "EngineCore/ZR_Listeners.h"

#include <map>

namespace avicle {

class I_ZR_Block;

// The block engine's one event hub. An entry exists only once somebody has subscribed to its
// key; publishing a key nobody listens to does nothing. Listeners are identified by their
// target object and method, so a subscriber removes itself with the same pair.
class ZR_EventsManager {
public:
    template <class C> void StartListening(ZREventTypes name, C* target, void (C::*method)()) {
        _eventDictionary[name].add(target, method);
    }
    template <class C> void StopListening(ZREventTypes name, C* target, void (C::*method)()) {
        auto it = _eventDictionary.find(name);
        if (it != _eventDictionary.end()) it->second.remove(target, method);
    }
    void TriggerEvent(ZREventTypes name);

    template <class C>
    void StartListening(ZREventTypesBlock name, C* target, void (C::*method)(I_ZR_Block*)) {
        _eventDictionaryBlock[name].add(target, method);
    }
    template <class C> void StopListening(ZREventTypesBlock name, C* target, void (C::*method)(I_ZR_Block*)) {
        auto it = _eventDictionaryBlock.find(name);
        if (it != _eventDictionaryBlock.end()) it->second.remove(target, method);
    }
    void TriggerEvent(ZREventTypesBlock name, I_ZR_Block* block);

    bool hasEntry(ZREventTypes name) const { return _eventDictionary.count(name) != 0; }
    bool hasEntry(ZREventTypesBlock name) const { return _eventDictionaryBlock.count(name) != 0; }
    std::size_t listenerCount(ZREventTypes name) const;

private:
    std::map<ZREventTypes, ZR_Listeners<>> _eventDictionary;
    std::map<ZREventTypesBlock, ZR_Event> _eventDictionaryBlock;
};

} // namespace avicle
