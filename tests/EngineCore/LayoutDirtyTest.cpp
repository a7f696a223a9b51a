#include "BlockFixture.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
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

// --- the frames against laying out everything from the top --------------------------------

namespace {

// Where every node under the environment stands and how big it is, in scene order.
struct Placement {
    std::string path;
    glm::vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    glm::vec3 localPosition;
    bool operator==(const Placement&) const = default;
};
using Shot = std::vector<Placement>;

// Compares each frame of a session with the same frame played the reference way, reporting the
// first part that stands elsewhere; says whether anything moved from one frame to the next (true
// too when a difference was reported, which already fails the test).
bool expectSameFrames(const std::vector<Shot>& reference, const std::vector<Shot>& frames, const char* how) {
    EXPECT_EQ(reference.size(), frames.size());
    if (reference.size() != frames.size()) return true;
    bool moved = false;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        EXPECT_EQ(reference[f].size(), frames[f].size()) << "frame " << f;
        if (reference[f].size() != frames[f].size()) return true;
        for (std::size_t i = 0; i < frames[f].size(); ++i) {
            const Placement& want = reference[f][i];
            const Placement& got = frames[f][i];
            if (want == got) continue;
            ADD_FAILURE() << "frame " << f << " " << want.path << ": at " << got.anchoredPosition.x << ","
                          << got.anchoredPosition.y << " size " << got.sizeDelta.x << "," << got.sizeDelta.y << ", "
                          << how << " at " << want.anchoredPosition.x << "," << want.anchoredPosition.y << " size "
                          << want.sizeDelta.x << "," << want.sizeDelta.y;
            return true;
        }
        if (f > 0 && frames[f] != frames[f - 1]) moved = true;
    }
    return moved;
}

struct Session {
    engine::testing::Harness& h;
    Node* env;
    std::vector<Shot> shots;

    void step(int n) {
        for (int i = 0; i < n; ++i) {
            h.frame();
            shots.push_back(shot());
        }
    }
    Shot shot() const {
        Shot shot;
        std::vector<Node*> todo{env};
        while (!todo.empty()) {
            Node* node = todo.back();
            todo.pop_back();
            if (const RectData* r = node->rect())
                shot.push_back({node->path(), r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta, r->pivot,
                                node->localPosition()});
            for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
                if (!(*it)->isDestroyed()) todo.push_back(it->get());
        }
        return shot;
    }
    // Named after its class, as the editor names a block it makes: that is what a save writes.
    Node& block(const char* cls, Node* parent = nullptr) {
        Node& b = h.engine().instantiate(*h.engine().resources().loadTemplate(blockTemplatePath(cls)),
                                         parent ? parent : env);
        b.setName(cls);
        return b;
    }
    static Node& body(Node& b, int s = 0) { return *b.child(s)->child(1); }
    static Node& header(Node& b) { return *b.child(0)->child(0); }
    static void type(Node& b, const std::string& text) {
        for (const auto& item : header(b).children())
            if (auto* field = item->getComponent<InputField>(); field && item->activeSelf()) {
                field->typeAndEndEdit(text);
                return;
            }
    }
    // An operation dropped into the first input of the block, as the editor drops it.
    Node& drop(Node& host, const char* cls) {
        Node& head = header(host);
        Node* input = nullptr;
        for (const auto& item : head.children())
            if (item->activeSelf() && item->getComponent<InputField>()) {
                input = item.get();
                break;
            }
        Node& op = block(cls, &head);
        if (input) {
            op.setSiblingIndex(input->siblingIndex());
            input->setActive(false);
        }
        ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
        return op;
    }
};

std::vector<Shot> play(void (*session)(Session&), bool layoutEverything) {
    registerAll();
    ZR_MainEventsManager::Reset();
    engine::testing::Harness h;
    h.loadScene("Programming");
    UiSystem::of(h.engine()).setLayoutEverything(layoutEverything);
    Session s{h, h.find("Canvas/Environment/Content"), {}};
    session(s);
    ZR_MainEventsManager::Reset();
    return std::move(s.shots);
}

