/*
 * Creates the event hub on first use and hands it out by reference.
 */
#include "EngineCore/ZR_MainEventsManager.h"

namespace avicle {

std::unique_ptr<ZR_EventsManager> ZR_MainEventsManager::_instance;

ZR_EventsManager& ZR_MainEventsManager::Instance() {
    Init();
    return *_instance;
}

void ZR_MainEventsManager::Init() {
    if (!_instance) _instance = std::make_unique<ZR_EventsManager>();
}

void ZR_MainEventsManager::Reset() {
    // The old hub is destroyed here, so a reference taken from Instance() earlier must not be used
    // afterwards.
    _instance = std::make_unique<ZR_EventsManager>();
}

void ZR_MainEventsManager::Awake() {
    Init();
}

} // namespace avicle
