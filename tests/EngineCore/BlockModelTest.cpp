/*
 * Makes blocks from the real templates in the Programming scene and checks what the block model
 * works out for them: header, body and section sizes, the values of typed inputs, outlines, and
 * the links from a block to those around it. A test builds or edits nodes, lets frames run so that
 * the layout settles, publishes a release where links must be renewed, and then reads the result.
 * The fixture loads the scene for each test, so blocks left in the environment don't carry over.
 */
#include "BlockFixture.h"
#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_BlockSection.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_InputFieldDynamicResize.h"
#include "platform/ui/Outline.h"

#include <functional>

using namespace engine;
using namespace avicle;
using avicle::testing::BlockFixture;

TEST_F(BlockFixture, SizesTheWorkedExampleLoop) {
    Node& loop = block("ZR_Ins_Repeat");
    // Three header items 60, 80 and 70 wide, 40 high.
    Node& head = header(loop);
    const float widths[] = {60, 80, 70};
    for (int i = 0; i < 3; ++i)
        setSize(*head.child(i), {widths[i], 40});
    block("ZR_Ins_MoveForward", &body(loop));
    block("ZR_Ins_MoveBackward", &body(loop));
    h.frames(4);
    // The items add up to 60 + 80 + 70 = 210 and the header adds 60 more; the body takes the
    // header's width. The section is header over body, 50 + 120 = 170 high, and the loop is as
    // large as that one section.
    EXPECT_EQ(size(head), glm::vec2(270, 50));
    EXPECT_EQ(size(body(loop)), glm::vec2(270, 120));
    EXPECT_EQ(size(*loop.child(0)), glm::vec2(270, 170));
    EXPECT_EQ(size(loop), glm::vec2(270, 170));
}

TEST_F(BlockFixture, EmptyBodiesTakeTheirBaseHeights) {
    struct Case {
        const char* cls;
        int section;
        float height;
    } cases[] = {
        {"ZR_Ins_Repeat", 0, 100},        // last section of a non-trigger: 50 + 50
        {"ZR_Ins_IfElse", 0, 50},         // a middle section
        {"ZR_Ins_IfElse", 1, 100},        // the last one
        {"ZR_Ins_WhenPlayClicked", 0, 0}, // a trigger's body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " section " + std::to_string(c.section));
        Node& b = block(c.cls);
        h.frames(3);
        EXPECT_EQ(size(body(b, c.section)).y, c.height);
    }
}

TEST_F(BlockFixture, HeaderEdgeCases) {
    Node& b = block("ZR_Ins_Wait");
    Node& head = header(b);
    for (const auto& item : head.children())
        item->setActive(false);
    // The item array has to be rebuilt after items are switched on or off, as the fixture's
    // dropOperation also does; a mere change of size needs no such call.
    head.getComponent<ZR_BlockSectionHeader>()->UpdateItemsArray();
    h.frames(2);
    EXPECT_EQ(size(head), glm::vec2(150, 50)); // empty: 150 wide, minHeight high

    head.child(0)->setActive(true);
    setSize(*head.child(0), {40, 60});
    head.getComponent<ZR_BlockSectionHeader>()->UpdateItemsArray();
    h.frames(2);
    // With a minHeight of 50 this gives 70, while the 40-high items of the loop test left their
    // header at 50.
    EXPECT_EQ(size(head).y, 70.0f); // a 60-high item: minHeight + 20

    // A second section takes the first header's width, whatever its own items.
    Node& ifElse = block("ZR_Ins_IfElse");
    setSize(*header(ifElse, 0).child(0), {300, 40});
    h.frames(3);
    EXPECT_EQ(size(header(ifElse, 1)).x, size(header(ifElse, 0)).x);
    // Keeps the equality above from passing with two headers that both stayed at a default width:
    // the first one really grew around its 300-wide item.
    EXPECT_GT(size(header(ifElse, 0)).x, 300.0f);
}