void nestedBodies(Session& s) {
    Node& t = s.block("ZR_Ins_WhenPlayClicked");
    Node& loop = s.block("ZR_Ins_Repeat", &Session::body(t));
    Node& inner = s.block("ZR_Ins_Repeat", &Session::body(loop));
    s.block("ZR_Ins_MoveForward", &Session::body(inner));
    Node& second = s.block("ZR_Ins_MoveUp", &Session::body(inner));
    s.block("ZR_Ins_MoveForward", &Session::body(loop));
    Node& choice = s.block("ZR_Ins_IfElse", &Session::body(t));
    s.block("ZR_Ins_RotateAxis", &Session::body(choice, 0));
    Node& wait = s.block("ZR_Ins_Wait", &Session::body(choice, 1));
    Node* deep = &Session::body(t);
    for (int i = 0; i < 6; ++i)
        deep = &Session::body(s.block("ZR_Ins_Repeat", deep));
    s.step(30);
    second.setParent(deep); // dragged from a middle body into the deepest
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
    s.step(15);
    s.h.engine().destroyImmediate(&wait);
    s.step(15);
}

void operationsInInputs(Session& s) {
    Node& t = s.block("ZR_Ins_WhenPlayClicked");
    Node& move = s.block("ZR_Ins_MoveForward", &Session::body(t));
    Node& sum = s.drop(move, "ZR_Op_Sum");
    s.step(3);
    Node& inner = s.drop(sum, "ZR_Op_Sum");
    s.step(10);
    Session::type(inner, "a long left-hand side of a sum");
    s.step(10);
    Node& loop = s.block("ZR_Ins_Repeat", &Session::body(t));
    s.drop(loop, "ZR_Op_Random");
    s.step(10);
}

void textsThatChangeWidth(Session& s) {
    Node& t = s.block("ZR_Ins_WhenPlayClicked");
    Node& loop = s.block("ZR_Ins_Repeat", &Session::body(t));
    Node& move = s.block("ZR_Ins_MoveForward", &Session::body(loop));
    Node& rotate = s.block("ZR_Ins_RotateAxis", &Session::body(loop));
    s.step(10);
    Session::type(move, "a much longer distance than fits");
    s.step(8);
    Session::type(move, "2");
    s.step(8);
    for (const auto& item : Session::header(rotate).children())
        if (auto* d = item->getComponent<Dropdown>()) d->setValue(2);
    s.step(8);
    Session::header(loop).child(2)->setActive(false); // an item hidden, re-listed as a drag does
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnDrag);
    s.step(8);
}

void looseBlocks(Session& s) {
    std::vector<Node*> blocks;
    for (int i = 0; i < 12; ++i) {
        Node& b = s.block(i % 3 ? "ZR_Ins_MoveForward" : "ZR_Ins_Repeat");
        b.setLocalPosition({40.0f * static_cast<float>(i), -30.0f * static_cast<float>(i), 0.0f});
        if (i % 4 == 1) Session::type(b, "a wider number " + std::to_string(i));
        blocks.push_back(&b);
    }
    s.step(6);
    for (std::size_t i = 0; i < blocks.size(); i += 3)
        Session::type(*blocks[i], "typed once they stand");
    s.step(6);
}

void aLoadedProgram(Session& s) {
    Node& t = s.block("ZR_Ins_WhenPlayClicked");
    for (int i = 0; i < 4; ++i) {
        Node& loop = s.block("ZR_Ins_Repeat", &Session::body(t));
        if (i % 2) Session::type(s.drop(loop, "ZR_Op_Sum"), "12345678");
        for (int m = 0; m < 2; ++m)
            Session::type(s.block("ZR_Ins_MoveForward", &Session::body(loop)), std::string(m + i, '7'));
    }
    s.step(20);
    auto* env = s.env->getComponent<ZR_ProgrammingEnv>();
    const std::string file = (s.h.userDir() / "layout.ZR").string();
    ASSERT_TRUE(ZR_BlocksSerializer::SaveCode(file, env));
    env->ClearBlocks();
    s.step(2);
    ASSERT_TRUE(ZR_BlocksSerializer::LoadCode(file, env));
    s.step(30);
}

} // namespace

