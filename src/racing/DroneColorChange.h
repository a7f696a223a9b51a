#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace avicle {

// Recolours a drone model: every listed part takes the chosen body material.
class DroneColorChange : public engine::Component {
    ENGINE_COMPONENT(DroneColorChange)
public:
    std::vector<engine::Ref<engine::Node>> PartsLlist;

    void reflect(engine::Reflector& r) override;

    void ChangeColor(const std::shared_ptr<engine::Material>& material);
    // The same with a registered material ("Materials/DroneRed"), for buttons and scripts.
    void ChangeColorTo(std::string materialPath);
};

// A registered material by path; an unknown path is logged and gives null.
std::shared_ptr<engine::Material> droneMaterial(const std::string& path);

} // namespace avicle
