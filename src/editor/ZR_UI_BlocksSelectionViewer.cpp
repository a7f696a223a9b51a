/*
 * Keeps a list of the selection panels below its node and can copy a block into one of them. Start
 * fills the list; later Update rebuilds it only when addBlock is set, and checks panelIndex
 * against the new list before copying. Between OnEnable and OnDisable it listens for the end of a
 * pointer gesture and then switches the scroll view back on. Other code reaches the component
 * through Instance, which Awake sets.
 */
#include "editor/ZR_UI_BlocksSelectionViewer.h"

#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_SceneRegistry.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ScrollRect.h"

namespace avicle {

using namespace engine;

Ref<ZR_UI_BlocksSelectionViewer> ZR_UI_BlocksSelectionViewer::_instance;

// While the reference is empty, the viewer is looked up in the current scene's registry and
// remembered. The result is null when there is no current scene or the lookup finds nothing, so
// callers must check it.
ZR_UI_BlocksSelectionViewer* ZR_UI_BlocksSelectionViewer::Instance() {
    if (!_instance)
        if (ZR_SceneRegistry* scene = ZR_SceneRegistry::current())
            _instance = scene->find<ZR_UI_BlocksSelectionViewer>();
    return _instance.get();
}

void ZR_UI_BlocksSelectionViewer::reflect(Reflector& r) {
    r.field("selectionPanelsList", selectionPanelsList);
    r.ref("blockToAddTransform", blockToAddTransform);
    r.field("panelIndex", panelIndex);
    r.field("addBlock", addBlock);
    r.method("UpdateSelectionPanels", &ZR_UI_BlocksSelectionViewer::UpdateSelectionPanels);
    r.method("EnableScroll", &ZR_UI_BlocksSelectionViewer::EnableScroll);
}

void ZR_UI_BlocksSelectionViewer::Awake() {
    _instance = this;
    engine().module<ZR_SceneRegistry>().add(*this);
    _scrollRect = getComponent<ScrollRect>();
}

void ZR_UI_BlocksSelectionViewer::OnEnable() {
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnPointerUpEnd, this,
                                                    &ZR_UI_BlocksSelectionViewer::EnableScroll);
}

void ZR_UI_BlocksSelectionViewer::OnDisable() {
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnPointerUpEnd, this,
                                                   &ZR_UI_BlocksSelectionViewer::EnableScroll);
}

void ZR_UI_BlocksSelectionViewer::Start() {
    UpdateSelectionPanels();
}

void ZR_UI_BlocksSelectionViewer::Update() {
    if (!addBlock) return;
    // Clearing the flag first makes it one request for one attempt, even when the block is missing
    // or panelIndex is out of range.
    addBlock = false;
    UpdateSelectionPanels();
    if (blockToAddTransform && panelIndex >= 0 && panelIndex < static_cast<int>(selectionPanelsList.size()) &&
        selectionPanelsList[static_cast<std::size_t>(panelIndex)])
        AddBlockToPanel(*blockToAddTransform, *selectionPanelsList[static_cast<std::size_t>(panelIndex)]);
}

void ZR_UI_BlocksSelectionViewer::UpdateSelectionPanels() {
    selectionPanelsList.clear();
    for (ZR_UI_SelectionPanel* p : node().getComponentsInChildren<ZR_UI_SelectionPanel>(true))
        selectionPanelsList.emplace_back(p);
}

void ZR_UI_BlocksSelectionViewer::AddBlockToPanel(Node& block, ZR_UI_SelectionPanel& panel) {
    Node& copy = engine().instantiate(block, &panel.node());
    copy.setLocalPosition(glm::vec3(0.0f));
    copy.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Every "(Clone)" is cut out, seven characters a pass: "Move(Clone)(Clone)" becomes "Move".
    std::string name = copy.name();
    for (std::size_t at; (at = name.find("(Clone)")) != std::string::npos;)
        name.erase(at, 7);
    copy.setName(name);
    ZR_BlockUtils::RemoveEngineComponents(copy);
    ZR_BlockUtils::AddSelectionMenuComponents(copy);
    engine().log().write(LogLevel::Info, "+ Block added to selection menu");
    // Making a stored template is a design-tool step: in the game the item gets none.
    if (auto* item = copy.getComponent<ZR_UI_SelectionBlock>()) item->blockTemplate = nullptr;
    engine().log().write(LogLevel::Info, "+ Block prefab created");
}

void ZR_UI_BlocksSelectionViewer::EnableScroll() {
    if (_scrollRect) _scrollRect->setEnabled(true);
}

} // namespace avicle
