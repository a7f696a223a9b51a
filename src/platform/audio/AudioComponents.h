#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

#include <filesystem>

namespace engine {

// Makes AudioSource and AudioListener known by class name. Safe to call more than once.
void registerAudioComponents();

// The lesson voice clips "Audio/lesson1" … "Audio/lesson4": spoken ones when the build made
// them (AVICLE_ASSET_DIR, else the build's own asset folder, holds Audio/lessonN.wav), else
// silent clips of kLessonClipSeconds. Safe to call more than once.
void registerLessonClips();
inline constexpr float kLessonClipSeconds = 4.0f;

// Where generated sound files are looked for.
std::filesystem::path audioAssetDir();

} // namespace engine
