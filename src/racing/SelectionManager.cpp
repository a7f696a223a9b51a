#include "racing/SelectionManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"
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
    r.ref("modelName", modelName);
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
    // Back in the chooser after choosing before: the chooser of that visit, kept across the
    // loads, hands its drone and colour over and goes, so the screen opens on the choice made
    // and there is one choice to take into the race.
    int start = 0;
    for (SelectionManager* older : engine().findObjectsOfType<SelectionManager>(true)) {
        if (older == this) continue;
        if (older->activeIndex > 0 && older->activeIndex < count) start = older->activeIndex;
        if (older->chosen_) {
            chosen_ = older->chosen_;
            materialColor = chosen_.get();
        }
        destroy(&older->node());
    }
    activeIndex = start;
    prevIndex = start == 0 ? count - 1 : start - 1;
    nextIndex = start == 0 ? 1 : (start + 1 > listLength ? 0 : start + 1);
    if (start != 0) show(0, false);
    show(start, true);
}

void SelectionManager::show(int index, bool shown) {
    // With a single model the neighbours point past the list; nothing is shown there.
    if (index < 0 || index >= static_cast<int>(selectDroneList.size())) return;
    Node* model = selectDroneList[static_cast<std::size_t>(index)];
    if (!model) return;
    model->setActive(shown);
    if (shown && modelName) modelName->setText(model->name());
    // Every model comes on show in the colour chosen, as the race will paint it.
    if (shown && chosen_)
        if (auto* colors = model->getComponent<DroneColorChange>()) colors->ChangeColor(chosen_);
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
    show(activeIndex, true);
}

void SelectionManager::SelectBtn() {}

void SelectionManager::ChnageScene(std::string sceneName) {
    SceneManager::loadScene(sceneName);
}

} // namespace avicle
