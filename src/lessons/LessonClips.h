#pragma once

#include <filesystem>

namespace avicle {

// The lesson voice clips "Audio/lesson1" … "Audio/lesson4": spoken ones when the build made them
// (the asset folder holds Audio/lessonN.wav), else silent clips of kLessonClipSeconds. Safe to
// call more than once.
void registerLessonClips();
inline constexpr float kLessonClipSeconds = 4.0f;

} // namespace avicle
