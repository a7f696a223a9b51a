#include "EditorFixture.h"
#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_InstructionBase.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_ProgrammingEnv.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace avicle;
using avicle::testing::EditorFixture;

namespace {

// What the stacks must hold after every release, worked out from the scene's nodes alone: each
// stack flattened from its trigger down (a block with bodies once more after each body, a trigger
// in a body left to its own stack), and every block tied to the nearest stack at or above it.
class StackLinks : public EditorFixture {
protected:
    struct Flat {
        std::vector<I_ZR_Instruction*> instructions;
        std::vector<std::pair<I_ZR_InstructionBase*, std::vector<int>>> jumps;
    };

    static void flatten(Node& node, Flat& flat) {
        auto* block = node.getComponent<I_ZR_Block>();
        I_ZR_Instruction* instruction = block ? block->Instruction() : nullptr;
        if (!instruction || !instruction->InstructionBase()) return;
        const bool trigger = block->Type() == BlockTypeEnum::trigger;
        std::vector<Node*> bodies;
        for (const auto& s : node.children()) {
            auto* section = s->isDestroyed() ? nullptr : s->getComponent<I_ZR_BlockSection>();
            if (section && section->Body()) bodies.push_back(section->Body()->RectTransform());
        }
        std::vector<int> locations(bodies.size() + 1, 0);
        if (trigger && !bodies.empty()) locations[0] = 1;
        flat.instructions.push_back(instruction);
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            if (!trigger) locations[k] = static_cast<int>(flat.instructions.size());
            for (const auto& c : bodies[k]->children()) {
                auto* child = c->isDestroyed() ? nullptr : c->getComponent<I_ZR_Block>();
                if (child && child->Type() != BlockTypeEnum::trigger) flatten(*c, flat);
            }
            if (!trigger) flat.instructions.push_back(instruction);
        }
        if (!trigger) locations.back() = static_cast<int>(flat.instructions.size());
        flat.jumps.emplace_back(instruction->InstructionBase(), std::move(locations));
    }

    static void eachNode(Node& n, const std::function<void(Node&)>& fn) {
        if (n.isDestroyed()) return;
        fn(n);
        for (const auto& c : n.children())
            eachNode(*c, fn);
    }

    // Returns how many blocks were checked, so that a test can tell it looked at the program.
    int expectLinkedAsRebuilt(const std::string& after) {
        SCOPED_TRACE(after);
        int checked = 0;
        eachNode(*env, [&](Node& n) {
            if (auto* stack = n.getComponent<I_ZR_BlocksStack>()) {
                Flat flat;
                flatten(n, flat);
                std::vector<I_ZR_Instruction*> held;
                for (const auto& i : stack->InstructionsArray())
                    held.push_back(i.get());
                EXPECT_EQ(held, flat.instructions) << "the stack of " << n.name();
                for (auto& [base, locations] : flat.jumps)
                    EXPECT_EQ(base->LocationsArray(), locations) << "the jumps of a block under " << n.name();
            }
            if (auto* base = n.getComponent<I_ZR_InstructionBase>()) {
                ++checked;
                EXPECT_EQ(base->BlocksStack(), n.getComponentInParent<I_ZR_BlocksStack>(true))
                    << "the stack of " << n.name();
            }
        });
        return checked;
    }

    ZR_ProgrammingEnv* environment() { return env->getComponent<ZR_ProgrammingEnv>(); }
    void load(const std::string& text) {
        ZR_BlocksSerializer::LoadText(text, environment());
        for (int i = 0; i < 100 && ZR_BlocksSerializer::PendingRestores() > 0; ++i)
            h.frame();
        ASSERT_EQ(ZR_BlocksSerializer::PendingRestores(), 0);
        h.frames(2);
    }
};

} // namespace

