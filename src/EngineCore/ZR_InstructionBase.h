#pragma once

#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/I_ZR_InstructionBase.h"
#include "EngineCore/I_ZR_TargetObject.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_InputValues.h"
#include "platform/core/Component.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine {
class Dropdown;
}

namespace avicle {

class I_ZR_BlockLayout;
class I_ZR_BlockSection;
class I_ZR_BlockSectionHeader;

// The base of every instruction and operation: it knows its block, its stack and its target,
// reads its block's inputs, and passes control on by jumping within the stack's flattened array.
class ZR_InstructionBase : public engine::Component, public I_ZR_InstructionBase, public I_ZR_Instruction {
    ENGINE_COMPONENT(ZR_InstructionBase)
public:
    // The most instructions a stack chains within one step.
    int _overflowLimit = 100;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // --- what instructions override --------------------------------------------------------
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnButtonPlay() {}
    virtual void OnButtonStop() {}
    virtual void OnPrepareToPlay() {}
    void OnStackActive() override {}
    I_ZR_InstructionBase* InstructionBase() override { return this; }
    bool ExecuteInUpdate() const override { return false; }
    std::string Operation() override { return ""; }
    void Function() override {}

    // --- I_ZR_InstructionBase ----------------------------------------------------------------
    I_ZR_Instruction* Instruction() override;
    std::vector<int>& LocationsArray() override { return _locationsArray; }
    void SetLocationsArray(std::vector<int> locations) override { _locationsArray = std::move(locations); }
    I_ZR_Block* Block() override;
    I_ZR_BlocksStack* BlocksStack() override;
    void SetBlocksStack(I_ZR_BlocksStack* stack) override;
    I_ZR_TargetObject* TargetObject() override;
    void SetTargetObject(I_ZR_TargetObject* target) override;
    const std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>>* GetSectionInputs(int sectionIndex) override;
    const std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>>* Section0Inputs() override;
    // Jumps: the hot path of every program, inline and never overridden.
    void ExecuteSection(int sectionIndex) final {
        if (sectionIndex < 0 || static_cast<std::size_t>(sectionIndex) >= _locationsArray.size()) return;
        jump(_locationsArray[static_cast<std::size_t>(sectionIndex)]);
    }
    void ExecuteNextInstruction() final { jump(_lastLocation); }
    void PrepareToPlay() override;

    // After every release: the stack the block now sits in, and its outline to match.
    void GetBlockStack();
    // The number of sections of the block that have a body.
    int bodyCount();
    int lastLocation() const { return _lastLocation; }

protected:
    // The text or number of input `i` of the first section (empty or 0 when absent).
    std::string inputText(int i);
    float inputNumber(int i) {
        if (const ZR_BlockSectionHeader* h = _header0.get()) return h->InputNumber(i);
        return inputNumberOf(i);
    }
    ZR_InputValues inputValues(int i);
    // The drop-down widget of input `i` of the first section, or none.
    engine::Dropdown* inputDropdown(int i = 0);
    // The target's node; none without a target.
    engine::Node* targetNode() { return _targetObject ? _targetNode.get() : nullptr; }
    // The target's forward and up directions in the world; a root target (the drone) needs no
    // climb through parents, and the two axes need only their column of the rotation.
    static glm::vec3 targetForward(const engine::Node& target) {
        const glm::quat q = target.parent() ? target.rotation() : target.localRotation();
        return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    }
    static glm::vec3 targetUp(const engine::Node& target) {
        const glm::quat q = target.parent() ? target.rotation() : target.localRotation();
        return {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
                2.0f * (q.y * q.z + q.w * q.x)};
    }
    // Moves the target by `delta` in the world, keeping it finite.
    static void moveTarget(engine::Node& target, const glm::vec3& delta) {
        if (target.parent()) {
            placeTarget(target, target.position() + delta);
            return;
        }
        const glm::vec3 p = target.localPosition() + delta;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) target.setLocalPosition(p);
    }
    // Moves and turns of the target that keep it finite: a step that would leave the range of a
    // float leaves the target where it is.
    static void placeTarget(engine::Node& target, const glm::vec3& position);
    static void turnTargetLocal(engine::Node& target, const glm::quat& rotation);
    static void turnTarget(engine::Node& target, const glm::quat& rotation);

    engine::Ref<I_ZR_BlockLayout> _blockLayout;
    std::vector<engine::Ref<I_ZR_BlockSection>> _sectionsList;
    engine::Ref<I_ZR_BlockSectionHeader> _section0header;
    int _lastLocation = 0;

private:
    void jump(int location) {
        if (ZR_BlocksStack* stack = _stack.get())
            stack->JumpTo(location, _overflowLimit);
        else
            jumpThrough(location);
    }
    void jumpThrough(int location);
    float inputNumberOf(int i);

    engine::Ref<I_ZR_Instruction> _instruction;
    engine::Ref<I_ZR_Block> _block;
    engine::Ref<I_ZR_BlocksStack> _blocksStack;
    // The same stack when it is ours, whose jumps need no interface calls.
    engine::Ref<ZR_BlocksStack> _stack;
    engine::Ref<I_ZR_TargetObject> _targetObject;
    engine::Ref<engine::Node> _targetNode;
    engine::Ref<ZR_BlockSectionHeader> _header0;
    std::vector<int> _locationsArray;
};

} // namespace avicle
