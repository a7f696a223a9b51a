#pragma once

#include <string>

namespace avicle {

class I_ZR_InstructionBase;

// What a stack runs: an instruction's work (`Function`) or an operation's result (`Operation`).
class I_ZR_Instruction {
public:
    virtual ~I_ZR_Instruction() = default;
    virtual I_ZR_InstructionBase* InstructionBase() = 0;
    virtual bool ExecuteInUpdate() const = 0;
    virtual std::string Operation() = 0;
    virtual void Function() = 0;
};

} // namespace avicle
