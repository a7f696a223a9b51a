/*
 * Keeps the material slots of a drawn component and decides when a slot's shared material must
 * become a private copy. The setters store what they are given, while material() and materials()
 * go through instanceAt, which clones a slot's material once and then hands out that same clone.
 * Slots and the list of weak pointers work as a pair: a slot counts as private only while its
 * material is in that list.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Reflection.h"

#include <algorithm>

namespace engine {

namespace {

// One slot seen by reflection: the material it points at (copies of a node share it), then the
// material's own fields.
class SlotAccess final : public StructAccess {
public:
    explicit SlotAccess(std::shared_ptr<Material>& slot) : slot_(slot) {}
    void fields(Reflector& r) override {
        Ref<Material> ref(slot_.get());
        r.field("asset", ref);
        if (ref.get() != slot_.get()) {
            // Only materials held by a shared pointer can sit in a slot.
            std::shared_ptr<Material> target = ref ? ref->weak_from_this().lock() : nullptr;
            if (target || !ref) slot_ = std::move(target);
        }
        // Runs after the swap above, so the fields visited are those of the newly chosen material;
        // an empty slot has none.
        if (slot_) slot_->reflect(r);
    }

private:
    std::shared_ptr<Material>& slot_;
};

class SlotsAccess final : public ListAccess {
public:
    explicit SlotsAccess(std::vector<std::shared_ptr<Material>>& slots) : slots_(slots) {}
    std::size_t size() const override { return slots_.size(); }
    void resize(std::size_t n) override { slots_.resize(n); }
    void element(Reflector& r, std::size_t i) override {
        SlotAccess slot(slots_[i]);
        r.visitStruct("", slot);
    }

private:
    std::vector<std::shared_ptr<Material>>& slots_;
};

} // namespace

void Renderer::reflect(Reflector& r) {
    SlotsAccess slots(materials_);
    r.visitList("materials", slots);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::instanceAt(std::size_t slot) {
    std::shared_ptr<Material>& m = materials_[slot];
    // A clone that was replaced in its slot may be gone by now; dropping expired entries keeps the
    // list from growing.
    std::erase_if(instances_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    const bool own = m && std::any_of(instances_.begin(), instances_.end(),
                                      [&](const std::weak_ptr<Material>& w) { return w.lock() == m; });
    if (own) return m;
    // m refers to the slot itself, so the clone takes the shared material's place. Two slots
    // holding the same material A end up with two separate clones, since A itself is not in the
    // list.
    m = m ? m->clone() : std::make_shared<Material>();
    instances_.push_back(m);
    return m;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) materials_.push_back(nullptr);
    return instanceAt(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (std::size_t i = 0; i < materials_.size(); ++i)
        out.push_back(instanceAt(i));
    return out;
}

} // namespace engine
