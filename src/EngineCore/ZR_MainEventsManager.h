#pragma once

#include "EngineCore/ZR_EventsManager.h"
#include "platform/core/Component.h"

#include <memory>

namespace avicle {

// Holds the process's one event hub. The hub exists whether or not this component is in the
// scene and survives scene changes.
class ZR_MainEventsManager : public engine::Component {
    ENGINE_COMPONENT(ZR_MainEventsManager)
public:
    static ZR_EventsManager& Instance();
    static void Init();
    // A fresh hub (tests start from an empty one).
    static void Reset();

    void Awake() override;

private:
    static std::unique_ptr<ZR_EventsManager> _instance;
};

} // namespace avicle
