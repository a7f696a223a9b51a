/*
 * Fills a drop-down with the names of the audio manager's clips and, when run, plays the clip
 * whose name matches input 0. The option index doubles as the index given to the audio manager, so
 * the two lists must keep the same order.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_PlaySound.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/ZR_AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Ins_PlaySound::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.field("_value", _value);
}

void ZR_Ins_PlaySound::OnStart() {
    _dropdown = inputDropdown();
    Dropdown* d = _dropdown.get();
    if (!d) return;
    d->clearOptions();
    std::vector<std::string> names;
    // A null clip still adds an empty name; skipping it would shift each later option off its
    // clip's index.
    if (ZR_AudioManager* audio = ZR_AudioManager::instance())
        for (const auto& clip : audio->audiosArray)
            names.push_back(clip ? clip->name() : std::string());
    d->addOptions(names);
    // Option 1 and back to 0, so that the caption shows the first sound.
    d->setValue(1);
    d->refreshShownValue();
    d->setValue(0);
}

void ZR_Ins_PlaySound::Function() {
    _value = inputText(0);
    if (Dropdown* d = _dropdown.get()) {
        for (std::size_t i = 0; i < d->options.size(); ++i) {
            // With duplicate names the first one is played, because the loop stops at the first
            // match.
            if (d->options[i].text != _value) continue;
            if (ZR_AudioManager* audio = ZR_AudioManager::instance()) audio->PlaySound(static_cast<int>(i));
            break;
        }
    }
    ExecuteNextInstruction();
}

} // namespace avicle