TEST_F(BlockFixture, InputsResizeWithTheirText) {
    // The content gets 35 added and is then held between 70 and maxWidth, where 0 means no upper
    // limit: 10 + 35 = 45 is raised to 70, and 200 + 35 = 235 is cut to 120 or kept.
    struct Case {
        float content, maxWidth, expected;
    } cases[] = {{10, 0, 70}, {200, 120, 120}, {200, 0, 235}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(dynamicWidth(c.content, 70, 35, c.maxWidth), c.expected);
}

TEST_F(BlockFixture, InputValuesFollowTheirTexts) {
    Node& b = block("ZR_Ins_MoveForward");
    h.frame();
    const auto* inputs = instruction(b).Section0Inputs();
    ASSERT_NE(inputs, nullptr);
    ASSERT_EQ(inputs->size(), 1u);
    // Only a text that is a number as a whole counts as one: "3,5" is not read as 3 but stays text
    // with the number 0, and so does an empty input.
    struct Case {
        const char* text;
        float number;
        bool isText;
    } cases[] = {{"3.5", 3.5f, false}, {"3,5", 0, true}, {"", 0, true}, {"-2", -2, false}, {"ab", 0, true}};
    for (const Case& c : cases) {
        type(b, 0, c.text);
        const ZR_InputValues v = (*inputs)[0]->InputValues();
        EXPECT_EQ(v.stringValue, c.text);
        EXPECT_FLOAT_EQ(v.floatValue, c.number) << c.text;
        EXPECT_EQ(v.isText, c.isText) << c.text;
    }
}

TEST_F(BlockFixture, ShadowsLightSectionsButNotOperations) {
    Node& b = block("ZR_Ins_Repeat");
    Node& op = block("ZR_Op_Sum");
    h.frame();
    b.getComponent<ZR_Block>()->SetShadowActive(true);
    EXPECT_TRUE(header(b).getComponent<Outline>()->enabled());
    EXPECT_TRUE(body(b).getComponent<Outline>()->enabled());
    EXPECT_EQ(header(b).getComponent<Outline>()->effectDistance, glm::vec2(-6, -6));
    EXPECT_EQ(header(b).getComponent<Outline>()->effectColor, glm::vec4(0, 1, 0, 1));
    op.getComponent<ZR_Block>()->SetShadowActive(true);
    // An operation's header has no Outline component at all, so the call must cope with its
    // absence.
    EXPECT_EQ(header(op).getComponent<Outline>(), nullptr);
}

TEST_F(BlockFixture, NavigationToTheRootAndEnclosingBlocks) {
    Node& trigger = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_Repeat", &body(trigger));
    Node& cond = block("ZR_Ins_If", &body(loop));
    Node& move = block("ZR_Ins_MoveForward", &body(cond));
    Node& loose = block("ZR_Ins_MoveUp");
    h.frame();
    // So far the nodes are only nested; the release makes the blocks renew the links that
    // navigation relies on.
    release();
    auto* deep = move.getComponent<ZR_Block>();
    EXPECT_EQ(ZR_BlockUtils::GetRootBlock(deep), trigger.getComponent<ZR_Block>());
    EXPECT_EQ(ZR_BlockUtils::GetRootBlock(loose.getComponent<ZR_Block>()), loose.getComponent<ZR_Block>());
    I_ZR_Instruction* moveIns = &instruction(move);
    EXPECT_EQ(ZR_BlockUtils::GetParentInstructionOfType(moveIns, BlockTypeEnum::loop), &instruction(loop));
    EXPECT_EQ(ZR_BlockUtils::GetParentInstructionOfType(moveIns, BlockTypeEnum::condition),
              &instruction(cond));
    const auto triggers = ZR_BlockUtils::GetParentInstructionOfTypeAll(moveIns, BlockTypeEnum::trigger);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0], &instruction(trigger));
    EXPECT_EQ(ZR_BlockUtils::GetParentInstructionOfType(&instruction(loose), BlockTypeEnum::loop), nullptr);
}

// Every block, after each edit and the release that re-links it, holds the nearest section at or
// above it as a climb from the block itself finds it: the answer kept for blocks that share a
// parent never outlives a change of the hierarchy.
TEST_F(BlockFixture, EveryReleaseLinksEachBlockToTheSectionAboveIt) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    Node& a = block("ZR_Ins_MoveForward", &body(loop));
    Node& b = block("ZR_Ins_MoveUp", &body(loop));
    Node& loose = block("ZR_Ins_MoveBackward");
    block("ZR_Ins_Wait");
    h.frame();
    // The steps share one hierarchy, so their order matters. The first edit takes a out of the
    // loop, which lets it outlive the loop's destruction and serve as the parent in the last step;
    // b goes with the loop and must not be used after that.
    struct Step {
        const char* name;
        std::function<void()> edit;
    } steps[] = {
        {"as made", [] {}},
        {"a block dragged out of its loop", [&] { a.setParent(env); }},
        {"a loose block dropped into the trigger", [&] { loose.setParent(&body(t)); }},
        {"the loop destroyed with what it holds", [&] { h.engine().destroyImmediate(&loop); }},
        {"a section component put on the environment", [&] { env->addComponent<ZR_BlockSection>(); }},
        {"that section destroyed", [&] { h.engine().destroyImmediate(env->getComponent<ZR_BlockSection>()); }},
        {"a loose block moved under another loose block's node", [&] { block("ZR_Ins_MoveUp").setParent(&a); }},
    };
    (void)b;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.edit();
        ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
        int checked = 0;
        for (ZR_Block* blk : env->getComponentsInChildren<ZR_Block>(true)) {
            EXPECT_EQ(blk->ParentSection(), blk->node().getComponentInParent<I_ZR_BlockSection>(true))
                << blk->node().path();
            ++checked;
        }
        // Guards against a search that finds too little and so checks nothing: even with the loop
        // gone, the trigger, a, loose and the waiting block are left, which makes four.
        EXPECT_GT(checked, 3);
        h.frame();
    }
}
