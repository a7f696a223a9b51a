#include "BlockFixture.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace avicle;

namespace {

// Every rectangle and header colour under the environment, in scene order.
struct Frame {
    std::vector<std::string> paths;
    std::vector<glm::vec2> sizes;
    std::vector<glm::vec4> colours;
    bool operator==(const Frame&) const = default;
};

// One editing session in the Programming scene, frame by frame: building a program, typing,
// dropping an operation into an input, moving, deleting and adding blocks, choosing options,
// hiding an item, recolouring. Returns what every frame looked like.
std::vector<Frame> editingSession(bool layoutEveryFrame) {
    registerAll();
    ZR_MainEventsManager::Reset();
    ZR_BlockVerticalLayout::layoutEveryFrame = layoutEveryFrame;
    engine::testing::Harness h;
    h.loadScene("Programming");
    Node* env = h.find("Canvas/Environment/Content");
    std::vector<Frame> frames;
    const auto snapshot = [&] {
        Frame f;
        std::vector<Node*> todo{env};
        while (!todo.empty()) {
            Node* n = todo.back();
            todo.pop_back();
            f.paths.push_back(n->path());
            f.sizes.push_back(rectSize(*n));
            auto* image = n->getComponent<Image>();
            f.colours.push_back(image ? image->color : glm::vec4(-1));
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                if (!(*it)->isDestroyed()) todo.push_back(it->get());
        }
        frames.push_back(std::move(f));
    };
    const auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h.frame();
            snapshot();
        }
    };
    const auto block = [&](const char* cls, Node* parent) -> Node& {
        return h.engine().instantiate(*h.engine().resources().loadTemplate(blockTemplatePath(cls)),
                                      parent ? parent : env);
    };
    const auto body = [](Node& b, int s = 0) -> Node& { return *b.child(s)->child(1); };
    const auto header = [](Node& b) -> Node& { return *b.child(0)->child(0); };
    const auto type = [&](Node& b, const std::string& text) {
        for (const auto& item : header(b).children())
            if (auto* field = item->getComponent<InputField>(); field && item->activeSelf()) {
                field->typeAndEndEdit(text);
                return;
            }
    };
    const auto release = [] { ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd); };

    Node& t = block("ZR_Ins_WhenPlayClicked", nullptr);
    Node& loop = block("ZR_Ins_Repeat", &body(t));
    Node& first = block("ZR_Ins_MoveForward", &body(loop));
    block("ZR_Ins_MoveUp", &body(loop));
    Node& choice = block("ZR_Ins_IfElse", &body(t));
    Node& rotate = block("ZR_Ins_RotateAxis", &body(choice, 0));
    block("ZR_Ins_Wait", &body(choice, 1));
    Node* deep = &body(t);
    for (int i = 0; i < 5; ++i)
        deep = &body(block("ZR_Ins_Repeat", deep));
    Node& loose = block("ZR_Ins_MoveBackward", nullptr);
    step(3);

    type(first, "a much longer distance than fits"); // the input grows, then its block, then up
    step(4);

    Node& head = header(choice);
    Node& input = *head.child(1);
    Node& sum = block("ZR_Op_Sum", &head); // dropped into the condition
    sum.setSiblingIndex(input.siblingIndex());
    input.setActive(false);
    release();
    step(2);
    type(sum, "a rather long left-hand side");
    step(4);

    first.setParent(deep); // dragged deep down and released
    release();
    step(4);

    h.engine().destroyImmediate(&loose);
    h.engine().destroyImmediate(body(choice, 1).child(0)); // the wait goes
    step(3);

    block("ZR_Ins_TranslateToPosition", deep); // a wide one, straight into the deepest body
    step(4);

    for (const auto& item : header(rotate).children())
        if (auto* d = item->getComponent<Dropdown>()) d->setValue(2);
    step(3);

    header(loop).child(2)->setActive(false); // "times" hidden, the items refreshed as a drag does
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnDrag);
    step(3);

    loop.getComponent<ZR_BlockVerticalLayout>()->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    step(12);

    ZR_BlockVerticalLayout::layoutEveryFrame = false;
    return frames;
}

} // namespace

TEST(BlockLayout, OnlyWhatChangedIsLaidOutWithTheSizesOfLayingOutEverything) {
    const std::vector<Frame> everyFrame = editingSession(true);
    const std::vector<Frame> dirtyOnly = editingSession(false);
    ASSERT_EQ(everyFrame.size(), dirtyOnly.size());
    for (std::size_t f = 0; f < everyFrame.size(); ++f) {
        const Frame& a = everyFrame[f];
        const Frame& b = dirtyOnly[f];
        ASSERT_EQ(a.paths, b.paths) << "frame " << f;
        for (std::size_t i = 0; i < a.paths.size(); ++i) {
            EXPECT_EQ(a.sizes[i], b.sizes[i]) << "frame " << f << " " << a.paths[i];
            EXPECT_EQ(a.colours[i], b.colours[i]) << "frame " << f << " " << a.paths[i];
        }
        if (::testing::Test::HasFailure()) return;
    }
    // The session did change sizes (a test of nothing would pass too).
    EXPECT_NE(everyFrame.front().sizes, everyFrame.back().sizes);
}

// The real scene and templates, as every block test has them.
class BlockLayoutFixture : public avicle::testing::BlockFixture {};

TEST_F(BlockLayoutFixture, AnIdleFrameLaysNothingOut) {
    Node& t = block("ZR_Ins_WhenPlayClicked");
    Node* inner = &body(t);
    for (int i = 0; i < 20; ++i)
        inner = &body(block("ZR_Ins_Repeat", inner));
    h.frames(60);
    std::vector<ZR_BlockVerticalLayout*> layouts = t.getComponentsInChildren<ZR_BlockVerticalLayout>(true);
    ASSERT_EQ(layouts.size(), 21u);
    for (auto* l : layouts)
        EXPECT_FALSE(l->IsDirty()) << l->node().path();
    // One edit deep down marks its block; the blocks above follow it, one a frame, and settle.
    // (Templates come laid out: a first block in an empty body leaves its size; a second grows it.)
    block("ZR_Ins_MoveUp", inner);
    block("ZR_Ins_MoveUp", inner);
    h.frame();
    EXPECT_TRUE(layouts.back()->IsDirty());
    EXPECT_FALSE(layouts.front()->IsDirty());
    h.frames(60);
    for (auto* l : layouts)
        EXPECT_FALSE(l->IsDirty()) << l->node().path();
    EXPECT_EQ(size(t).y, size(*t.child(0)).y);
}

TEST_F(BlockLayoutFixture, ABlockMovedWithoutARelease) {
    // Moved by a script, with no drop to announce it: the block it left shrinks all the same.
    Node& loop = block("ZR_Ins_Repeat"); // loose: no stack re-reads its body
    block("ZR_Ins_MoveForward", &body(loop));
    Node& second = block("ZR_Ins_MoveUp", &body(loop));
    Node& reference = block("ZR_Ins_Repeat");
    block("ZR_Ins_MoveForward", &body(reference));
    h.frames(10);
    ASSERT_GT(size(loop).y, size(reference).y);
    second.setParent(env);
    h.frames(10);
    EXPECT_EQ(size(loop), size(reference));
}
