/*
 * Turns a button click into a switch between the palette's panels. Start hooks the click up to
 * ToggleSection, which walks the viewer's panel list and activates the panel this button refers
 * to, or all of them when it refers to none.
 */
#include "editor/ZR_UI_SelectionButton.h"

#include "editor/ZR_UI_BlocksSelectionViewer.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace avicle {

using namespace engine;

void ZR_UI_SelectionButton::reflect(Reflector& r) {
    r.ref("selectionPanel", selectionPanel);
    r.method("ToggleSection", &ZR_UI_SelectionButton::ToggleSection);
}

void ZR_UI_SelectionButton::Awake() {
    _button = getComponent<Button>();
}

void ZR_UI_SelectionButton::Start() {
    _blocksSelectionViewer = ZR_UI_BlocksSelectionViewer::Instance();
    if (_button) _button->onClick.add(this, [this] { ToggleSection(); });
}

void ZR_UI_SelectionButton::ToggleSection() {
    // Start may have found no viewer, so the lookup is tried again on a click until one turns up.
    if (!_blocksSelectionViewer) _blocksSelectionViewer = ZR_UI_BlocksSelectionViewer::Instance();
    if (!_blocksSelectionViewer) return;
    for (const auto& panel : _blocksSelectionViewer->selectionPanelsList) {
        if (!panel) continue;
        panel->node().setActive(!selectionPanel || panel.get() == selectionPanel.get());
    }
}

} // namespace avicle
