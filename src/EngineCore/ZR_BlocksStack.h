#pragma once

#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/I_ZR_TargetObject.h"
#include "platform/core/Component.h"

namespace avicle {

class I_ZR_Block;

// The program under one trigger block, flattened into an array of instructions in which every
// block with a body occurs once more after each body. The execution manager gives it one step
// per frame.
class ZR_BlocksStack : public engine::Component, public I_ZR_BlocksStack {
    ENGINE_COMPONENT(ZR_BlocksStack)
public:
    int _arrayLength = 0;
    bool _isActive = false;
    bool markToAdd = false;
    // Kept with the stack; the limit that counts is each instruction's own.
    int _overflowLimit = 100;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    I_ZR_TargetObject* TargetObject() override { return _targetObject.get(); }
    void SetTargetObject(I_ZR_TargetObject* target) override { _targetObject = target; }
    bool IsActive() const override { return _isActive; }
    void SetIsActive(bool value) override;
    bool MarkToAdd() const override { return markToAdd; }
    void SetMarkToAdd(bool value) override { markToAdd = value; }
    int OverflowGuard() const override { return _overflowGuard; }
    void SetOverflowGuard(int value) override { _overflowGuard = value; }
    int Pointer() const override { return _pointer; }
    void SetPointer(int value) override { _pointer = value; }
    I_ZR_Instruction* TriggerInstruction() override { return _triggerInstruction.get(); }
    const std::vector<engine::Ref<I_ZR_Instruction>>& InstructionsArray() override { return _instructions; }
    void SetInstructionsArray(std::vector<engine::Ref<I_ZR_Instruction>> array) override;
    void Execute() override;
    void PopulateStack() override;
    void StopStack();

    // A jump to `location` by an instruction that chains at most `limit` calls a step: the
    // instruction there runs at once unless it works across frames or the chain is full, in
    // which case the next step runs it; a location past the end ends the run.
    void JumpTo(int location, int limit) {
        if (location < 0 || location >= _entryCount) {
            _pointer = location;
            return;
        }
        const Entry& next = _entries[static_cast<std::size_t>(location)];
        if (!next.inUpdate && next.live->object && _overflowGuard < limit) {
            ++_overflowGuard;
            next.instruction->Function();
        } else {
            _pointer = location;
        }
    }

private:
    // The flattened program as jumps read it, rebuilt with `_instructions`: each entry's
    // instruction, its liveness (kept by the reference in `_instructions`) and whether it works
    // across frames, asked once.
    struct Entry {
        I_ZR_Instruction* instruction = nullptr;
        engine::Liveness* live = nullptr;
        bool inUpdate = false;
    };
    void rebuildEntries();
    void visit(I_ZR_Block& block);
    static I_ZR_Block* blockOf(I_ZR_Instruction* instruction);

    std::vector<Entry> _entries;
    int _entryCount = 0;

    engine::Ref<I_ZR_TargetObject> _targetObject;
    engine::Ref<I_ZR_Instruction> _triggerInstruction;
    std::vector<engine::Ref<I_ZR_Instruction>> _instructions;
    int _pointer = 0;
    int _overflowGuard = 0;
};

} // namespace avicle
