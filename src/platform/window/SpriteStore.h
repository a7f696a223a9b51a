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
