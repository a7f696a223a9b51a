#include "platform/window/GlyphAtlas.h"

#include "platform/ui/Font.h"

#include <vector>

namespace engine {

GlyphAtlas::GlyphAtlas(const Font& font) : font_(font) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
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
    shelfX_ = 6;
    shelfY_ = 0;
    shelfHeight_ = 6;
}

bool GlyphAtlas::takeReset() {
    const bool r = reset_;
    reset_ = false;
    return r;
}

const GlyphAtlas::Entry& GlyphAtlas::glyph(char32_t c, int pixelSize) {
    const std::uint64_t key = (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    const Font::Bitmap bitmap = font_.rasterize(c, static_cast<float>(pixelSize));
    Entry e;
    e.width = bitmap.width;
    e.height = bitmap.height;
    e.left = bitmap.left;
    e.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.width + 2 < kSize && bitmap.height + 2 < kSize) {
        if (shelfX_ + bitmap.width + 1 > kSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + bitmap.height + 1 > kSize) {
            clear();
            reset_ = true;
        }
        std::vector<unsigned char> rgba(bitmap.pixels.size() * 4, 255);
        for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
            rgba[i * 4 + 3] = bitmap.pixels[i];
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
        e.uvMin = {static_cast<float>(shelfX_) / kSize, static_cast<float>(shelfY_) / kSize};
        e.uvMax = {static_cast<float>(shelfX_ + bitmap.width) / kSize,
                   static_cast<float>(shelfY_ + bitmap.height) / kSize};
        shelfX_ += bitmap.width + 1;
        shelfHeight_ = std::max(shelfHeight_, bitmap.height);
    } else {
        e.width = e.height = 0;
    }
    return entries_.emplace(key, e).first->second;
}

} // namespace engine
