#pragma once

#include "platform/core/Component.h"

namespace engine {

// The ears of the scene (usually on the camera). Its volume is global: it scales every source
// without touching their own volumes, which is how the game's mute works.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    // 0…1; 1 when no engine runs.
    static float volume();
    static void setVolume(float volume);
    // While paused no source's time runs.
    static bool pause();
    static void setPause(bool paused);
};

} // namespace engine
