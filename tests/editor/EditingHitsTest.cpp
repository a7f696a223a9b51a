/*
 * Plays one scripted editing session twice, first with the raycasters' drawing orders walked
 * afresh and then with the orders following changes, and demands the same hits from both. A
 * session builds, saves, loads, drags, duplicates and deletes blocks in the real scene, probing a
 * grid of screen points after each step. Every probed point adds one row of hits, so the runs are
 * compared row by row and have to take the same steps in the same order. The mode is a static
 * flag, set before the scene loads and put back to true at the end.
 */
#include "EditorFixture.h"

#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

#include <filesystem>

namespace avicle::testing {
namespace {

using namespace engine;

// The editor used as a player does, with the drawing orders of the pointer's raycasters
// following what changes, or walked afresh on every look: what is hit over the whole screen
// after every step and in the middle of every drag.
class EditingSession : public EditorFixture {
public:
    void TestBody() override {}

    std::vector<std::vector<std::string>> run(bool followChanges, std::vector<std::string>* labels) {
        DrawingOrders::followChanges = followChanges;
        // The session is constructed by hand rather than by the test runner, so it has to call
        // SetUp and TearDown itself.
        SetUp();
        labels_ = labels;
        Node& palette = *h.find("Canvas/Palette/Blocks/Content/Events/ZR_Ins_WhenPlayClicked");
        drag(topLeft(palette) + glm::vec2(10, -10), {600, 500});
        look("a block made from the palette");

        // Three rows of ten: i = 13 is a ZR_Ins_MoveForward at x = 40 + 25 * 3 = 115, y = -60 - 70
        // * 1 = -130.
        for (int i = 0; i < 30; ++i)
            block(i % 2 ? "ZR_Ins_MoveForward" : "ZR_Ins_Repeat", nullptr,
                  {40.0f + 25.0f * static_cast<float>(i % 10), -60.0f - 70.0f * static_cast<float>(i / 10)});
        h.frames(2);
        look("thirty blocks made");

        Node& t = block("ZR_Ins_WhenPlayClicked", nullptr, {500, -300});
        Node& loop = block("ZR_Ins_Repeat", &body(t));
        block("ZR_Ins_MoveUp", &body(loop));
        block("ZR_Ins_MoveDown", &body(t));
        h.frames(3);
        look("a stack built");
        const std::string file = (h.userDir() / "session.ZR").string();
        auto* program = env->getComponent<ZR_ProgrammingEnv>();
        ZR_BlocksSerializer::SaveCode(file, program);
        program->ClearBlocks();
        h.frames(2);
        look("cleared");
        ZR_BlocksSerializer::LoadCode(file, program);
        // Restores can still be pending when LoadCode returns, so the half-loaded states are
        // probed too. The bound of 20 frames keeps a stuck load from hanging the test.
        for (int frame = 0; frame < 20 && ZR_BlocksSerializer::PendingRestores() > 0; ++frame) {
            h.frame();
            look("loading");
        }
        h.frame();
        look("loaded");
        EXPECT_EQ(ZR_BlocksSerializer::PendingRestores(), 0);

        Node& loose = block("ZR_Ins_MoveForward", nullptr, {60, -600});
        Node& target = block("ZR_Ins_Repeat", nullptr, {300, -600});
        h.frames(3);
        const glm::vec2 grip = topLeft(loose) + glm::vec2(12, -12);
        const glm::vec2 into = topLeft(body(target)) + glm::vec2(12, -12);
        // The same gesture as the fixture's drag(), spelled out so that hits can be taken between
        // the moves.
        h.pointerDown(0, grip);
        h.frame();
        h.pointerMove(grip + glm::vec2(2, -1));
        h.frame();
        look("picked up");
        h.pointerMove((grip + into) * 0.5f);
        h.frame();
        look("dragged");
        h.pointerMove(into);
        h.frames(2);
        look("over a body");
        h.pointerUp(0, into);
        h.frames(2);
        look("dropped into the body");
        EXPECT_EQ(loose.parent(), &body(target));

        dragBlockTo(target, {650, 650});
        look("a stack moved");
        EXPECT_EQ(target.parent(), env);
        ZR_BlockUtils::DuplicateBlock(target.getComponent<ZR_Block>());
        h.frames(3);
        look("duplicated");
        ZR_BlockUtils::RemoveBlock(target.getComponent<ZR_Block>());
        h.frames(3);
        look("deleted");
        dragBlockTo(*env->child(0), {100, 300});
        look("dropped over the palette: gone");
        program->ClearBlocks();
        h.frames(2);
        look("everything cleared");

        // The scene is torn down while the session's own mode still holds; only then is the flag
        // restored for later tests.
        TearDown();
        DrawingOrders::followChanges = true;
        return std::move(seen_);
    }

private:
    void look(const std::string& label) {
        // 21 columns by 12 rows, so one look adds 252 rows.
        for (float x = 20; x < 1280; x += 60)
            for (float y = 20; y < 720; y += 60) {
                PointerEventData data(EventSystem::current());
                data.position = {x, y};
                std::vector<RaycastResult> results;
                EventSystem::current()->raycastAll(data, results);
                std::vector<std::string> row;
                for (const RaycastResult& r : results)
                    row.push_back(r.node->path() + "@" + std::to_string(r.depth));
                // A point that hits nothing still adds its empty row, which keeps the indexes of
                // both runs and of the labels in step.
                seen_.push_back(std::move(row));
                if (labels_) labels_->push_back(label + " at " + std::to_string(x) + "," + std::to_string(y));
            }
    }

    std::vector<std::vector<std::string>> seen_;
    std::vector<std::string>* labels_ = nullptr;
};

} // namespace

TEST(EditingHits, DrawingOrdersThatFollowTheEditsHitWhatAFreshWalkHits) {
    std::vector<std::string> labels;
    const auto fresh = EditingSession().run(false, &labels);
    const auto following = EditingSession().run(true, nullptr);
    // The loop below indexes both lists with the same i, so unequal lengths have to end the test
    // here.
    ASSERT_EQ(fresh.size(), following.size());
    int wrong = 0;
    for (std::size_t i = 0; i < fresh.size() && wrong < 5; ++i)
        if (fresh[i] != following[i]) {
            ++wrong;
            ADD_FAILURE() << labels[i] << "\n  walked afresh: " << ::testing::PrintToString(fresh[i])
                          << "\n  following:     " << ::testing::PrintToString(following[i]);
        }
    // The blocks were hit (a session over an empty screen would pass too).
    int blockHits = 0;
    for (const auto& row : fresh)
        for (const std::string& hit : row)
            blockHits += hit.find("Environment/Content/ZR_") != std::string::npos;
    EXPECT_GT(blockHits, 200);
}

} // namespace avicle::testing