// Whatever a session does to its blocks, each frame leaves every part where laying out every
// layout of the scene whole after that frame would: the marks miss nothing, and the rebuilds
// that leave parts out (the layouts a block's start already did, the children a group only
// moves, the groups whose placing does not follow their size) leave out only what stays.
TEST(BlockLayout, EveryFrameLeavesWhatLayingOutEverythingFromTheTopGives) {
    struct Case {
        const char* name;
        void (*session)(Session&);
    } cases[] = {
        {"nested bodies", nestedBodies},
        {"operations in inputs", operationsInInputs},
        {"texts that change width", textsThatChangeWidth},
        {"loose blocks", looseBlocks},
        {"a loaded program", aLoadedProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Shot> reference = play(c.session, true);
        const std::vector<Shot> frames = play(c.session, false);
        EXPECT_TRUE(expectSameFrames(reference, frames, "from the top")) << "the session changed nothing";
    }
}

// Templates are stored laid out: every block, copied into the editor, has each part where its
// first frames (its start sizing it and laying it out whole) leave it, so that its first layout
// moves nothing.
TEST(BlockLayout, ACopyOfATemplateStandsWhereItsFirstLayoutLeavesIt) {
    registerAll();
    ZR_MainEventsManager::Reset();
    engine::testing::Harness h;
    h.loadScene("Programming");
    Node* env = h.find("Canvas/Environment/Content");
    const auto placements = [](Node& root) {
        Shot shot;
        std::vector<std::pair<Node*, std::string>> todo{{&root, root.name()}};
        while (!todo.empty()) {
            auto [node, path] = todo.back();
            todo.pop_back();
            if (const RectData* r = node->rect())
                shot.push_back({path, r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta, r->pivot,
                                node->localPosition()});
            for (const auto& c : node->children())
                if (!c->isDestroyed()) todo.emplace_back(c.get(), path + "/" + c->name());
        }
        return shot;
    };
    const std::vector<std::string> paths = ResourceRegistry::global().templatePaths("Blocks/");
    ASSERT_GT(paths.size(), 20u);
    for (const std::string& path : paths) {
        // Its choice, the first of the game's sounds, is filled in when it starts: it grows then.
        if (path == "Blocks/ZR_Ins_PlaySound") continue;
        SCOPED_TRACE(path);
        Node& copy = h.engine().instantiate(*h.engine().resources().loadTemplate(path), env);
        const Shot made = placements(copy);
        h.frame();
        h.frame();
        const Shot laidOut = placements(copy);
        ASSERT_EQ(made.size(), laidOut.size());
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(made[i], laidOut[i]) << made[i].path << ": made at " << made[i].anchoredPosition.x << ","
                                           << made[i].anchoredPosition.y << " size " << made[i].sizeDelta.x << ","
                                           << made[i].sizeDelta.y << ", laid out at " << laidOut[i].anchoredPosition.x
                                           << "," << laidOut[i].anchoredPosition.y << " size " << laidOut[i].sizeDelta.x
                                           << "," << laidOut[i].sizeDelta.y;
        h.engine().destroyImmediate(&copy);
    }
    ZR_MainEventsManager::Reset();
}

// A block takes its sections' new sizes in the pass that sizes them, not a frame later: the frame
// in which a header or a body changes size leaves the block as laying every block and every
// layout out whole, frame after frame, does.
TEST(BlockLayout, ABlockFollowsItsSectionsInTheFrameTheyChange) {
    struct Case {
        const char* name;
        void (*edit)(Session&, Node& block);
    } cases[] = {
        {"a header grows", [](Session&, Node& b) { Session::type(b, "a number typed far wider than the box"); }},
        {"a header shrinks", [](Session&, Node& b) { Session::type(b, "1"); }},
        {"a body takes a block", [](Session& s, Node& b) { s.block("ZR_Ins_MoveForward", &Session::body(b)); }},
        {"a later body takes a block",
         [](Session& s, Node& b) { s.block("ZR_Ins_MoveForward", &Session::body(b, b.childCount() - 2)); }},
    };
    for (const char* cls : {"ZR_Ins_Repeat", "ZR_Ins_IfElse"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cls) + ": " + c.name);
            registerAll();
            ZR_MainEventsManager::Reset();
            engine::testing::Harness h;
            h.loadScene("Programming");
            Session s{h, h.find("Canvas/Environment/Content"), {}};
            Node& b = s.block(cls);
            Session::type(b, "12345");
            s.block("ZR_Ins_MoveUp", &Session::body(b));
            h.frames(5);
            c.edit(s, b);
            h.frame();
            const Shot shown = s.shot();
            ZR_BlockVerticalLayout::layoutEveryFrame = true;
            UiSystem::of(h.engine()).setLayoutEverything(true);
            h.frames(3);
            const Shot settled = s.shot();
            ZR_BlockVerticalLayout::layoutEveryFrame = false;
            ASSERT_EQ(shown.size(), settled.size());
            for (std::size_t i = 0; i < shown.size(); ++i)
                EXPECT_EQ(shown[i], settled[i])
                    << shown[i].path << ": shown at " << shown[i].anchoredPosition.x << "," << shown[i].anchoredPosition.y
                    << " size " << shown[i].sizeDelta.x << "," << shown[i].sizeDelta.y << ", settled at "
                    << settled[i].anchoredPosition.x << "," << settled[i].anchoredPosition.y << " size "
                    << settled[i].sizeDelta.x << "," << settled[i].sizeDelta.y;
            ZR_MainEventsManager::Reset();
        }
}

