#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The interface's sprites: PNG files under the assets' sprites/ folder, read with stb_image on
// first use and kept (the renderer packs them into its atlas), with the nine-slice borders
// listed in sprites/borders.txt.
class SpriteStore {
public:
    struct Sprite {
        std::uint64_t key = 0; // its place in the atlas
        glm::ivec2 size{0};
        glm::vec4 border{0.0f}; // left, bottom, right, top, in pixels
        std::vector<unsigned char> pixels; // RGBA rows from the top
        // The picture's middle pixel, 0…1 per channel.
        glm::vec4 middle{1.0f};
        // Running counts over the picture, one more row and column than it: pixels not fully
        // opaque, pixels not fully clear, and pixels unlike the middle one, above and left of
        // each corner.
        std::vector<std::uint32_t> seeThrough, seen, unlikeMiddle;

        // Whether every pixel of the area (pixels, rows from the top, one more around it for
        // the filtering) is fully opaque, or fully clear.
        bool opaque(float x0, float y0, float x1, float y1) const { return count(seeThrough, x0, y0, x1, y1) == 0; }
        bool clear(float x0, float y0, float x1, float y1) const { return count(seen, x0, y0, x1, y1) == 0; }
        // Whether every pixel of the area (as above) is the middle one's colour: the area then
        // looks like a plain quad of that colour.
        bool plain(float x0, float y0, float x1, float y1) const { return count(unlikeMiddle, x0, y0, x1, y1) == 0; }

    private:
        std::uint32_t count(const std::vector<std::uint32_t>& sums, float x0, float y0, float x1, float y1) const;
        friend class SpriteStore;
    };

    SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // Null when there is no such picture (the image is then drawn plain).
    const Sprite* find(std::string_view name);

    // Where sprites are looked for: $AVICLE_ASSET_DIR/sprites, then the source tree's assets.
    static std::vector<std::string> folders();

private:
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, glm::vec4, std::less<>> borders_;
    std::map<std::string, bool, std::less<>> missing_;
    std::vector<std::string> folders_;
};

} // namespace engine