TEST_F(StackLinks, EveryReleaseLinksTheStacksAsARebuildFromTheNodesDoes) {
    // Two stacks, one with a trigger in its body and an operation in an input; a loose block.
    Node& t = block("ZR_Ins_WhenPlayClicked", nullptr, {40, -40});
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    Node& up = block("ZR_Ins_MoveUp", &body(loop));
    Node& inner = block("ZR_Ins_WhenPlayClicked", &body(loop));
    Node& down = block("ZR_Ins_MoveDown", &body(inner));
    Node& cond = block("ZR_Ins_If", &body(t));
    Node& forward = block("ZR_Ins_MoveForward", &body(cond));
    Node& sum = block("ZR_Op_Sum", nullptr, {330, -420});
    Node& other = block("ZR_Ins_WhenPlayClicked", nullptr, {330, -40});
    Node& loose = block("ZR_Ins_MoveBackward", nullptr, {330, -560});
    h.frames(4);
    expectLinkedAsRebuilt("the first frames");

    // An operation into an input of a block in a body.
    dragBlockTo(sum, topLeft(*header(forward).child(1)));
    ASSERT_EQ(sum.parent(), &header(forward));
    EXPECT_EQ(expectLinkedAsRebuilt("an operation dropped into an input"), 10);

    // A block with its nest out of one stack into another's body.
    dragBlockTo(loop, topLeft(body(other)));
    ASSERT_EQ(loop.parent(), &body(other));
    ASSERT_EQ(up.parent(), &body(loop));
    expectLinkedAsRebuilt("a nest moved to another stack");

    // Out of every stack, and a loose one into the first stack.
    dragBlockTo(cond, {450, 100});
    ASSERT_EQ(cond.parent(), env);
    h.frames(2);
    dragBlockTo(loose, topLeft(body(t)));
    ASSERT_EQ(loose.parent(), &body(t));
    expectLinkedAsRebuilt("blocks taken out and put in");

    // A trigger deleted with what it holds, then the next release.
    Ref<Node> held = &down;
    ZR_BlockUtils::RemoveBlock(inner.getComponent<I_ZR_Block>());
    h.frames(2);
    ASSERT_FALSE(held);
    dragBlockTo(up, topLeft(body(t)));
    ASSERT_EQ(up.parent(), &body(t));
    expectLinkedAsRebuilt("a trigger deleted");

    // The whole program saved and loaded beside itself: the loaded copies are linked as well.
    const std::string text = ZR_BlocksSerializer::ProgramText(environment());
    ASSERT_FALSE(text.empty());
    load(text);
    EXPECT_EQ(expectLinkedAsRebuilt("a load"), 2 * 8); // the eight blocks left and their copies
}

TEST_F(StackLinks, ADeepNestLoadedAndMovedIsLinkedAsARebuildDoes) {
    // Deep enough that every block of the nest is asked for its stack with many answers kept.
    // The other trigger comes first, so that its stack is flattened before the blocks of the
    // nest ask for theirs on a release.
    Node& other = block("ZR_Ins_WhenPlayClicked", nullptr, {700, -40});
    Node& t = block("ZR_Ins_WhenPlayClicked", nullptr, {40, -40});
    Node* at = &body(t);
    std::vector<Node*> loops;
    for (int i = 0; i < 60; ++i) {
        loops.push_back(&block("ZR_Ins_Repeat", at));
        block("ZR_Ins_MoveUp", &body(*loops.back()));
        at = &body(*loops.back());
    }
    h.frames(4);
    const std::string text = ZR_BlocksSerializer::ProgramText(environment());
    load(text);
    EXPECT_EQ(expectLinkedAsRebuilt("a deep nest loaded"), 2 * (2 + 2 * 60));

    // The lower half of the nest goes to the other trigger and the release is told: the blocks
    // below it change stacks, those above keep theirs.
    loops[30]->setParent(&body(other), false);
    h.frame();
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
    EXPECT_EQ(other.getComponent<I_ZR_BlocksStack>()->InstructionsArray().size(), 1u + 3 * 30);
    expectLinkedAsRebuilt("half of the nest moved");
}
