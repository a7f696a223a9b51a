/*
 * Loads a TrueType file into memory and answers measuring questions in ems; only rasterize works
 * in pixels. The constructor reads the file, lets stb_truetype parse it and fills the tables for
 * printable ASCII; advance and kerning look there first and ask the parser about other characters.
 * The parser keeps pointing into `data_`, so those bytes must stay unchanged for as long as
 * `info_` is used. Without a parsed font `info_` stays null and the queries fall back to fixed
 * values.
 */
#include "platform/ui/Font.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

namespace {

constexpr float kFallbackAdvance = 0.6f;

bool isControl(char32_t c) {
    return c < 32 || (c >= 0x7F && c < 0xA0);
}

std::vector<unsigned char> readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::vector<std::string> Font::standardCandidates() {
    std::vector<std::string> out;
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("AVICLE_FONT"); env && *env) out.emplace_back(env);
    out.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    out.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
    out.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    return out;
}

const Font& Font::standard() {
    // The static makes the search and its warning happen once, even when several threads ask
    // first. Both returns build the Font in place, which is needed because it cannot be copied.
    static const Font font = [] {
        for (const std::string& file : standardCandidates()) {
            std::ifstream probe(file, std::ios::binary);
            if (probe) return Font(file);
        }
        std::fprintf(stderr, "warning: DejaVu Sans not found (install fonts-dejavu-core or set AVICLE_FONT); "
                             "texts are measured with a fixed advance\n");
        return Font(std::string());
    }();
    return font;
}

Font::Font(const std::string& file) : file_(file), data_(file.empty() ? std::vector<unsigned char>{} : readFile(file)) {
    if (!data_.empty()) {
        auto info = std::make_unique<stbtt_fontinfo>();
        // Negative when the bytes are no font; index 0 is the first face of a collection. `info_`
        // is set only after a successful parse, so it doubles as the loaded flag.
        const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
        if (offset >= 0 && stbtt_InitFont(info.get(), data_.data(), offset)) info_ = std::move(info);
    }
    if (!info_) {
        // The ascent and descent keep their defaults, so a line is still 0.8 + 0.2 = 1 em high.
        asciiAdvance_.fill(kFallbackAdvance);
        return;
    }
    // With 2048 units per em this is 1/2048, and an advance of 1024 units becomes 0.5 em.
    // glyphAdvance multiplies by it, so it must be set before the tables are filled.
    emScale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * emScale_;
    descent_ = static_cast<float>(descent) * emScale_;
    lineGap_ = static_cast<float>(gap) * emScale_;

    std::array<int, kCount> glyphs{};
    for (int i = 0; i < kCount; ++i) {
        glyphs[i] = stbtt_FindGlyphIndex(info_.get(), kFirst + i);
        asciiAdvance_[i] = glyphAdvance(glyphs[i]);
    }
    // The row is the left character, the column the right one: 'A' (65) before 'V' (86) sits at 33
    // * 95 + 54 = 3189.
    asciiKerning_.assign(kCount * kCount, 0.0f);
    for (int a = 0; a < kCount; ++a)
        for (int b = 0; b < kCount; ++b)
            asciiKerning_[a * kCount + b] =
                static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), glyphs[a], glyphs[b])) * emScale_;
}

Font::~Font() = default;

int Font::glyph(char32_t c) const {
    return info_ ? stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c)) : 0;
}

// Reads `info_` unchecked, so callers make sure that a font was parsed.
float Font::glyphAdvance(int g) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), g, &advance, &bearing);
    return static_cast<float>(advance) * emScale_;
}

bool Font::hasGlyph(char32_t c) const {
    return glyph(c) != 0;
}

float Font::advance(char32_t c) const {
    if (c >= kFirst && c < kFirst + kCount) return asciiAdvance_[c - kFirst];
    // Must come before the control test, which would give a tab no width.
    if (c == U'\t') return 4.0f * asciiAdvance_[0];
    if (isControl(c)) return 0.0f;
    return info_ ? glyphAdvance(glyph(c)) : kFallbackAdvance;
}

float Font::kerning(char32_t left, char32_t right) const {
    if (!info_) return 0.0f;
    const bool asciiLeft = left >= kFirst && left < kFirst + kCount;
    const bool asciiRight = right >= kFirst && right < kFirst + kCount;
    if (asciiLeft && asciiRight) return asciiKerning_[(left - kFirst) * kCount + (right - kFirst)];
    if (isControl(left) || isControl(right)) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), glyph(left), glyph(right))) * emScale_;
}

Font::Bitmap Font::rasterize(char32_t c, float pixelsPerEm, float shiftX) const {
    Bitmap out;
    // The negated comparison also refuses a size that is NaN.
    if (!info_ || isControl(c) || c == U' ' || !(pixelsPerEm > 0.0f)) return out;
    const float scale = emScale_ * pixelsPerEm;
    const int g = glyph(c);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(info_.get(), g, scale, scale, shiftX, 0.0f, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0;
    out.top = y0;
    if (out.width <= 0 || out.height <= 0) return Bitmap{};
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    stbtt_MakeGlyphBitmapSubpixel(info_.get(), out.pixels.data(), out.width, out.height, out.width, scale, scale,
                                  shiftX, 0.0f, g);
    return out;
}

} // namespace engine
