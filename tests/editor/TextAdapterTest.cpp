/*
 * Checks the adapter that offers one text interface over a node's Text or RichText component. The
 * cases cover reading and writing on a single node, a node that carries neither kind, and the
 * lookups that search a whole subtree. The nodes are built by hand in a new harness for each test
 * and no frame is run, so the lookups work on the bare hierarchy.
 */
#include "editor/ZR_Text.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace avicle;

TEST(TextAdapter, ReadsAndWritesWhicheverKindTheNodeCarries) {
    engine::testing::Harness h;
    Node& plain = h.root("Plain");
    plain.addComponent<Text>()->text = "plain";
    Node& rich = h.root("Rich");
    auto* richText = rich.addComponent<RichText>();
    richText->text = "rich";
    Node& both = h.root("Both");
    both.addComponent<Text>()->text = "wins";
    both.addComponent<RichText>()->text = "loses";

    EXPECT_EQ(ZR_Text::GetZRText(&plain)->text(), "plain");
    auto adapter = ZR_Text::GetZRText(&rich);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->text(), "rich");
    adapter->setText("changed");
    EXPECT_EQ(richText->text, "changed");
    adapter->setRaycastTarget(false);
    EXPECT_FALSE(richText->raycastTarget);
    EXPECT_EQ(ZR_Text::GetZRText(&both)->text(), "wins");
}

TEST(TextAdapter, ANodeWithoutTextGivesNoneAndADirectAdapterIgnoresWrites) {
    engine::testing::Harness h;
    Node& empty = h.root("Empty");
    EXPECT_EQ(ZR_Text::GetZRText(&empty), nullptr);
    // Built directly, because the lookup returns null for this node. After Init() has found no
    // component, isNull is set and reads give an empty string or false.
    ZR_Text direct(&empty);
    direct.Init();
    EXPECT_TRUE(direct.isNull);
    EXPECT_EQ(direct.text(), "");
    direct.setText("ignored");
    EXPECT_FALSE(direct.raycastTarget());
    // The ignored write must not have added a component either.
    EXPECT_EQ(empty.componentCount(), 0u);
}

TEST(TextAdapter, SearchesBelowTheNode) {
    engine::testing::Harness h;
    Node& entry = h.root("Entry");
    Node& deep = entry.addChild("Frame").addChild("Label");
    deep.addComponent<Text>()->text = "Program 1";
    entry.setActive(false); // a list entry just copied from its template
    // This lookup stops at the node itself, so text two levels down does not count.
    EXPECT_EQ(ZR_Text::GetZRText(&entry), nullptr);
    auto found = ZR_Text::GetZRTextInChildren(&entry);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(), "Program 1");

    entry.addComponent<RichText>()->text = "title";
    entry.child(0)->addComponent<Text>()->text = "middle";
    const auto all = ZR_Text::GetZRTextsInChildren(&entry);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->text(), "title"); // the node itself first, then depth first
    EXPECT_EQ(all[1]->text(), "middle");
    EXPECT_EQ(all[2]->text(), "Program 1");
    // The plain text below wins over the rich text on the node itself.
    EXPECT_EQ(ZR_Text::GetZRTextInChildren(&entry)->text(), "middle");
}
