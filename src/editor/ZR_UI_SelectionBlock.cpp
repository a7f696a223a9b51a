#include "editor/ZR_UI_SelectionBlock.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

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
}

} // namespace avicle
