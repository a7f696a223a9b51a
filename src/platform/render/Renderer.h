#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

// What every drawn thing has: a list of material slots. Slots hold shared materials; asking
// for `material()` gives this renderer its own copy of the first one, made once and kept, so a
// colour change on it shows on this renderer alone.
class Renderer : public Component {
public:
    void reflect(Reflector& r) override;

    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own instance of the first material (a fresh default one when it has none).
    std::shared_ptr<Material> material();
    // Puts `material` in the first slot as it is (no copy is made).
    void setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }
    // Own instances of every slot.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> materials) {
        setSharedMaterials(std::move(materials));
    }

private:
    std::shared_ptr<Material> instanceAt(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    // The instances this renderer made for itself; a slot holding one of them is not copied again.
    std::vector<std::weak_ptr<Material>> instances_;
};

} // namespace engine
