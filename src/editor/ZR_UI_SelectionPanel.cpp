/*
 * Sizes a panel to its layout group's preferred width and height, once at Start and again whenever
 * UpdateLayout is called.
 */
#include "editor/ZR_UI_SelectionPanel.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void ZR_UI_SelectionPanel::Awake() {
    _layoutGroup = getComponent<LayoutGroup>();
    _rectTransform = &node();
}

void ZR_UI_SelectionPanel::Start() {
    UpdateLayout();
}

void ZR_UI_SelectionPanel::UpdateLayout() {
    startRoutine(Resize());
}

Routine ZR_UI_SelectionPanel::Resize() {
    // Waits for the end of the frame so that items changed during it are counted.
    co_await EndOfFrame{};
    if (!_layoutGroup || !_rectTransform) co_return;
    // The rebuild comes first so that the preferred sizes read below are current.
    forceRebuildLayoutImmediate(*_rectTransform);
    setSize(*_rectTransform, {_layoutGroup->preferredWidth(), _layoutGroup->preferredHeight()});
}

} // namespace avicle