// --- the first frame of new blocks against rebuilding each of them whole as it starts --------

namespace {

// Takes a shot of the environment at every frame's updates: after the new blocks have started,
// before anything lays them out again at the frame's end.
class PlacementProbe : public Component {
    ENGINE_COMPONENT(PlacementProbe)
public:
    Session* session = nullptr;
    std::vector<Shot> seen;
    void Update() override { seen.push_back(session->shot()); }
};

std::vector<Shot> playProbed(void (*session)(Session&), bool rebuildEveryStart) {
    registerAll();
    ZR_MainEventsManager::Reset();
    ZR_BlockVerticalLayout::rebuildEveryStart = rebuildEveryStart;
    engine::testing::Harness h;
    h.loadScene("Programming");
    Session s{h, h.find("Canvas/Environment/Content"), {}};
    auto* probe = h.root("Probe").addComponent<PlacementProbe>();
    probe->session = &s;
    session(s);
    ZR_BlockVerticalLayout::rebuildEveryStart = false;
    ZR_MainEventsManager::Reset();
    return std::move(probe->seen);
}

void everyTemplate(Session& s) {
    for (const std::string& path : ResourceRegistry::global().templatePaths("Blocks/")) {
        Node& b = s.h.engine().instantiate(*s.h.engine().resources().loadTemplate(path), s.env);
        b.setLocalPosition({0.0f, -60.0f * static_cast<float>(s.env->childCount()), 0.0f});
    }
    s.step(2);
}

// Templates whose parts were changed after they were laid out: their copies are not laid out yet.
void changedTemplates(Session& s) {
    ResourceStore& store = s.h.engine().resources();
    setSize(*Session::header(*store.loadTemplate(blockTemplatePath("ZR_Ins_RotateAxis"))).child(0), {200, 40});
    Session::header(*store.loadTemplate(blockTemplatePath("ZR_Ins_MoveUp"))).getComponent<HorizontalLayoutGroup>()->spacing = 30;
    Node& t = s.block("ZR_Ins_WhenPlayClicked");
    s.block("ZR_Ins_RotateAxis", &Session::body(t));
    s.block("ZR_Ins_MoveUp", &Session::body(t));
    s.block("ZR_Ins_RotateAxis");
    s.block("ZR_Ins_MoveUp");
    s.step(3);
}

// Blocks edited between being made and their first frame.
void editedBeforeTheirFirstFrame(Session& s) {
    Node& t = s.block("ZR_Ins_WhenPlayClicked");
    Node& loop = s.block("ZR_Ins_Repeat", &Session::body(t));
    Session::type(loop, "a count far wider than its box");
    Node& move = s.block("ZR_Ins_MoveForward", &Session::body(loop));
    s.drop(move, "ZR_Op_Sum");
    Node& wait = s.block("ZR_Ins_Wait", &Session::body(t));
    Session::header(wait).child(2)->setActive(false);
    s.step(3);
}

} // namespace

// However a block came to be (copied as it is, from a template changed after it was laid out,
// edited before its first frame, restored from a file), it stands at the updates of each frame
// where rebuilding every block whole as it starts leaves it.
TEST(BlockLayout, ABlockStartsWhereRebuildingItWholeLeavesIt) {
    struct Case {
        const char* name;
        void (*session)(Session&);
    } cases[] = {
        {"every template", everyTemplate},
        {"templates changed after they were laid out", changedTemplates},
        {"blocks edited before their first frame", editedBeforeTheirFirstFrame},
        {"nested bodies", nestedBodies},
        {"operations in inputs", operationsInInputs},
        {"a loaded program", aLoadedProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Shot> reference = playProbed(c.session, true);
        const std::vector<Shot> frames = playProbed(c.session, false);
        expectSameFrames(reference, frames, "rebuilt");
    }
}
