/*
 * Checks how a lesson clip loads by pointing AVICLE_ASSET_DIR at the harness's own user folder.
 * With no WAV file there, each of four lesson paths still gives a clip of kLessonClipSeconds with
 * no samples. With a file written by writeWav, the clip takes its length, rate and samples from
 * that file.
 */
#include "lessons/LessonClips.h"
#include "platform/audio/AudioClip.h"
#include "platform/testing/Harness.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace avicle;
using engine::testing::Harness;

namespace {

// Writes a 16-bit mono PCM file. The RIFF size is 36 header bytes plus the data, so 12000 samples
// give 24000 data bytes and a size of 24036. The integers go out in the machine's own byte order,
// which must be little-endian for a valid WAV.
void writeWav(const std::filesystem::path& file, int rate, const std::vector<std::int16_t>& samples) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

} // namespace

TEST(LessonClips, SilentOfAFixedLengthWhenNoVoiceWasMade) {
    registerLessonClips();
    Harness h;
    ::setenv("AVICLE_ASSET_DIR", h.userDir().c_str(), 1);
    for (const char* path : {"Audio/lesson1", "Audio/lesson2", "Audio/lesson3", "Audio/lesson4"}) {
        auto clip = AudioClip::load(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_FLOAT_EQ(clip->length(), kLessonClipSeconds);
        EXPECT_TRUE(clip->samples().empty());
    }
    ::unsetenv("AVICLE_ASSET_DIR");
}

TEST(LessonClips, ASpokenClipIsReadWhenTheBuildMadeOne) {
    registerLessonClips();
    Harness h;
    writeWav(h.userDir() / "Audio" / "lesson2.wav", 8000, std::vector<std::int16_t>(12000, 1000));
    ::setenv("AVICLE_ASSET_DIR", h.userDir().c_str(), 1);
    auto clip = AudioClip::load("Audio/lesson2");
    ::unsetenv("AVICLE_ASSET_DIR");
    ASSERT_NE(clip, nullptr);
    // 12000 samples at 8000 a second last 1.5 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_EQ(clip->frequency(), 8000);
    ASSERT_EQ(clip->samples().size(), 12000u);
    EXPECT_NEAR(clip->samples()[0], 1000.0f / 32768.0f, 1e-6f);
}
