#include "EngineCore/ZR_BlockVerticalLayout.h"

#include "platform/core/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void ZR_BlockVerticalLayout::reflect(Reflector& r) {
    r.field("blockColor", blockColor);
}

void ZR_BlockVerticalLayout::collectSections() {
    _sectionsArray.clear();
    for (const auto& child : node().children())
        if (auto* s = child->getComponent<I_ZR_BlockSection>()) _sectionsArray.emplace_back(s);
}

void ZR_BlockVerticalLayout::Awake() {
    collectSections();
}

void ZR_BlockVerticalLayout::Start() {
    setPivot(node(), {0.0f, 1.0f});
    UpdateLayout();
    forceRebuildLayoutImmediate(node());
}

void ZR_BlockVerticalLayout::LateUpdate() {
    UpdateLayout();
}

glm::vec2 ZR_BlockVerticalLayout::Size() {
    glm::vec2 size{0.0f};
    for (const auto& s : _sectionsArray) {
        if (!s) continue;
        const glm::vec2 sectionSize = s->Size();
        size.x = std::max(size.x, sectionSize.x);
        size.y += sectionSize.y;
    }
    return size;
}

void ZR_BlockVerticalLayout::UpdateLayout() {
    setSize(node(), Size());
    for (const auto& s : _sectionsArray)
        if (s) s->UpdateLayout();
}

} // namespace avicle
