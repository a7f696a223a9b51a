#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Image;
}

namespace avicle {

// Puts its object on the minimap: an icon in the map's marker group, placed every frame by the
// scene's MapCanvasController. The missions switch `isActive` to show or hide their targets.
class MapMarker : public engine::Component {
    ENGINE_COMPONENT(MapMarker)
public:
    std::string markerSprite;
    float markerSize = 6.5f;
    bool isActive = true;
    engine::Ref<engine::Image> markerImage;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void show();
    void hide();
    bool isVisible() const;
    glm::vec3 getPosition() const;
    void setLocalPos(const glm::vec3& p);
    void setOpacity(float alpha);
};

} // namespace avicle
