#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

#include <filesystem>

namespace engine {

// Makes AudioSource and AudioListener known by class name. Safe to call more than once.
void registerAudioComponents();

// Where sound files made by the build are looked for: AVICLE_ASSET_DIR, else the build's own
// asset folder.
std::filesystem::path audioAssetDir();

} // namespace engine
