/*
 * Ties an instruction to its block, stack, target and inputs, and hands control on to other
 * instructions. Awake finds the block's parts, Start sizes the locations array and subscribes to
 * the hub, and OnDisable unsubscribes. On OnPointerUpEnd, GetBlockStack looks up the stack the
 * block now sits in, through a per-thread cache of earlier answers. Jumps go straight to a
 * ZR_BlocksStack, or through jumpThrough when the stack is of another class.
 */
#include "EngineCore/ZR_InstructionBase.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_TargetObject.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <vector>

namespace avicle {

using namespace engine;

void ZR_InstructionBase::reflect(Reflector& r) {
    r.field("_overflowLimit", _overflowLimit);
    r.field("LocationsArray", _locationsArray);
    r.field("_lastLocation", _lastLocation);
}

void ZR_InstructionBase::Awake() {
    _instruction = Ref<I_ZR_Instruction>(this, this);
    _block = getComponentRef<I_ZR_Block>();
    _blockLayout = getComponentRef<I_ZR_BlockLayout>();
    // A trigger carries the stack on its own node, so it has one from here on; other blocks get
    // theirs from SetBlocksStack later.
    if (_block && _block->Type() == BlockTypeEnum::trigger) SetBlocksStack(getComponent<I_ZR_BlocksStack>());
    if (Node* section = node().child(0)) {
        if (Node* header = section->child(0)) {
            _section0header = header->getComponentRef<I_ZR_BlockSectionHeader>();
            _header0 = header->getComponent<ZR_BlockSectionHeader>();
            // The inputs are collected before OnAwake, so an override can already read them there.
            if (_section0header) _section0header->UpdateInputsArray();
        }
    }
    OnAwake();
}

int ZR_InstructionBase::bodyCount() {
    int bodies = 0;
    if (_blockLayout)
        for (const auto& s : _blockLayout->SectionsArray())
            if (s && s->Body()) ++bodies;
    return bodies;
}

void ZR_InstructionBase::Start() {
    // A stack that was flattened before this start has filled the array already; keep it.
    const std::size_t size = static_cast<std::size_t>(bodyCount() + 1);
    if (_locationsArray.size() != size) _locationsArray.assign(size, 0);
    _sectionsList.clear();
    if (_blockLayout) _sectionsList = _blockLayout->SectionsArray();
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StartListening(ZREventTypes::OnPlay, this, &ZR_InstructionBase::OnButtonPlay);
    hub.StartListening(ZREventTypes::OnStop, this, &ZR_InstructionBase::OnButtonStop);
    hub.StartListening(ZREventTypes::OnPointerUpEnd, this, &ZR_InstructionBase::GetBlockStack);
    OnStart();
}

void ZR_InstructionBase::OnDisable() {
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StopListening(ZREventTypes::OnPlay, this, &ZR_InstructionBase::OnButtonPlay);
    hub.StopListening(ZREventTypes::OnStop, this, &ZR_InstructionBase::OnButtonStop);
    hub.StopListening(ZREventTypes::OnPointerUpEnd, this, &ZR_InstructionBase::GetBlockStack);
}

I_ZR_Instruction* ZR_InstructionBase::Instruction() {
    return _instruction ? _instruction.get() : this;
}
I_ZR_Block* ZR_InstructionBase::Block() {
    return _block.get();
}
I_ZR_BlocksStack* ZR_InstructionBase::BlocksStack() {
    return _blocksStack.get();
}
void ZR_InstructionBase::SetBlocksStack(I_ZR_BlocksStack* stack) {
    // Every release tells each block its stack again, most often the one it has.
    if (stack && stack == _blocksStack.get()) return;
    // Null gets past the check above and clears both references, so a block taken out of a stack
    // cannot jump within it any more.
    _blocksStack = stack;
    // Stays null for a stack of another class, which is what sends jump to jumpThrough.
    _stack = dynamic_cast<ZR_BlocksStack*>(stack);
}
I_ZR_TargetObject* ZR_InstructionBase::TargetObject() {
    return _targetObject.get();
}
void ZR_InstructionBase::SetTargetObject(I_ZR_TargetObject* target) {
    _targetObject = target;
    _targetNode = target ? target->Transform() : nullptr;
}

// Returns a pointer to the header's own array, not a copy, or null when the layout, section or
// header is absent or the index is out of range.
const std::vector<Ref<I_ZR_BlockSectionHeaderInput>>* ZR_InstructionBase::GetSectionInputs(int sectionIndex) {
    if (!_blockLayout) return nullptr;
    const auto& sections = _blockLayout->SectionsArray();
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(sections.size()) || !sections[sectionIndex])
        return nullptr;
    I_ZR_BlockSectionHeader* header = sections[sectionIndex]->Header();
    return header ? &header->InputsArray() : nullptr;
}

