/*
 * Chooses one of two sections on the first call and passes control on at the second, with
 * _isFirstPlay telling the calls apart.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_IfElse.h"

#include "algorithm"
#include "cctype"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_IfElse::reflect(Reflector& r) {
    r.field("_isFirstPlay", _isFirstPlay);
}

void ZR_Ins_IfElse::Function() {
    if (_isFirstPlay) {
        std::string condition = inputText(0);
        std::transform(condition.begin(), condition.end(), condition.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const int section = inputText(0) == "1" || condition == "true" ? 0 : 1;
        // Cleared before the section is entered, so that the end marker's call takes the other
        // branch.
        _isFirstPlay = false;
        ExecuteSection(section);
    } else {
        // Called by either end marker: past the whole block.
        _isFirstPlay = true;
        ExecuteNextInstruction();
    }
}

void ZR_Ins_IfElse::OnStackActive() {
    _isFirstPlay = true;
}
// Stopping inside a section would otherwise leave the flag false.
void ZR_Ins_IfElse::OnButtonStop() {
    _isFirstPlay = true;
}

} // namespace avicle
