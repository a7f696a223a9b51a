#pragma once

#include "missions/InnerMap.h"
#include "platform/core/Component.h"

namespace avicle {

class MapMarker;

// The minimap: a radar round the player's drone, seen from above. Markers within the radar
// distance sit in proportion to their distance; beyond it they are hidden, or pinned to the rim
// and faded out up to the outer distance. Either the map turns with the drone or the arrow does.
class MapCanvasController : public engine::Component {
    ENGINE_COMPONENT(MapCanvasController)
public:
    engine::Ref<engine::Node> playerTransform;
    float radarDistance = 10.0f;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10.0f;
    bool rotateMap = false;
    float scale = 1.0f;
    float minimalOpacity = 0.3f;
    engine::Ref<engine::Node> mapRect;
    engine::Ref<InnerMap> innerMap;
    engine::Ref<MapArrow> mapArrow;
    engine::Ref<MarkerGroup> markerGroup;
    float innerMapRadius = 0.0f;

    // The scene's one minimap; null (and an error) when there is none or more than one.
    static MapCanvasController* Instance();

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

    InnerMap* InnerMapComponent() const { return innerMap; }
    MarkerGroup* MarkerGroupComponent() const { return markerGroup; }
    void checkIn(MapMarker& marker);
    // On the ground plane: heights never count.
    float distanceToPlayer(const glm::vec3& point) const;

private:
    static engine::Ref<MapCanvasController> _instance;
};

} // namespace avicle
