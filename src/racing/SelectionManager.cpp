#include "racing/SelectionManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "racing/DroneColorChange.h"

namespace avicle {

using namespace engine;

void SelectionManager::reflect(Reflector& r) {
    r.field("selectDroneList", selectDroneList);
    r.field("listLength", listLength);
    r.field("activeIndex", activeIndex);
    r.field("nextIndex", nextIndex);
    r.field("prevIndex", prevIndex);
    r.ref("materialColor", materialColor);
    r.method("RightButton", &SelectionManager::RightButton);
    r.method("LeftButton", &SelectionManager::LeftButton);
    r.method("ChnageColor", &SelectionManager::ChnageColor);
    r.method("SelectBtn", &SelectionManager::SelectBtn);
    r.method("ChnageScene", &SelectionManager::ChnageScene);
}

void SelectionManager::Start() {
    engine().keepOnLoad(node());
    const int count = static_cast<int>(selectDroneList.size());
    listLength = count - 1;
    prevIndex = count - 1;
    activeIndex = 0;
    show(0, true);
    nextIndex = 1;
}

void SelectionManager::show(int index, bool shown) {
    // With a single model the neighbours point past the list; nothing is shown there.
    if (index < 0 || index >= static_cast<int>(selectDroneList.size())) return;
    if (Node* model = selectDroneList[static_cast<std::size_t>(index)]) model->setActive(shown);
}

void SelectionManager::RightButton() {
    show(activeIndex, false);
    show(nextIndex, true);
    prevIndex = activeIndex;
    activeIndex = nextIndex;
    nextIndex = activeIndex + 1 > listLength ? 0 : activeIndex + 1;
}

void SelectionManager::LeftButton() {
    show(activeIndex, false);
    show(prevIndex, true);
    nextIndex = activeIndex;
    activeIndex = prevIndex;
    prevIndex = activeIndex - 1 < 0 ? listLength : activeIndex - 1;
}

void SelectionManager::ChnageColor(std::string mat) {
    chosen_ = droneMaterial(mat);
    materialColor = chosen_.get();
    if (activeIndex < 0 || activeIndex >= static_cast<int>(selectDroneList.size())) return;
    Node* model = selectDroneList[static_cast<std::size_t>(activeIndex)];
    if (auto* colors = model ? model->getComponent<DroneColorChange>() : nullptr) colors->ChangeColor(chosen_);
}

void SelectionManager::SelectBtn() {}

void SelectionManager::ChnageScene(std::string sceneName) {
    SceneManager::loadScene(sceneName);
}

} // namespace avicle
