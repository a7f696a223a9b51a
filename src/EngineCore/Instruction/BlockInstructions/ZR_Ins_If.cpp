#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_If.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_If::reflect(Reflector& r) {
    r.field("_isFirstPlay", _isFirstPlay);
}

// Called at the block's start and again by its end marker after the body.
void ZR_Ins_If::Function() {
    if (_isFirstPlay && ZR_Number::IsTrue(inputText(0))) {
        _isFirstPlay = false;
        ExecuteSection(0);
    } else {
        _isFirstPlay = true;
        ExecuteNextInstruction();
    }
}

void ZR_Ins_If::OnStackActive() {
    _isFirstPlay = true;
}
void ZR_Ins_If::OnButtonStop() {
    _isFirstPlay = true;
}

} // namespace avicle
