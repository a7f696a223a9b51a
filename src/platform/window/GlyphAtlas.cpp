/*
 * Packs rasterized glyphs and RGBA pictures into one square texture and hands out where each
 * landed. glyph and picture look their key up first and, on a miss, ask place for room, upload the
 * pixels and remember the entry. place fills shelves from left to right and, once the next item
 * would pass the bottom, empties texture and map and raises a flag that takeReset reports once.
 * That emptying ends the life of references returned earlier, so callers must not hold them across
 * later requests. Creating, filling and destroying the atlas need a current GL context.
 */
#include "platform/window/GlyphAtlas.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <vector>

namespace engine {

GlyphAtlas::GlyphAtlas(const Font& font) : font_(font) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    clear();
}

GlyphAtlas::~GlyphAtlas() {
    glDeleteTextures(1, &texture_);
}

void GlyphAtlas::clear() {
    std::vector<unsigned char> blank(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    // The white corner for plain quads.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k)
                blank[(static_cast<std::size_t>(y) * kSize + x) * 4 + k] = 255;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
    entries_.clear();
    // The first shelf starts two pixels past the 4×4 white block and counts as 6 high from the
    // outset, so the shelf below clears the block too.
    shelfX_ = 6;
    shelfY_ = 0;
    shelfHeight_ = 6;
}

bool GlyphAtlas::takeReset() {
    const bool r = reset_;
    reset_ = false;
    return r;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 > kSize || h + 2 > kSize) return false;
    if (shelfX_ + w + 2 > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 2 > kSize) {
        clear();
        // Raised here and not in clear, so that the constructor's own call to clear reports no
        // reset.
        reset_ = true;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 2;
    shelfHeight_ = std::max(shelfHeight_, h + 2);
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::glyph(char32_t c, int pixelSize) {
    // The code point sits above 16 bits of size: 'A' (65) at 32 pixels gives 65 · 65536 + 32 =
    // 4259872. Code points never reach bit 63, which picture sets to keep its keys apart.
    const std::uint64_t key = (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    const Font::Bitmap bitmap = font_.rasterize(c, static_cast<float>(pixelSize));
    Entry e;
    e.left = bitmap.left;
    e.top = bitmap.top;
    int x = 0, y = 0;
    if (bitmap.width > 0 && bitmap.height > 0 && place(bitmap.width, bitmap.height, x, y)) {
        e.width = bitmap.width;
        e.height = bitmap.height;
        std::vector<unsigned char> rgba(bitmap.pixels.size() * 4, 255);
        for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
            rgba[i * 4 + 3] = bitmap.pixels[i];
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Glyphs sit inside the margin: the transparent border is what filtering should see.
        glTexSubImage2D(GL_TEXTURE_2D, 0, x + 1, y + 1, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
        e.uvMin = {static_cast<float>(x + 1) / kSize, static_cast<float>(y + 1) / kSize};
        e.uvMax = {static_cast<float>(x + 1 + bitmap.width) / kSize, static_cast<float>(y + 1 + bitmap.height) / kSize};
    }
    // Stored after place, which may have emptied the map. Blank glyphs such as a space are stored
    // too, with zero size, and so are rasterized once.
    return entries_.emplace(key, e).first->second;
}

const GlyphAtlas::Entry& GlyphAtlas::picture(std::uint64_t key, int w, int h, const unsigned char* rgba) {
    key |= std::uint64_t(1) << 63;
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry e;
    int x = 0, y = 0;
    if (w > 0 && h > 0 && rgba && place(w, h, x, y)) {
        e.width = w;
        e.height = h;
        const int pw = w + 2, ph = h + 2;
        std::vector<unsigned char> padded(static_cast<std::size_t>(pw) * ph * 4);
        for (int py = 0; py < ph; ++py) {
            // Clamping repeats the edges: with h = 2 the padded rows 0 to 3 read source rows 0, 0,
            // 1, 1.
            const int sy = std::clamp(py - 1, 0, h - 1);
            for (int px = 0; px < pw; ++px) {
                const int sx = std::clamp(px - 1, 0, w - 1);
                std::copy_n(rgba + (static_cast<std::size_t>(sy) * w + sx) * 4, 4,
                            padded.data() + (static_cast<std::size_t>(py) * pw + px) * 4);
            }
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        e.uvMin = {static_cast<float>(x + 1) / kSize, static_cast<float>(y + 1) / kSize};
        e.uvMax = {static_cast<float>(x + 1 + w) / kSize, static_cast<float>(y + 1 + h) / kSize};
    }
    return entries_.emplace(key, e).first->second;
}

} // namespace engine