const std::vector<Ref<I_ZR_BlockSectionHeaderInput>>* ZR_InstructionBase::Section0Inputs() {
    return _section0header ? &_section0header->InputsArray() : nullptr;
}

std::string ZR_InstructionBase::inputText(int i) {
    const auto* inputs = Section0Inputs();
    if (!inputs || i < 0 || i >= static_cast<int>(inputs->size()) || !(*inputs)[i]) return "";
    return (*inputs)[i]->StringValue();
}

float ZR_InstructionBase::inputNumberOf(int i) {
    const auto* inputs = Section0Inputs();
    if (!inputs || i < 0 || i >= static_cast<int>(inputs->size()) || !(*inputs)[i]) return 0.0f;
    return (*inputs)[i]->FloatValue();
}

ZR_InputValues ZR_InstructionBase::inputValues(int i) {
    const auto* inputs = Section0Inputs();
    // A missing input counts as text, so that its 0 is not taken for a number somebody entered.
    if (!inputs || i < 0 || i >= static_cast<int>(inputs->size()) || !(*inputs)[i]) return {"", 0.0f, true};
    return (*inputs)[i]->InputValues();
}

Dropdown* ZR_InstructionBase::inputDropdown(int i) {
    const auto* inputs = Section0Inputs();
    if (!inputs || i < 0 || i >= static_cast<int>(inputs->size()) || !(*inputs)[i] ||
        !(*inputs)[i]->Transform())
        return nullptr;
    return (*inputs)[i]->Transform()->getComponent<Dropdown>();
}

namespace {
// One NaN or infinite component rejects the whole value, so a target is never moved along some
// axes only.
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
} // namespace

void ZR_InstructionBase::placeTarget(Node& target, const glm::vec3& position) {
    if (finite(position)) target.setPosition(position);
}

void ZR_InstructionBase::turnTargetLocal(Node& target, const glm::quat& rotation) {
    if (finite(rotation)) target.setLocalRotation(rotation);
}

void ZR_InstructionBase::turnTarget(Node& target, const glm::quat& rotation) {
    if (finite(rotation)) target.setRotation(rotation);
}

// A stack of another kind than ours: the same jump through its interface.
void ZR_InstructionBase::jumpThrough(int location) {
    I_ZR_BlocksStack* stack = _blocksStack.get();
    if (!stack) return;
    const auto& array = stack->InstructionsArray();
    // A location outside the array has no instruction to run; the stack only gets its pointer set
    // there.
    if (location < 0 || location >= static_cast<int>(array.size())) {
        stack->SetPointer(location);
        return;
    }
    I_ZR_Instruction* next = array[static_cast<std::size_t>(location)].get();
    // The next instruction runs at once unless it wants its own update or the guard has reached
    // the limit. With a limit of 100, a guard of 99 still runs it and becomes 100; the jump after
    // that only sets the pointer.
    if (next && !next->ExecuteInUpdate() && stack->OverflowGuard() < _overflowLimit) {
        // Raised before the call, because Function may jump again from inside it and must see the
        // new count; this bounds how deep the calls nest.
        stack->SetOverflowGuard(stack->OverflowGuard() + 1);
        next->Function();
    } else {
        stack->SetPointer(location);
    }
}

void ZR_InstructionBase::PrepareToPlay() {
    // Set before the hook, so OnPrepareToPlay already sees the new value; an empty array leaves
    // the old one.
    if (!_locationsArray.empty()) _lastLocation = _locationsArray.back();
    OnPrepareToPlay();
}

