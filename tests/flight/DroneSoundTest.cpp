#include "FlightFixture.h"
#include "platform/audio/AudioSource.h"

using namespace engine;
using namespace avicle;
using avicle::testing::FlightFixture;

// Every drone hums while it is out, as loud as the drone slider of the menu's settings says.
TEST_F(FlightFixture, TheDroneHumsAtTheDroneVolumeOfTheSettings) {
    struct Case {
        const char* what;
        bool stored;
        float droneVolume;
        float heard;
    } cases[] = {
        {"nothing chosen yet", false, 0.0f, 1.0f},
        {"the slider at 0.4", true, 0.4f, 0.4f},
        {"the slider at zero", true, 0.0f, 0.0f},
    };
    // One engine, so the store only gains the key: the case without it comes first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored) Settings::setFloat("droneVolume", c.droneVolume);
        Node& drone = spawnDrone();
        h.frame();
        Node* sound = drone.find("drone_sound");
        ASSERT_NE(sound, nullptr);
        auto* source = sound->getComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip, nullptr);
        EXPECT_GT(source->clip->samples().size(), 0u);
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume, c.heard);
        EXPECT_EQ(drone.getComponent<DroneMovement>()->droneSound.get(), source);
        for (const LogLine& line : h.logLines()) {
            EXPECT_NE(line.text, "drone_sound has no audio source");
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
        }
    }
}
