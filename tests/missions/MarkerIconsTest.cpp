#include "missions/MapMarker.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace engine;
using namespace avicle;

// On the minimap a child tells the package from the drop-off and the burning house at a glance:
// each target has an icon of its own, drawn among the game's sprites.
TEST(MarkerIcons, EachKindOfTargetHasItsOwnIconOnTheMinimap) {
    registerAll();
    struct Case {
        const char* scene;
        const char* target;
    } cases[] = {
        {"Residential", "PickUpPad"},
        {"Residential", "DropOffPad"},
        {"CityScene", "House0"},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        engine::testing::Harness h;
        h.loadScene(c.scene);
        h.frame();
        const Node* target = h.engine().findByName(c.target, true);
        ASSERT_NE(target, nullptr);
        const MapMarker* marker = target->getComponentInChildren<MapMarker>(true);
        ASSERT_NE(marker, nullptr);
        const std::string& sprite = marker->markerSprite;
        EXPECT_NE(sprite, "knob") << "the plain white dot of the minimap's frame";
        EXPECT_TRUE(std::filesystem::exists(std::string(AVICLE_SPRITE_DIR) + "/" + sprite + ".png")) << sprite;
        EXPECT_TRUE(seen.insert(sprite).second) << sprite << " is used by two kinds of target";
    }
}

namespace {
struct ScreenRect {
    glm::vec2 min, max;
};
ScreenRect screenRect(const Node& n) {
    const auto c = worldCorners(n);
    ScreenRect r{glm::vec2(c[0]), glm::vec2(c[0])};
    for (const glm::vec3& p : c) {
        r.min = glm::min(r.min, glm::vec2(p));
        r.max = glm::max(r.max, glm::vec2(p));
    }
    return r;
}
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
} // namespace

// Runs `check` on the minimap of each mission scene, as a player meets it.
template <class Check> void eachMissionMinimap(Check check) {
    registerAll();
    for (const char* scene : {"Residential", "CityScene"}) {
        SCOPED_TRACE(scene);
        engine::testing::Harness h;
        h.loadScene(scene);
        h.frame();
        const Node* map = h.engine().findByName("Minimap");
        ASSERT_NE(map, nullptr);
        check(h, *map);
    }
}

// Markers pinned to the rim of the minimap must not hide under a stick or a button.
TEST(MarkerIcons, TheMinimapStaysClearOfTheSticksAndTheButtons) {
    eachMissionMinimap([](engine::testing::Harness& h, const Node& map) {
        const ScreenRect mapRect = screenRect(map);
        for (const char* stick : {"Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Left",
                                  "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Right"}) {
            const Node* n = h.engine().findByPath(stick);
            ASSERT_NE(n, nullptr) << stick;
            EXPECT_FALSE(overlap(mapRect, screenRect(*n))) << stick;
        }
        for (const Button* b : h.engine().findObjectsOfType<Button>())
            EXPECT_FALSE(overlap(mapRect, screenRect(b->node()))) << b->node().name();
    });
}

// Nothing of the town shows through the minimap, whose icons would be lost in it, and the drone in
// its middle is an arrowhead drawn among the game's sprites, not a plain bar.
TEST(MarkerIcons, TheMinimapIsOpaqueWithTheDroneAsAnArrowhead) {
    eachMissionMinimap([](engine::testing::Harness&, const Node& map) {
        for (const char* part : {"", "InnerMap"}) {
            const Node* n = *part ? map.find(part) : &map;
            ASSERT_NE(n, nullptr) << part;
            const Image* image = n->getComponent<Image>();
            ASSERT_NE(image, nullptr) << part;
            EXPECT_FLOAT_EQ(image->color.w, 1.0f) << part;
        }
        const Node* arrowNode = map.find("Arrow");
        ASSERT_NE(arrowNode, nullptr);
        const Image* arrow = arrowNode->getComponent<Image>();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->sprite, "map_arrow");
        EXPECT_TRUE(std::filesystem::exists(std::string(AVICLE_SPRITE_DIR) + "/" + arrow->sprite + ".png"));
    });
}
