#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace avicle {

// The drone chooser before a networked race: one model on show at a time, browsed both ways
// with wrap-around, and a colour. It survives the scene change, so that the race scene can take
// the chosen model (`activeIndex`) and colour (`materialColor`) and then destroy it.
class SelectionManager : public engine::Component {
    ENGINE_COMPONENT(SelectionManager)
public:
    std::vector<engine::Ref<engine::Node>> selectDroneList;
    std::int32_t listLength = 0;
    std::int32_t activeIndex = 0;
    std::int32_t nextIndex = 0;
    std::int32_t prevIndex = 0;
    // Empty until a colour is chosen.
    engine::Ref<engine::Material> materialColor;
    // Where the shown model's name is written (may be empty).
    engine::Ref<engine::Text> modelName;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void RightButton();
    void LeftButton();
    // The material by its registered path ("Materials/DroneRed").
    void ChnageColor(std::string mat);
    void SelectBtn();
    void ChnageScene(std::string sceneName);

    // The chosen colour itself, kept alive for the race scene.
    std::shared_ptr<engine::Material> chosenMaterial() const { return chosen_; }

private:
    void show(int index, bool shown);
    std::shared_ptr<engine::Material> chosen_;
};

} // namespace avicle
