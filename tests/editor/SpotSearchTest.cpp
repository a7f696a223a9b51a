/*
 * Checks the nearest-spot search that a drag uses to find where it may drop, and the manager's
 * list of spots behind it. Each test builds blocks through the fixture, lets frames run, then
 * either asks the raycaster for the closest spot within a radius or compares the list before and
 * after changes. The two halves are tied by order: the list's order decides between equally near
 * spots, so the list tests compare order as well as content. Queries mostly come from a bare probe
 * set on a spot's drop position, which leaves eligibility rather than distance to decide the
 * answer.
 */
#include "EditorFixture.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_DragOperation.h"
#include "editor/ZR_SpotBlockBody.h"
#include "editor/ZR_SpotBlockInput.h"
#include "editor/ZR_SpotOuterArea.h"

using namespace engine;
using namespace avicle;
using avicle::testing::EditorFixture;

namespace {
// A dragged thing reduced to where it is measured from.
struct Probe : I_ZR_Drag {
    // Set by each test in the same coordinates as a spot's DropPosition, since RayPoint hands it
    // to the search unchanged.
    glm::vec2 at{0.0f};
    // Stays empty, so the probe excludes no spot as its own. It is a member because ChildBlocks
    // returns a reference that must outlive the call.
    std::vector<Ref<I_ZR_Block>> carried;
    void OnPointerDown() override {}
    void OnRightPointerDownOrHold() override {}
    void OnDrag() override {}
    void OnPointerUp() override {}
    Node* Transform() override { return nullptr; }
    glm::vec2 RayPoint() override { return at; }
    I_ZR_Block* Block() override { return nullptr; }
    const std::vector<Ref<I_ZR_Block>>& ChildBlocks() override { return carried; }
};

// Works only for a block whose first section has a body as its second child, such as
// ZR_Ins_Repeat.
ZR_SpotBlockBody* bodySpot(Node& b) {
    return b.child(0)->child(1)->getComponent<ZR_SpotBlockBody>();
}
// Counted from the end, so the number of sections before it does not matter.
ZR_SpotOuterArea* outerSpot(Node& b) {
    return b.child(b.childCount() - 1)->getComponent<ZR_SpotOuterArea>();
}
} // namespace

TEST_F(EditorFixture, TiesGoToTheSpotRegisteredFirst) {
    Node& a = block("ZR_Ins_Repeat", nullptr, {40, -40});
    Node& b = block("ZR_Ins_Repeat", nullptr, {40, -240});
    h.frames(2);
    ZR_SpotBlockBody* sa = bodySpot(a);
    ZR_SpotBlockBody* sb = bodySpot(b);
    Probe p;
    // The midpoint makes both distances equal: with drop positions 200 apart, half is 100 and the
    // radius below is 101, so both spots are in reach and only list order can choose.
    p.at = (sa->DropPosition() + sb->DropPosition()) * 0.5f;
    const float half = glm::distance(p.at, sa->DropPosition());
    ASSERT_FLOAT_EQ(half, glm::distance(p.at, sb->DropPosition()));
    EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, half + 1.0f), sa);
    // Registered again, a's spot now comes after b's.
    manager().RemoveFromSpotsList(sa);
    manager().AddToSpotsList(sa);
    EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, half + 1.0f), sb);
    // Listing a spot twice changes nothing.
    const std::size_t count = manager().SpotsList().size();
    manager().AddToSpotsList(sb);
    EXPECT_EQ(manager().SpotsList().size(), count);
}

TEST_F(EditorFixture, SpotsLeavingTheListKeepTheOthersInTheirOrder) {
    std::vector<Node*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(&block("ZR_Ins_Repeat", nullptr, {40.0f, -40.0f - 200.0f * i}));
    h.frames(2);
    const auto listed = [&] {
        std::vector<I_ZR_Spot*> out;
        for (const auto& s : manager().SpotsList())
            out.push_back(s.get());
        return out;
    };
    // Filters a copy and keeps its order. It reads each spot's block, so it has to run before
    // those blocks are destroyed. Spots without a block are kept.
    const auto without = [](std::vector<I_ZR_Spot*> spots, const std::vector<Node*>& gone) {
        std::erase_if(spots, [&](I_ZR_Spot* s) {
            return s->Block() && std::find(gone.begin(), gone.end(), s->Block()->Transform()) != gone.end();
        });
        return spots;
    };
    const std::vector<I_ZR_Spot*> before = listed();
    ASSERT_GE(before.size(), 10u);

    // Two blocks go: the spots of the other three stay, in the order they were listed.
    std::vector<I_ZR_Spot*> expected = without(before, {blocks[1], blocks[3]});
    // Proves that the two blocks had spots in the list; otherwise the comparison after the destroy
    // would show nothing.
    ASSERT_LT(expected.size(), before.size());
    h.engine().destroy(blocks[1]);
    h.engine().destroy(blocks[3]);
    h.frame();
    EXPECT_EQ(listed(), expected);

    // A spot that moved up when the list closed up leaves it, and comes back at its end.
    I_ZR_Spot* last = bodySpot(*blocks[4]);
    manager().RemoveFromSpotsList(last);
    std::erase(expected, last);
    EXPECT_EQ(listed(), expected);
    manager().AddToSpotsList(last);
    expected.push_back(last);
    EXPECT_EQ(listed(), expected);
    manager().AddToSpotsList(last);
    EXPECT_EQ(listed(), expected);
}

