#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Ray.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class Camera;

enum class PlaneAlignment { HorizontalUp, HorizontalDown, Vertical };

// What a raycast may hit: planes by their alignment; `Planes` is every kind.
enum class TrackableType : unsigned {
    None = 0,
    PlaneHorizontalUp = 1,
    PlaneHorizontalDown = 2,
    PlaneVertical = 4,
    Planes = 7,
};
constexpr TrackableType operator|(TrackableType a, TrackableType b) {
    return static_cast<TrackableType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasAny(TrackableType set, TrackableType t) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(t)) != 0;
}

// A real surface the simulated device will find: a rectangle through its node, facing the
// node's up, `size` wide along the node's right (x) and deep along its forward (z), in the
// node's own units. It counts for raycasts once the session has detected it.
class ARPlane : public Component {
    ENGINE_COMPONENT(ARPlane)
public:
    PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
    glm::vec2 size{10.0f, 10.0f};
    // Found this many seconds after the session's own detection delay.
    float extraDelay = 0.0f;
    bool detected = false;

    void reflect(Reflector& r) override;

    std::uint64_t trackableId() const { return node().id(); }
    glm::vec3 center() const;
    glm::vec3 normal() const;
    // Where the ray meets the rectangle, as a distance along the ray; negative when it does not.
    float intersect(const Ray& ray) const;
};

enum class ARSessionState { None, SessionInitializing, SessionTracking };

// The simulated augmented-reality session of a scene: the camera feed runs while it is enabled,
// and its planes are detected `detectionDelay` seconds (game time) after it starts, each plus
// its own extra delay.
class ARSession : public Component {
    ENGINE_COMPONENT(ARSession)
public:
    float detectionDelay = 1.5f;
    bool cameraFeed = true;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void Update() override;

    ARSessionState state() const;
    bool cameraFeedActive() const { return cameraFeed && isActiveAndEnabled(); }
    float runningTime() const { return static_cast<float>(running_); }
    // The detected planes of the scene.
    std::vector<ARPlane*> detectedPlanes() const;

private:
    double running_ = 0.0;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ARRaycastHit {
    Pose pose;
    float distance = 0.0f;
    std::uint64_t trackableId = 0;
    TrackableType hitType = TrackableType::None;
    Ref<ARPlane> plane;
};

// The kit's raycast service: rays from a screen point of the AR camera (`camera`, else the main
// camera) against the detected planes, hits nearest first.
class ARRaycastManager : public Component {
    ENGINE_COMPONENT(ARRaycastManager)
public:
    Ref<Camera> camera;

    void reflect(Reflector& r) override;

    // Fills `hits` (emptied first); true when there is at least one.
    bool raycast(const glm::vec2& screenPoint, std::vector<ARRaycastHit>& hits,
                 TrackableType types = TrackableType::Planes) const;
    bool raycast(const Ray& ray, std::vector<ARRaycastHit>& hits,
                 TrackableType types = TrackableType::Planes) const;
};

// Makes ARSession, ARPlane and ARRaycastManager known by class name. Safe to call more than once.
void registerARComponents();

} // namespace engine
