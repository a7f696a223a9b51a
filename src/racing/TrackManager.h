#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace avicle {

// What the finish tells its listeners: nothing but that it happened.
using TrackManagerStatus = std::function<void()>;

// One race track: the gates are the children of the "TrackManager" object, in flying order. The
// track lights the gate to fly through now and, in a second colour, the one after it; it times
// the run from the first gate to the last, keeps the best time of each race scene in the settings
// store, reports it to the scene's leaderboard and shows the win screen.
class TrackManager : public engine::Component {
    ENGINE_COMPONENT(TrackManager)
public:
    engine::Ref<engine::Node> scoreBoard;
    engine::Ref<engine::Node> confetti;
    // Child 7 holds the best-time text at its child 1, child 8 the lap-time text at its child 1.
    engine::Ref<engine::Node> winScreen;
    engine::Ref<engine::Node> Controls;
    std::int32_t waypointCounter = 0;
    std::vector<engine::Ref<engine::Node>> waypointArray;
    std::string sceneName;
    glm::vec4 inactiveWaypointColor{0.25f, 0.25f, 0.3f, 1.0f};
    glm::vec4 nextWaypointColor{1.0f, 0.55f, 0.1f, 1.0f};
    glm::vec4 activeWaypointColor{0.1f, 1.0f, 0.4f, 1.0f};
    float lightRange = 10.0f;
    float waypointSound = 0.2f;
    float bestLapTime = 999.0f;
    float lapTime = 0.0f;
    engine::RoutineHandle myMethod;
    engine::Ref<engine::Text> bestLapTime_UI;
    engine::Ref<engine::Text> lapTime_UI;
    // What CreateWaypoint copies.
    engine::Ref<engine::Node> waypointTemplate;

    // Raised at the finish when anything listens.
    static engine::Event<> onTrackManagerFinished;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    void FindWayPoints();
    void DisableTriggers();
    void PassedThroughThisPoint(engine::Node* waypoint);
    void ActivateNextWayPoint();
    void ActivateSecondNextWayPoint();
    void DeactivateCurrentWayPoint();
    void LapTimerMethod();
    void startTimer();
    engine::Routine TrackLapTime();
    engine::Routine WinScreenPopUp();
    void LightRangeUpdate();
    void WaypointSoundLevel();
    engine::Node* CreateWaypoint();

    // The leaderboard a scene's best time goes to; empty for a scene without one.
    static std::string leaderboardOf(const std::string& sceneName);
    // The stored best of this scene, 999 when there is none.
    float storedBest() const;

private:
    void paintWaypoint(int index, const glm::vec4& color, bool detectorOn);
    void finish();
    engine::Text* winScreenText(int child) const;
    void setBestTexts(float best);
};

} // namespace avicle
