#include "editor/ZR_UI_SelectionBlock.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void ZR_UI_SelectionBlock::reflect(Reflector& r) {
    r.ref("blockTemplate", blockTemplate);
}

void ZR_UI_SelectionBlock::Start() {
    if (!blockTemplate) return;
    Node& tpl = *blockTemplate;
    for (std::size_t i = 0; i < node().childCount() && i < tpl.childCount(); ++i) {
        Node& mine = *node().child(i);
        Node& theirs = *tpl.child(i);
        for (std::size_t j = 0; j < mine.childCount() && j < theirs.childCount(); ++j)
            if (hasRect(*mine.child(j)) && hasRect(*theirs.child(j))) setSize(*mine.child(j), rectSize(*theirs.child(j)));
    }
    // A picture whose items grew (a variable named longer than the template's) stays wide enough
    // for them, as its block will be: 15 units at each end and between items.
    float widest = rectSize(node()).x;
    for (const auto& section : node().children()) {
        if (!hasRect(*section) || section->childCount() == 0 || !hasRect(*section->child(0))) continue;
        Node& header = *section->child(0);
        float needed = 15.0f;
        for (const auto& item : header.children())
            if (item->activeSelf() && hasRect(*item)) needed += rectSize(*item).x + 15.0f;
        if (needed <= rectSize(header).x) continue;
        setSize(header, {needed, rectSize(header).y});
        setSize(*section, {needed, rectSize(*section).y});
        widest = std::max(widest, needed);
    }
    if (widest > rectSize(node()).x) setSize(node(), {widest, rectSize(node()).y});
}

} // namespace avicle
