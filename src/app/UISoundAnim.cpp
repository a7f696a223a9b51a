/*
 * Switches the game's sound through the listener's volume. Start restores the stored choice, or
 * stores "on" at the first start; ToggleSound then flips audioToggle and passes it on to the
 * listener, the pictures and the store.
 */
#include "app/UISoundAnim.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace avicle {

using namespace engine;

void UISoundAnim::reflect(Reflector& r) {
    r.ref("soundButton", soundButton);
    r.ref("soundOn", soundOn);
    r.ref("soundOff", soundOff);
    r.field("audioToggle", audioToggle);
    r.field("audioIsOn", audioIsOn);
    r.method("ToggleSound", &UISoundAnim::ToggleSound);
}

void UISoundAnim::Start() {
    if (Settings::hasKey("audioIsOn")) {
        // Only a stored 1 counts as on. This field keeps the choice found at the start, while
        // audioToggle follows later presses.
        audioIsOn = Settings::getInt("audioIsOn") == 1;
        audioToggle = audioIsOn;
        showPicture(audioIsOn);
        AudioListener::setVolume(audioIsOn ? 1.0f : 0.0f);
        return;
    }
    // The first start: sound is on, and the listener keeps the volume it has.
    Settings::setInt("audioIsOn", 1);
    showPicture(true);
    audioToggle = true;
}

// From on, a press sets volume 0, shows soundOff and stores 0, which the next Start reads back.
void UISoundAnim::ToggleSound() {
    audioToggle = !audioToggle;
    AudioListener::setVolume(audioToggle ? 1.0f : 0.0f);
    showPicture(audioToggle);
    Settings::setInt("audioIsOn", audioToggle ? 1 : 0);
}

void UISoundAnim::showPicture(bool on) {
    if (soundOn) soundOn->setActive(on);
    if (soundOff) soundOff->setActive(!on);
}

} // namespace avicle
