#include "ar/ArMiniMap.h"

#include "ar/ArEnemyBornPos.h"
#include "ar/ArTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void ArMiniMap::reflect(Reflector& r) {
    r.field("range", range);
    r.field("radius", radius);
}

Node& ArMiniMap::dot(std::size_t i) {
    while (dots_.size() <= i || !dots_[i]) {
        Node& n = node().addChild("Dot");
        rectData(n);
        setSize(n, {14, 14});
        auto* image = n.addComponent<Image>();
        image->sprite = "knob";
        image->raycastTarget = false;
        if (dots_.size() <= i)
            dots_.push_back(&n);
        else
            dots_[i] = &n;
    }
    return *dots_[i];
}

void ArMiniMap::LateUpdate() {
    const Node* drone = engine().findWithTag("Player");
    std::vector<std::pair<glm::vec3, glm::vec4>> marks;
    if (drone) {
        for (const ArEnemyBornPos* m : engine().findObjectsOfType<ArEnemyBornPos>())
            marks.push_back({m->node().position(), {1.0f, 0.75f, 0.1f, 1.0f}});
        for (const ArTarget* t : engine().findObjectsOfType<ArTarget>())
            marks.push_back({t->node().position(), {0.95f, 0.2f, 0.25f, 1.0f}});
    }
    std::size_t used = 0;
    for (const auto& [at, colour] : marks) {
        glm::vec2 offset(at.x - drone->position().x, at.z - drone->position().z);
        const float d = glm::length(offset);
        if (d > range) offset *= range / d; // far ones wait on the rim
        Node& n = dot(used++);
        n.setActive(true);
        setAnchoredPosition(n, offset / range * radius);
        n.getComponent<Image>()->color = colour;
    }
    for (std::size_t i = used; i < dots_.size(); ++i)
        if (dots_[i]) dots_[i]->setActive(false);
    shown_ = static_cast<int>(used);
}

} // namespace avicle
