#pragma once

#include "platform/core/Component.h"

namespace avicle {

class MasterManager;

// Loads the game's settings asset with the scene, so that `MasterManager::Instance` finds it.
class SingletonRefrences : public engine::Component {
    ENGINE_COMPONENT(SingletonRefrences)
public:
    MasterManager* _masterManager = nullptr;

    void Awake() override;
};

} // namespace avicle
