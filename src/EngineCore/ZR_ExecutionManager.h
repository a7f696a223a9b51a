#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace avicle {

class I_ZR_BlocksStack;
class I_ZR_ProgrammingEnv;
class I_ZR_TargetObject;

// Runs the programs of a scene: every stack gets one step per frame, in array order. Play and
// Stop are its buttons.
class ZR_ExecutionManager : public engine::Component {
    ENGINE_COMPONENT(ZR_ExecutionManager)
public:
    std::vector<engine::Ref<I_ZR_TargetObject>> _targetObjectsList;
    std::vector<engine::Ref<I_ZR_ProgrammingEnv>> _programmingEnvsList;
    std::vector<engine::Ref<I_ZR_BlocksStack>> blocksStacksArray;

    static ZR_ExecutionManager* Instance();

    void reflect(engine::Reflector& r) override;
    // Before the stacks: they are handed their target objects here.
    int executionOrder() const override { return -100; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void AddToBlocksStackArray(I_ZR_BlocksStack* stack, I_ZR_TargetObject* target);
    void RemoveFromBlocksStackList(I_ZR_BlocksStack* stack);
    void UpdateBlocksStackList();
    void UpdateTargetObjects();
    void UpdateProgrammingEnvsList();

private:
    static engine::Ref<ZR_ExecutionManager> instance;
};

// Clears the interface's selected control (after Play and Stop, so that keys reach the program).
void clearSelectedControl();

} // namespace avicle
