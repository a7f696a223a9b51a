/*
 * Registers the menu's component types and its music clip with the global registries. The music is
 * synthesised rather than read from a file: menuMusic is handed to the resource registry as a
 * function, next to the clip's path, and computes the samples when it is called.
 */
#include "app/AppComponents.h"

#include "app/ChosenLayout.h"
#include "app/MainScreen.h"
#include "app/MenuAnimation.h"
#include "app/Messenger.h"
#include "app/PanelSwitch.h"
#include "app/SceneOrientation.h"
#include "app/ScenePlaceholder.h"
#include "app/SignInButtons.h"
#include "app/UISoundAnim.h"
#include "app/VolumeControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace avicle {

using namespace engine;

namespace {

// A calm loop of soft notes for the menu: C major arpeggios, a note every quarter second.
std::shared_ptr<AudioClip> menuMusic() {
    const int rate = 22050;
    const float notes[] = {261.63f, 329.63f, 392.0f, 523.25f, 392.0f, 329.63f, 293.66f, 349.23f,
                           440.0f,  587.33f, 440.0f, 349.23f, 246.94f, 293.66f, 392.0f, 493.88f};
    // Whole-number division: 22050 / 4 gives 5512 samples a note, so the 16 notes make 88192
    // samples, about four seconds.
    const int perNote = rate / 4;
    std::vector<float> samples;
    samples.reserve(std::size(notes) * perNote);
    for (float hz : notes) {
        for (int i = 0; i < perNote; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            // The rise over the first 200 samples, about 9 ms, starts each note from silence
            // instead of with a click; the decay leaves about 0.22 of the level at the note's end.
            const float envelope = std::exp(-6.0f * t) * std::min(1.0f, static_cast<float>(i) / 200.0f);
            samples.push_back(0.3f * envelope * std::sin(glm::two_pi<float>() * hz * t));
        }
    }
    auto clip = std::make_shared<AudioClip>("menuMusic", 0.0f, rate, 1);
    clip->setSamples(std::move(samples));
    return clip;
}

} // namespace

void registerAppComponents() {
    // A local static is initialised once, so later calls register nothing again.
    static const bool once = [] {
        auto& r = ComponentRegistry::global();
        r.add<MainScreen>();
        r.add<Messenger>();
        r.add<MenuAnimation>();
        r.add<UISoundAnim>();
        r.add<VolumeControl>();
        r.add<PanelSwitch>();
        r.add<ScenePlaceholder>();
        r.add<SceneOrientation>();
        r.add<SignInButtons>();
        r.add<ChosenLayout>();
        ResourceRegistry::global().add<AudioClip>("Audio/menuMusic", menuMusic);
        return true;
    }();
    (void)once;
}

} // namespace avicle
