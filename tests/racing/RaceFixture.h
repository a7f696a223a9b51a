#pragma once

#include "flight/CameraScript.h"
#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Text.h"
#include "racing/MultiplayerLink.h"
#include "racing/RaceAutopilot.h"
#include "racing/TrackManager.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

namespace avicle::testing {

// A real race scene, built by its builder, and ways to fly its gates: the drone is put into a
// gate's trigger and one frame runs.
class RaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        // One physics step a frame, so that a drone put into a gate meets its trigger that frame.
        h.setFrameTime(0.02);
        engine::GameServices::system().today = [] { return std::string("2026-05-01"); };
    }
    void TearDown() override { MultiplayerLink::setConnectionProbe({}); }

    void load(const std::string& scene = "DroneRace3D") {
        h.loadScene(scene);
        h.frame();
        track = h.engine().findObjectOfType<TrackManager>();
        ASSERT_NE(track, nullptr);
        chase = h.engine().findObjectOfType<CameraScript>();
        if (chase && chase->dronesToControl.size() > 1) chase->Select();
        h.frame();
        drone = chase && chase->ourDrone ? chase->ourDrone.get() : h.engine().findWithTag("Player");
        ASSERT_NE(drone, nullptr);
    }
    engine::Node& gate(int i) { return *track->waypointArray[static_cast<std::size_t>(i)]; }
    engine::Node& detector(int i) { return *gate(i).find("Detector"); }
    int gates() { return static_cast<int>(track->waypointArray.size()); }
    // Out of every gate, then into gate i's opening (`lapTimeBefore`, when given, is the lap
    // time just before the drone arrives).
    void flyThrough(int i, float lapTimeBefore = -1.0f) {
        drone->setPosition({0.0f, 60.0f, 0.0f});
        h.frame();
        if (lapTimeBefore >= 0.0f) track->lapTime = lapTimeBefore;
        drone->setPosition(detector(i).position());
        h.frame();
    }
    // The win screen's best time (7) and lap time (8).
    std::string winText(int row) {
        engine::Node* r = track->winScreen ? track->winScreen->child(static_cast<std::size_t>(row)) : nullptr;
        auto* t = r && r->childCount() > 1 ? r->child(1)->getComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    }
    void flyLap() {
        for (int i = 0; i < gates(); ++i)
            flyThrough(i);
    }
    std::string text(const char* path) {
        engine::Node* n = h.find(path);
        auto* t = n ? n->getComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    }
    bool active(const char* path) {
        engine::Node* n = h.find(path);
        return n && n->activeInHierarchy();
    }

    engine::testing::Harness h;
    TrackManager* track = nullptr;
    CameraScript* chase = nullptr;
    engine::Node* drone = nullptr;
};

} // namespace avicle::testing
