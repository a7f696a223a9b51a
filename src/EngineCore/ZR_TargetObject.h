/*
 * Gives a scene object its link to the programming environment that holds its blocks. The
 * environment sets the link by passing itself to SetProgrammingEnv when it awakes; until then
 * ProgrammingEnv() returns null.
 */
#pragma once

#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "EngineCore/I_ZR_TargetObject.h"
#include "platform/core/Component.h"

namespace avicle {

// The object that programs move (the drone).
class ZR_TargetObject : public engine::Component, public I_ZR_TargetObject {
    ENGINE_COMPONENT(ZR_TargetObject)
public:
    void reflect(engine::Reflector& r) override;
    engine::Node* Transform() override { return &node(); }
    I_ZR_ProgrammingEnv* ProgrammingEnv() override { return _programmingEnv.get(); }
    void SetProgrammingEnv(I_ZR_ProgrammingEnv* env) override { _programmingEnv = env; }

private:
    engine::Ref<I_ZR_ProgrammingEnv> _programmingEnv;
};

} // namespace avicle
