#pragma once

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_ProgrammingEnv;

// The object a program moves.
class I_ZR_TargetObject {
public:
    virtual ~I_ZR_TargetObject() = default;
    virtual engine::Node* Transform() = 0;
    virtual I_ZR_ProgrammingEnv* ProgrammingEnv() = 0;
    virtual void SetProgrammingEnv(I_ZR_ProgrammingEnv* env) = 0;
};

} // namespace avicle
