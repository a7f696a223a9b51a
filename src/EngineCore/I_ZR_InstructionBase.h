/*
 * Interface through which an instruction steers the run: it enters one of its sections or passes
 * control on, and reaches its block, stack, inputs and target.
 */
#pragma once

#include "platform/core/Ref.h"

#include <vector>

namespace avicle {

class I_ZR_Block;
class I_ZR_BlocksStack;
class I_ZR_BlockSectionHeaderInput;
class I_ZR_Instruction;
class I_ZR_TargetObject;

class I_ZR_InstructionBase {
public:
    virtual ~I_ZR_InstructionBase() = default;
    virtual I_ZR_Instruction* Instruction() = 0;
    // A non-const reference: callers can edit the list in place as well as replace it.
    virtual std::vector<int>& LocationsArray() = 0;
    virtual void SetLocationsArray(std::vector<int> locations) = 0;
    virtual I_ZR_Block* Block() = 0;
    virtual I_ZR_BlocksStack* BlocksStack() = 0;
    virtual void SetBlocksStack(I_ZR_BlocksStack* stack) = 0;
    virtual I_ZR_TargetObject* TargetObject() = 0;
    virtual void SetTargetObject(I_ZR_TargetObject* target) = 0;
    virtual const std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>>*
    GetSectionInputs(int sectionIndex) = 0;
    virtual const std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>>* Section0Inputs() = 0;
    virtual void ExecuteSection(int sectionIndex) = 0;
    virtual void ExecuteNextInstruction() = 0;
    // ZR_Ins_BreakLoop calls this to re-arm the loop and conditions it leaves.
    virtual void OnStackActive() = 0;
    virtual void PrepareToPlay() = 0;
};

} // namespace avicle
