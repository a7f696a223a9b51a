#include "platform/testing/Harness.h"
#include "platform/ui/Ui.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// An overlay canvas of 50 panels with 100 small images each: 5,000 widgets in a grid.
Node& canvasOf5000Widgets(testing::Harness& h) {
    registerUiComponents();
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<GraphicRaycaster>();
    for (int p = 0; p < 50; ++p) {
        Node& panel = canvas.addChild("Panel" + std::to_string(p));
        const float x = static_cast<float>(p % 10) * 128.0f, y = static_cast<float>(p / 10) * 144.0f;
        setRect(panel, RectData{{0, 0}, {0, 0}, {x + 64, y + 72}, {128, 144}, {0.5f, 0.5f}});
        panel.addComponent<Image>();
        for (int i = 0; i < 100; ++i) {
            Node& w = panel.addChild("W");
            const float wx = static_cast<float>(i % 10) * 12.8f, wy = static_cast<float>(i / 10) * 14.4f;
            setRect(w, RectData{{0, 0}, {0, 0}, {wx + 6.4f, wy + 7.2f}, {12, 13}, {0.5f, 0.5f}});
            w.addComponent<Image>()->raycastTarget = i % 3 != 0;
        }
    }
    return canvas;
}

// Raycasts of the pointer over a canvas of 5,000 widgets, each after `change(canvas, i)`.
template <class Change> void raycastsOver5000Widgets(benchmark::State& state, Change change) {
    testing::Harness h;
    Node& canvas = canvasOf5000Widgets(h);
    auto* raycaster = canvas.getComponent<GraphicRaycaster>();
    h.frame();
    PointerEventData data;
    data.position = {640, 360};
    std::vector<RaycastResult> results;
    int i = 0;
    for (auto _ : state) {
        change(canvas, data, i++);
        results.clear();
        raycaster->raycast(data, results);
        benchmark::DoNotOptimize(results.data());
    }
}

// One raycast of a moving pointer (the order of the graphics cached).
void RaycastOver5000Widgets(benchmark::State& state) {
    raycastsOver5000Widgets(state, [](Node&, PointerEventData& data, int i) {
        data.position = {static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)};
    });
}
BENCHMARK(RaycastOver5000Widgets)->Unit(benchmark::kMicrosecond);

// After a canvas came or went: the drawing order is walked again whole first.
void RaycastOver5000WidgetsAfterACanvasChange(benchmark::State& state) {
    raycastsOver5000Widgets(state, [](Node& canvas, PointerEventData&, int) {
        UiSystem::of(canvas.engine()).canvasesChanged();
    });
}
BENCHMARK(RaycastOver5000WidgetsAfterACanvasChange)->Unit(benchmark::kMicrosecond);

// After one panel of 100 widgets went to the front: only what changed is walked again.
void RaycastOver5000WidgetsAfterAPanelMoved(benchmark::State& state) {
    raycastsOver5000Widgets(state, [](Node& canvas, PointerEventData&, int i) {
        canvas.child(static_cast<std::size_t>(i % 50))->setAsLastSibling();
    });
}
BENCHMARK(RaycastOver5000WidgetsAfterAPanelMoved)->Unit(benchmark::kMicrosecond);

// A still pointer while one widget moves each time: every graphic is looked at again, the
// places of those that did not move are kept.
void RaycastOver5000WidgetsWhileOneMoves(benchmark::State& state) {
    raycastsOver5000Widgets(state, [](Node& canvas, PointerEventData&, int i) {
        Node& w = *canvas.child(static_cast<std::size_t>(i % 50))->child(0);
        w.setLocalPosition(w.localPosition() + glm::vec3(i % 2 ? 1.0f : -1.0f, 0.0f, 0.0f));
    });
}
BENCHMARK(RaycastOver5000WidgetsWhileOneMoves)->Unit(benchmark::kMicrosecond);

// A vertical group with a 50-high leaf and the next group inside, `depth` times over.
Node& nestedGroups(testing::Harness& h, int depth, Node*& deepestLeaf) {
    registerUiComponents();
    Node& root = h.root("Root");
    setRect(root, RectData{{0, 0}, {0, 0}, {0, 0}, {400, 100000}, {0, 1}});
    Node* parent = &root;
    for (int d = 0; d < depth; ++d) {
        auto* g = parent->addComponent<VerticalLayoutGroup>();
        g->spacing = -10;
        g->padding.edit().left = 2;
        g->childForceExpandHeight = false;
        Node& leaf = parent->addChild("Leaf");
        setRect(leaf, RectData{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {0.5f, 0.5f}});
        auto* e = leaf.addComponent<LayoutElement>();
        e->preferredHeightValue = 50;
        deepestLeaf = &leaf;
        Node& next = parent->addChild("Group");
        setRect(next, RectData{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0.5f, 0.5f}});
        parent = &next;
    }
    return root;
}

// A change deep down resizes every one of 1,000 nested layout groups; the rebuild after the
// frame's updates.
void RebuildOf1000NestedLayoutGroups(benchmark::State& state) {
    testing::Harness h;
    Node* leaf = nullptr;
    nestedGroups(h, 1000, leaf);
    h.frame();
    UiSystem& ui = UiSystem::of(h.engine());
    auto* e = leaf->getComponent<LayoutElement>();
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        e->preferredHeightValue = tall ? 60.0f : 50.0f;
        markLayoutForRebuild(*leaf);
        ui.rebuildDirtyLayouts();
    }
}
BENCHMARK(RebuildOf1000NestedLayoutGroups)->Unit(benchmark::kMicrosecond);

// 1,000 groups as a tree (ten groups of ten groups of ten), each holding three labels.
void RebuildOf1000GroupsInATree(benchmark::State& state) {
    testing::Harness h;
    registerUiComponents();
    Node& root = h.root("Root");
    setRect(root, RectData{{0, 0}, {0, 0}, {0, 0}, {4000, 4000}, {0, 1}});
    root.addComponent<VerticalLayoutGroup>();
    Text* changing = nullptr;
    int groups = 1;
    const auto fill = [&](Node& parent, auto&& self, int level) -> void {
        for (int i = 0; i < 10 && groups < 1000; ++i) {
            Node& g = parent.addChild("G");
            setRect(g, RectData{});
            auto* h2 = g.addComponent<HorizontalLayoutGroup>();
            h2->spacing = 15;
            ++groups;
            for (int k = 0; k < 3; ++k) {
                Node& label = g.addChild("L");
                auto* t = label.addComponent<Text>();
                t->text = "move 10 steps";
                t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
                changing = t;
            }
            if (level < 2) self(g, self, level + 1);
        }
    };
    fill(root, fill, 0);
    h.frame();
    UiSystem& ui = UiSystem::of(h.engine());
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        changing->setText(longer ? "move 100 steps" : "move 10 steps");
        ui.rebuildDirtyLayouts();
    }
    state.counters["groups"] = groups;
}
BENCHMARK(RebuildOf1000GroupsInATree)->Unit(benchmark::kMicrosecond);

} // namespace
