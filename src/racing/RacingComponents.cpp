/*
 * Adds the racing component types to the global registry, then registers the leaderboards, all in
 * one call. A new racing component needs its own line in this list to be found there by class
 * name, and its header among the includes above.
 */
#include "racing/RacingComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "racing/DroneColorChange.h"
#include "racing/DroneRaceManager.h"
#include "racing/LeaderboardIds.h"
#include "racing/LineRendererShader.h"
#include "racing/PlayGameServices.h"
#include "racing/RaceAutopilot.h"
#include "racing/SelectionManager.h"
#include "racing/TrackManager.h"
#include "racing/WaypointDetector.h"
#include "racing/WaypointRenderer.h"
#include "racing/WaypointeRendererBuilder.h"

namespace avicle {

void registerRacingComponents() {
    auto& r = engine::ComponentRegistry::global();
    r.add<TrackManager>();
    r.add<WaypointDetector>();
    r.add<WaypointRenderer>();
    r.add<WaypointeRendererBuilder>();
    r.add<LineRendererShader>();
    r.add<DroneRaceManager>();
    r.add<SelectionManager>();
    r.add<DroneColorChange>();
    r.add<PlayGameServices>();
    r.add<RaceAutopilot>();
    registerLeaderboards();
}

} // namespace avicle