// Many spots leaving in a scattered order: every one still listed is found where it stands (listing
// it again changes nothing), and each leaves when asked.
TEST_F(EditorFixture, ManySpotsLeavingInAnyOrderLeaveEveryOtherFoundOnce) {
    std::vector<Node*> blocks;
    for (int i = 0; i < 150; ++i)
        blocks.push_back(&block("ZR_Ins_MoveForward", nullptr, {40.0f + 3.0f * i, -40.0f - 2.0f * i}));
    h.frames(2);
    // Takes out 65 of the 150 blocks: 50 multiples of 3 and 22 with remainder 2 by 7, less the 7
    // that are both (9, 30, up to 135). The gaps are uneven: 0, 2, 3, 6, 9.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 3 == 0 || i % 7 == 2) h.engine().destroy(blocks[i]);
    h.frame();
    // A copy of the pointers, so the loops below do not walk the list while they change it.
    std::vector<I_ZR_Spot*> listed;
    for (const auto& s : manager().SpotsList())
        listed.push_back(s.get());
    ASSERT_GT(listed.size(), 100u);
    for (I_ZR_Spot* s : listed)
        manager().AddToSpotsList(s);
    EXPECT_EQ(manager().SpotsList().size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); i += 2)
        manager().RemoveFromSpotsList(listed[i]);
    for (std::size_t i = 1; i < listed.size(); i += 2)
        manager().AddToSpotsList(listed[i]);
    // The odd positions remain, hence the rounding down: of 7 spots, 1, 3 and 5 stay, which is 7 /
    // 2 = 3.
    EXPECT_EQ(manager().SpotsList().size(), listed.size() / 2);
    for (std::size_t i = 1; i < listed.size(); i += 2)
        manager().RemoveFromSpotsList(listed[i]);
    EXPECT_TRUE(manager().SpotsList().empty());
}

// The limit is inclusive. The probe stands 30 to the side of the spot, so a maximum of 30 finds it
// and 29.999 does not.
TEST_F(EditorFixture, ASpotExactlyAtTheMaximumDistanceIsTaken) {
    Node& a = block("ZR_Ins_Repeat");
    h.frames(2);
    ZR_SpotBlockBody* spot = bodySpot(a);
    Probe p;
    p.at = spot->DropPosition() + glm::vec2(30.0f, 0.0f);
    struct Case {
        float max;
        bool found;
    } cases[] = {{30.0f, true}, {29.999f, false}, {31.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, c.max) == spot, c.found);
    }
}

TEST_F(EditorFixture, OnlyTheStripBelowANestedBlockIsATarget) {
    Node& loose = block("ZR_Ins_MoveForward", nullptr, {40, -300});
    Node& loop = block("ZR_Ins_Repeat", nullptr, {40, -40});
    Node& nested = block("ZR_Ins_MoveUp", &body(loop));
    h.frames(3);
    Probe p;
    // The probe is exactly on the spot, so a null result means that a loose block's outer spot is
    // not eligible, not that it is too far away.
    p.at = outerSpot(loose)->DropPosition();
    EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, 5.0f), nullptr);
    p.at = outerSpot(nested)->DropPosition();
    EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, 5.0f), outerSpot(nested));
}

TEST_F(EditorFixture, AHiddenEnvironmentOffersNoSpot) {
    Node& loop = block("ZR_Ins_Repeat");
    h.frames(2);
    Probe p;
    p.at = bodySpot(loop)->DropPosition();
    // The same probe and radius are used before, during and after hiding, so visibility is the
    // only thing that changes.
    ASSERT_EQ(raycaster().FindClosestSpotForBlock(p, 1.0f), bodySpot(loop));
    env->getComponent<ZR_ProgrammingEnv>()->SetVisible(false);
    EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, 1.0f), nullptr);
    env->getComponent<ZR_ProgrammingEnv>()->SetVisible(true);
    EXPECT_EQ(raycaster().FindClosestSpotForBlock(p, 1.0f), bodySpot(loop));
}

TEST_F(EditorFixture, InputSearchSkipsCoveredInputsAndTheOperationsOwn) {
    Node& move = block("ZR_Ins_MoveForward", nullptr, {40, -40});
    Node& sum = block("ZR_Op_Sum", nullptr, {40, -300});
    h.frames(2);
    // In this instruction's header the input is the second child; in the operations below it is
    // the first.
    Node& input = *header(move).child(1);
    auto* spot = input.getComponent<ZR_SpotBlockInput>();
    ASSERT_NE(spot, nullptr);
    Probe p;
    p.at = spot->DropPosition();
    EXPECT_EQ(raycaster().FindClosestSpotOfType<ZR_SpotBlockInput>(p, 1.0f), spot);
    // Covered by an operation: the input stays listed but is no target.
    input.setActive(false);
    EXPECT_EQ(raycaster().FindClosestSpotOfType<ZR_SpotBlockInput>(p, 1.0f), nullptr);
    input.setActive(true);

    // An operation carrying another never finds the inner one's inputs, nor its own.
    Node& inner = block("ZR_Op_Multiply", &header(sum));
    h.frames(2);
    auto* drag = sum.getComponent<ZR_DragOperation>();
    // The press comes before the search, as it does in a real drag.
    drag->OnPointerDown();
    for (Node* owner : {&inner, &sum}) {
        auto* own = header(*owner).child(0)->getComponent<ZR_SpotBlockInput>();
        ASSERT_NE(own, nullptr) << owner->name();
        p.at = own->DropPosition();
        // Searches from the operation's own ray point with a wide radius. Any result other than
        // this input passes, null included.
        EXPECT_EQ(raycaster().FindClosestSpotOfType<ZR_SpotBlockInput>(*drag, 1000.0f) == own, false);
        // The probe carries nothing, so it does find the same input: the exclusion depends on what
        // is being dragged, not on the input itself.
        EXPECT_EQ(raycaster().FindClosestSpotOfType<ZR_SpotBlockInput>(p, 1.0f), own) << owner->name();
    }
}
