/*
 * Keeps the list of running stacks, steps them from Update, and turns Play and Stop into events on
 * the main hub. Awake collects the targets and the programming environments; Start then gathers
 * the stacks from those environments, so the environment list has to be filled first. Changes to
 * the stack list are announced with OnBlocksStackArrayUpdate once the list is in its new state.
 */
#include "EngineCore/ZR_ExecutionManager.h"

#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "EngineCore/I_ZR_TargetObject.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_SceneRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>

namespace avicle {

using namespace engine;

Ref<ZR_ExecutionManager> ZR_ExecutionManager::instance;

// Falls back to the scene registry while no manager has stored itself in Awake, and can still
// return null when there is no current scene or no manager in it.
ZR_ExecutionManager* ZR_ExecutionManager::Instance() {
    if (!instance)
        if (ZR_SceneRegistry* scene = ZR_SceneRegistry::current())
            instance = scene->find<ZR_ExecutionManager>();
    return instance.get();
}

void ZR_ExecutionManager::reflect(Reflector& r) {
    r.method("Play", &ZR_ExecutionManager::Play);
    r.method("Stop", &ZR_ExecutionManager::Stop);
}

void ZR_ExecutionManager::Awake() {
    UpdateTargetObjects();
    UpdateProgrammingEnvsList();
    instance = this;
    engine().module<ZR_SceneRegistry>().add(*this);
}

void ZR_ExecutionManager::OnDestroy() {
    // A newer manager may have taken the static in its own Awake, so only the current holder
    // clears it.
    if (instance.get() == this) instance = nullptr;
}

void ZR_ExecutionManager::UpdateTargetObjects() {
    _targetObjectsList.clear();
    for (I_ZR_TargetObject* t : engine().findObjectsOfType<I_ZR_TargetObject>(true))
        _targetObjectsList.emplace_back(t);
}

void ZR_ExecutionManager::UpdateProgrammingEnvsList() {
    _programmingEnvsList.clear();
    for (I_ZR_ProgrammingEnv* p : engine().findObjectsOfType<I_ZR_ProgrammingEnv>(true))
        _programmingEnvsList.emplace_back(p);
}

void ZR_ExecutionManager::Start() {
    UpdateBlocksStackList();
}

void ZR_ExecutionManager::UpdateBlocksStackList() {
    blocksStacksArray.clear();
    for (const auto& env : _programmingEnvsList) {
        if (!env || !env->Transform()) continue;
        // Only direct children are looked at; a stack nested deeper is not found here.
        for (const auto& child : env->Transform()->children()) {
            if (child->isDestroyed()) continue;
            if (auto* stack = child->getComponent<I_ZR_BlocksStack>()) {
                blocksStacksArray.emplace_back(stack);
                stack->SetTargetObject(env->TargetObject());
            }
        }
    }
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnBlocksStackArrayUpdate);
}

void ZR_ExecutionManager::Update() {
    // Stacks may leave the array while they run.
    const std::vector<Ref<I_ZR_BlocksStack>> stacks = blocksStacksArray;
    // A stack dropped by an earlier one in this loop still gets its step if its reference holds,
    // and one added now waits for the next frame.
    for (const auto& s : stacks)
        if (s) s->Execute();
}

void ZR_ExecutionManager::Play() {
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPlay);
    clearSelectedControl();
}

void ZR_ExecutionManager::Stop() {
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnStop);
    clearSelectedControl();
}

void ZR_ExecutionManager::AddToBlocksStackArray(I_ZR_BlocksStack* stack, I_ZR_TargetObject* target) {
    if (!stack) return;
    const bool present = std::any_of(blocksStacksArray.begin(), blocksStacksArray.end(),
                                     [&](const Ref<I_ZR_BlocksStack>& s) { return s.get() == stack; });
    // A stack already listed keeps its place and target, and no event goes out; listing it twice
    // would run it twice per frame.
    if (present) return;
    blocksStacksArray.emplace_back(stack);
    stack->SetTargetObject(target);
    stack->SetMarkToAdd(false);
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnBlocksStackArrayUpdate);
}

void ZR_ExecutionManager::RemoveFromBlocksStackList(I_ZR_BlocksStack* stack) {
    auto it = std::find_if(blocksStacksArray.begin(), blocksStacksArray.end(),
                           [&](const Ref<I_ZR_BlocksStack>& s) { return s.get() == stack; });
    if (it == blocksStacksArray.end()) return;
    blocksStacksArray.erase(it);
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnBlocksStackArrayUpdate);
}

} // namespace avicle