namespace {
// The nearest stack at or above a node, active or not. Every block asks it on each release, and
// in a deeply nested program each climb to the trigger is as long as the nesting is deep: the
// answers for the nodes on the way up are kept while the hierarchy stays as it was (no node or
// component came, went or moved), so that a climb stops at the first node answered before.
class StackAnswers {
public:
    I_ZR_BlocksStack* stackAtOrAbove(Node& from) {
        Engine& engine = from.engine();
        const std::uint64_t version = engine.hierarchyVersion();
        // Versions of two engines may be equal by chance, so the answers are also tied to the
        // engine, reached through the anchor node.
        if (!_anchor || &_anchor->engine() != &engine || _version != version) {
            _anchor = &from;
            _version = version;
            forgetAll();
        }
        _climbed.clear();
        I_ZR_BlocksStack* stack = nullptr;
        for (const Node* n = &from; n; n = n->parent()) {
            // The slot is tested, not its stack: a known answer may be null, meaning no stack
            // above, and that ends the climb too.
            if (const Slot* known = find(n)) {
                stack = known->stack;
                break;
            }
            // Noted before the test, so the node that holds the stack gets an answer as well.
            _climbed.push_back(n);
            if ((stack = n->getComponent<I_ZR_BlocksStack>())) break;
        }
        // Every node passed shares the result. If A sits in B and B in the stack's node C, asking
        // for A stores all three, and a later climb from another child of B stops at B.
        for (const Node* n : _climbed)
            insert(n, stack);
        return stack;
    }

private:
    // Open addressing over a power-of-two table, at most half full: no allocation per answer.
    struct Slot {
        const Node* node = nullptr;
        I_ZR_BlocksStack* stack = nullptr;
    };
    // The shift drops the lowest address bits, which alignment leaves much the same in all nodes.
    // The mask needs a power-of-two size and a table that is not empty; find checks for that and
    // insert grows first.
    std::size_t home(const Node* n) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(n);
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull) & (_slots.size() - 1);
    }
    const Slot* find(const Node* n) const {
        if (_slots.empty()) return nullptr;
        // Ends without a bound because at least half the slots are free, and a free slot proves
        // absence, since entries are never removed one by one.
        for (std::size_t i = home(n);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].node == n) return &_slots[i];
            if (!_slots[i].node) return nullptr;
        }
    }
    void insert(const Node* n, I_ZR_BlocksStack* stack) {
        // 256 slots take 128 entries; for the next one, 129 * 2 = 258 exceeds 256 and the table
        // doubles. An empty table grows here too.
        if ((_count + 1) * 2 > _slots.size()) grow();
        std::size_t i = home(n);
        while (_slots[i].node && _slots[i].node != n)
            i = (i + 1) & (_slots.size() - 1);
        if (!_slots[i].node) ++_count;
        _slots[i] = {n, stack};
    }
    void grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(old.empty() ? 256 : old.size() * 2, Slot{});
        // insert counts the entries again. They fill at most a quarter of the doubled table, so it
        // does not call grow from in here.
        _count = 0;
        for (const Slot& s : old)
            if (s.node) insert(s.node, s.stack);
    }
    void forgetAll() {
        if (_count == 0) return;
        // Empties the slots but keeps their number, so the table need not grow again after each
        // hierarchy change.
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _count = 0;
    }

    Ref<Node> _anchor; // alive while the engine the answers belong to is
    std::uint64_t _version = 0;
    std::vector<Slot> _slots;
    std::size_t _count = 0;
    std::vector<const Node*> _climbed;
};

I_ZR_BlocksStack* stackAtOrAbove(Node& from) {
    // Each thread has its own table, so lookups need no lock.
    thread_local StackAnswers answers;
    return answers.stackAtOrAbove(from);
}
} // namespace

// Without a stack the outline goes off, with an active one it goes on, and with an inactive one it
// stays as it was.
void ZR_InstructionBase::GetBlockStack() {
    I_ZR_BlocksStack* stack = stackAtOrAbove(node());
    SetBlocksStack(stack);
    if (!_block) return;
    if (!stack)
        _block->SetShadowActive(false);
    else if (stack->IsActive())
        _block->SetShadowActive(true);
}

} // namespace avicle
