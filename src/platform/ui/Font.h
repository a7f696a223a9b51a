#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

// A TrueType font read with stb_truetype. Every measure is in ems (multiply by the font size);
// the interface measures and the window draws with the same one, so a text takes the room on
// screen that the layout gave it.
class Font {
public:
    // DejaVu Sans, read once for the process: the file named by AVICLE_FONT, else the system's.
    static const Font& standard();
    // Where the standard font is looked for, in order.
    static std::vector<std::string> standardCandidates();

    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when the file could not be read; every character then measures 0.6 em.
    bool loaded() const { return info_ != nullptr; }
    const std::string& file() const { return file_; }

    // Horizontal advance; a tab is four spaces, control characters take no room. A character
    // the font lacks takes its missing-glyph box.
    float advance(char32_t c) const;
    // The adjustment between two neighbours ("AV" closer than "AB").
    float kerning(char32_t left, char32_t right) const;
    bool hasGlyph(char32_t c) const;
    // Above the baseline (positive), below it (negative), and the gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // A glyph's coverage at `pixelsPerEm`, shifted right by `shiftX` (0…1 pixel); `left`/`top`
    // place its top-left corner from the pen position on the baseline (y down).
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> pixels;
    };
    Bitmap rasterize(char32_t c, float pixelsPerEm, float shiftX = 0.0f) const;

private:
    int glyph(char32_t c) const;
    float glyphAdvance(int glyph) const;

    std::string file_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float emScale_ = 0.0f;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
    // Printable ASCII is asked for all the time: its advances and pairs are read once.
    static constexpr int kFirst = 32, kCount = 95;
    std::array<float, kCount> asciiAdvance_{};
    std::vector<float> asciiKerning_;
};

} // namespace engine
