#include "EngineCore/ZR_BlocksStack.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/I_ZR_InstructionBase.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_BlocksStack::reflect(Reflector& r) {
    r.field("_arrayLength", _arrayLength);
    r.field("_isActive", _isActive);
    r.field("markToAdd", markToAdd);
    r.field("_overflowLimit", _overflowLimit);
    r.field("Pointer", _pointer);
    r.field("OverflowGuard", _overflowGuard);
}

void ZR_BlocksStack::Awake() {
    markToAdd = false;
    _triggerInstruction = getComponent<I_ZR_Instruction>();
    _isActive = false;
}

void ZR_BlocksStack::Start() {
    PopulateStack();
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StartListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlocksStack::PopulateStack);
    hub.StartListening(ZREventTypes::OnStop, this, &ZR_BlocksStack::StopStack);
}

void ZR_BlocksStack::OnDisable() {
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StopListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlocksStack::PopulateStack);
    hub.StopListening(ZREventTypes::OnStop, this, &ZR_BlocksStack::StopStack);
    if (ZR_ExecutionManager* manager = ZR_ExecutionManager::Instance())
        manager->RemoveFromBlocksStackList(this);
}

I_ZR_Block* ZR_BlocksStack::blockOf(I_ZR_Instruction* instruction) {
    if (!instruction) return nullptr;
    I_ZR_InstructionBase* base = instruction->InstructionBase();
    return base ? base->Block() : nullptr;
}

void ZR_BlocksStack::SetIsActive(bool value) {
    if (value == _isActive) return; // Play during a run neither restarts nor disturbs it
    _isActive = value;
    const std::vector<Ref<I_ZR_Instruction>> entries = _instructions;
    if (value) {
        // Blocks with bodies appear more than once and are reset as often.
        for (const auto& i : entries)
            if (i && i->InstructionBase()) i->InstructionBase()->OnStackActive();
    }
    for (const auto& i : entries)
        if (I_ZR_Block* b = blockOf(i.get())) b->SetShadowActive(value);
}

void ZR_BlocksStack::SetInstructionsArray(std::vector<Ref<I_ZR_Instruction>> array) {
    _instructions = std::move(array);
    _arrayLength = static_cast<int>(_instructions.size());
    rebuildEntries();
}

void ZR_BlocksStack::rebuildEntries() {
    // An entry whose instruction is gone reads as dead and is never run.
    static Liveness none;
    _entries.clear();
    _entries.reserve(_instructions.size());
    for (const auto& i : _instructions) {
        Entry e;
        e.instruction = i.get();
        e.live = &none;
        if (e.instruction) {
            e.live = i.object()->liveness().get();
            e.inUpdate = e.instruction->ExecuteInUpdate();
        }
        _entries.push_back(e);
    }
    _entryCount = static_cast<int>(_entries.size());
}

void ZR_BlocksStack::Execute() {
    if (_isActive && _arrayLength > _pointer && _pointer >= 0 &&
        static_cast<std::size_t>(_pointer) < _entries.size()) {
        if (_pointer == 0)
            ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypesBlock::OnStackExecutionStart,
                                                          blockOf(_triggerInstruction.get()));
        const Entry& current = _entries[static_cast<std::size_t>(_pointer)];
        if (current.live->object) current.instruction->Function();
        _overflowGuard = 0;
    }
    // A pointer at or past the end ends the run: the last block done, a "stop this program"
    // (which jumps far past the end), or blocks taken out of a running stack before its pointer.
    if (!_instructions.empty() && _pointer >= static_cast<int>(_instructions.size())) {
        ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypesBlock::OnStackExecutionEnd,
                                                      blockOf(_instructions.back().get()));
        _pointer = 0;
        SetIsActive(false);
    }
}

void ZR_BlocksStack::PopulateStack() {
    _instructions.clear();
    if (I_ZR_Block* trigger = getComponent<I_ZR_Block>()) visit(*trigger);
    _arrayLength = static_cast<int>(_instructions.size());
    rebuildEntries();
}

void ZR_BlocksStack::visit(I_ZR_Block& block) {
    I_ZR_Instruction* instruction = block.Instruction();
    if (!instruction || !instruction->InstructionBase()) return; // the ghost block has none
    I_ZR_InstructionBase& base = *instruction->InstructionBase();
    base.SetTargetObject(_targetObject.get());
    base.SetBlocksStack(this);
    const bool trigger = block.Type() == BlockTypeEnum::trigger;

    // Read in place: flattening changes no block's sections, and each body below lists only its
    // own blocks again.
    static const std::vector<Ref<I_ZR_BlockSection>> noSections;
    I_ZR_BlockLayout* layout = block.Layout();
    const std::vector<Ref<I_ZR_BlockSection>>& sections = layout ? layout->SectionsArray() : noSections;
    int bodies = 0;
    for (const auto& s : sections)
        if (s && s->Body()) ++bodies;
    std::vector<int> locations(static_cast<std::size_t>(bodies + 1), 0);
    std::size_t k = 0;

    _instructions.emplace_back(instruction);
    for (const auto& s : sections) {
        if (!s) continue;
        I_ZR_BlockSectionBody* body = s->Body();
        if (!body) continue;
        if (trigger) {
            locations[k] = 1;
        } else {
            locations[k] = static_cast<int>(_instructions.size());
            ++k;
        }
        body->UpdateChildBlocksList();
        const std::vector<Ref<I_ZR_Block>>& children = body->ChildBlocksArray();
        // A trigger dropped into a body heads a program of its own, not a part of this one.
        for (const auto& child : children)
            if (child && child->Type() != BlockTypeEnum::trigger) visit(*child);
        if (!trigger) _instructions.emplace_back(instruction); // the end marker of that body
    }
    if (!trigger) locations[k] = static_cast<int>(_instructions.size());
    base.SetLocationsArray(std::move(locations));
    base.PrepareToPlay();
}

void ZR_BlocksStack::StopStack() {
    _pointer = 0;
    SetIsActive(false);
}

} // namespace avicle
