#pragma once

#include "platform/window/Gl.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

namespace engine {

class Font;

// One RGBA texture holding glyphs as they are asked for (white, coverage in alpha) and the
// interface's sprites, packed in shelves, plus a white texel for plain quads: a whole canvas
// draws from one texture, in one call. When it fills up it starts again empty.
class GlyphAtlas {
public:
    struct Entry {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        int width = 0, height = 0, left = 0, top = 0; // pixels, as Font::Bitmap
    };
    static constexpr int kSize = 2048;

    explicit GlyphAtlas(const Font& font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    GLuint texture() const { return texture_; }
    glm::vec2 whiteUv() const { return {1.5f / kSize, 1.5f / kSize}; }
    const Entry& glyph(char32_t c, int pixelSize);
    // A picture of `width` × `height` RGBA pixels (rows from the top) under `key`, placed on
    // first use with its edge pixels repeated around it, so that filtering never reads a
    // neighbour.
    const Entry& picture(std::uint64_t key, int width, int height, const unsigned char* rgba);
    // True once after the atlas was emptied: glyphs taken earlier this frame are stale.
    bool takeReset();

private:
    void clear();
    // Room for `w` × `h` pixels plus a one-pixel margin; false when the atlas had to be emptied
    // and still has no room.
    bool place(int w, int h, int& x, int& y);

    const Font& font_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool reset_ = false;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

} // namespace engine
