/*
 * Interface to a stack of instructions: the list, the integer pointer, the trigger instruction and
 * the target object, with calls to fill the stack and to execute it.
 */
#pragma once

#include "platform/core/Ref.h"

#include <vector>

namespace avicle {

class I_ZR_Instruction;
class I_ZR_TargetObject;

class I_ZR_BlocksStack {
public:
    virtual ~I_ZR_BlocksStack() = default;
    virtual I_ZR_TargetObject* TargetObject() = 0;
    virtual void SetTargetObject(I_ZR_TargetObject* target) = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool value) = 0;
    virtual bool MarkToAdd() const = 0;
    virtual void SetMarkToAdd(bool value) = 0;
    virtual int OverflowGuard() const = 0;
    virtual void SetOverflowGuard(int value) = 0;
    virtual int Pointer() const = 0;
    virtual void SetPointer(int value) = 0;
    virtual I_ZR_Instruction* TriggerInstruction() = 0;
    virtual const std::vector<engine::Ref<I_ZR_Instruction>>& InstructionsArray() = 0;
    // Taken by value, so a caller can move its list in. InstructionsArray is const, so the list is
    // replaced whole, not edited in place.
    virtual void SetInstructionsArray(std::vector<engine::Ref<I_ZR_Instruction>> array) = 0;
    virtual void Execute() = 0;
    virtual void PopulateStack() = 0;
};

} // namespace avicle
