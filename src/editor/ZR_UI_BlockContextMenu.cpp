#include "editor/ZR_UI_BlockContextMenu.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Pointer.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

namespace {

struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
};

Bounds worldBounds(const Node& n) {
    const auto corners = worldCorners(n);
    Bounds b{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& c : corners) {
        b.min = glm::min(b.min, glm::vec2(c));
        b.max = glm::max(b.max, glm::vec2(c));
    }
    return b;
}

// How far to move a span so that it lies within another: in from whichever edge it crosses,
// its start kept in view when it is the longer.
float inward(float min, float max, float lo, float hi) {
    if (max > hi) return std::max(hi - max, lo - min);
    if (min < lo) return lo - min;
    return 0.0f;
}

} // namespace

void ZR_UI_BlockContextMenu::reflect(Reflector& r) {
    r.method("Duplicate", &ZR_UI_BlockContextMenu::Duplicate);
    r.method("Delete", &ZR_UI_BlockContextMenu::Delete);
    r.method("Cancel", &ZR_UI_BlockContextMenu::Cancel);
}

void ZR_UI_BlockContextMenu::Awake() {
    resolve();
}

void ZR_UI_BlockContextMenu::resolve() {
    _contextMenuManager = node().parent() ? node().parent()->getComponentInParent<ZR_UI_ContextMenuManager>(true)
                                          : nullptr;
    _title = node().childCount() > 0 ? ZR_Text::GetZRText(node().child(0)) : nullptr;
    _dragDropManager = ZR_DragDropManager::Instance();
}

void ZR_UI_BlockContextMenu::Open(Component* target, const std::vector<std::string>&) {
    resolve();
    _targetBlock = dynamic_cast<I_ZR_Block*>(target);
    if (_title && _targetBlock) {
        // Instruction classes are named prefix_kind_name: the menu shows the name.
        std::string name;
        if (auto* instruction = dynamic_cast<Component*>(_targetBlock->Instruction())) {
            const std::string cls(instruction->className());
            std::size_t first = cls.find('_');
            std::size_t second = first == std::string::npos ? first : cls.find('_', first + 1);
            if (second != std::string::npos) {
                std::size_t third = cls.find('_', second + 1);
                name = cls.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
            }
        }
        _title->setText(name);
    }
    if (ZR_Pointer* pointer = ZR_Pointer::Instance()) node().setPosition(pointer->node().position());
    keepOnScreen();
    node().setActive(true);
}

void ZR_UI_BlockContextMenu::keepOnScreen() {
    // A block pressed near the right or lower edge would open the menu half off the screen, its
    // buttons out of reach: the menu moves in just far enough to be seen whole.
    Canvas* canvas = node().getComponentInParent<Canvas>(true);
    if (canvas) canvas = canvas->rootCanvas();
    if (!canvas || !hasRect(node()) || !hasRect(canvas->node())) return;
    const Bounds menu = worldBounds(node());
    const Bounds screen = worldBounds(canvas->node());
    const glm::vec3 shift{inward(menu.min.x, menu.max.x, screen.min.x, screen.max.x),
                          inward(menu.min.y, menu.max.y, screen.min.y, screen.max.y), 0.0f};
    if (shift != glm::vec3(0.0f)) node().setPosition(node().position() + shift);
}

void ZR_UI_BlockContextMenu::Close() {
    _targetBlock = nullptr;
    node().setActive(false);
}

void ZR_UI_BlockContextMenu::Duplicate() {
    if (_targetBlock) ZR_BlockUtils::DuplicateBlock(_targetBlock.get());
    Cancel();
}

void ZR_UI_BlockContextMenu::Delete() {
    if (_targetBlock) ZR_BlockUtils::RemoveBlock(_targetBlock.get());
    Cancel();
}

void ZR_UI_BlockContextMenu::Cancel() {
    if (_contextMenuManager)
        _contextMenuManager->CloseContextMenu();
    else
        Close();
}

} // namespace avicle
