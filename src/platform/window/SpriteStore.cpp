/*
 * Loads sprites by name on first request and keeps both the pictures and the names that were not
 * found, so a name is looked up on disk once. Loading also builds three summed tables over the
 * pixels, from which a sprite can tell whether an area is opaque, clear or of one colour with four
 * lookups instead of a scan.
 */
#include "platform/window/SpriteStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stb_image.h>

namespace engine {

// The order is the priority: find() takes the first folder with a readable picture.
std::vector<std::string> SpriteStore::folders() {
    std::vector<std::string> out;
    if (const char* dir = std::getenv("AVICLE_ASSET_DIR"); dir && *dir) out.push_back(std::string(dir) + "/sprites");
#ifdef AVICLE_SOURCE_ASSET_DIR
    out.push_back(std::string(AVICLE_SOURCE_ASSET_DIR) + "/sprites");
#endif
    out.emplace_back("assets/sprites");
    return out;
}

SpriteStore::SpriteStore() : folders_(folders()) {
    // The first folder with a border list gives the borders.
    for (const std::string& dir : folders_) {
        // Only the first list that opens is read, and lists are not merged. A line lacking a name
        // or any of its four numbers is skipped, and a repeated name keeps its last borders.
        std::ifstream in(dir + "/borders.txt");
        if (!in) continue;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string name;
            glm::vec4 b(0.0f);
            if (words >> name >> b.x >> b.y >> b.z >> b.w) borders_[name] = b;
        }
        break;
    }
}

// Counts the marked pixels of a rectangle from its four corner sums. The corners may come in
// either order; they are rounded outwards, widened by one pixel and clamped to the picture. For x
// from 2 to 4 in a wide picture, ax is 1 and bx is 5, so columns 1 to 4 are counted. Without
// tables the answer is 1, which makes opaque(), clear() and plain() all false.
std::uint32_t SpriteStore::Sprite::count(const std::vector<std::uint32_t>& sums, float x0, float y0, float x1,
                                         float y1) const {
    if (sums.empty()) return 1;
    const int ax = std::clamp(static_cast<int>(std::floor(std::min(x0, x1))) - 1, 0, size.x);
    const int ay = std::clamp(static_cast<int>(std::floor(std::min(y0, y1))) - 1, 0, size.y);
    const int bx = std::clamp(static_cast<int>(std::ceil(std::max(x0, x1))) + 1, 0, size.x);
    const int by = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1))) + 1, 0, size.y);
    const std::size_t stride = static_cast<std::size_t>(size.x) + 1;
    return sums[by * stride + bx] - sums[ay * stride + bx] - sums[by * stride + ax] + sums[ay * stride + ax];
}

const SpriteStore::Sprite* SpriteStore::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    for (const std::string& dir : folders_) {
        const std::string file = dir + "/" + std::string(name) + ".png";
        if (!std::filesystem::exists(file)) continue;
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
        // A file that cannot be decoded does not end the search; the next folder is tried.
        if (!pixels) continue;
        Sprite s;
        // Sprites are never removed, so keys run from 1 without repeats.
        s.key = sprites_.size() + 1;
        s.size = {w, h};
        if (auto b = borders_.find(name); b != borders_.end()) s.border = b->second;
        s.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        const std::size_t stride = static_cast<std::size_t>(w) + 1;
        s.seeThrough.assign(stride * (static_cast<std::size_t>(h) + 1), 0);
        s.seen.assign(s.seeThrough.size(), 0);
        s.unlikeMiddle.assign(s.seeThrough.size(), 0);
        const unsigned char* middle = &s.pixels[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4];
        s.middle = glm::vec4(middle[0], middle[1], middle[2], middle[3]) / 255.0f;
        // Each corner is its pixel plus the sums to the left and above, minus the part both
        // contain. Row 0 and column 0 stay zero, so the lookups need no edge checks, but pixels
        // must be visited row by row from the top left.
        auto sum = [&](std::vector<std::uint32_t>& t, std::size_t at, bool counts) {
            t[at] = counts + t[at - 1] + t[at - stride] - t[at - stride - 1];
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char* px = &s.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                const std::size_t at = (y + 1) * stride + x + 1;
                sum(s.seeThrough, at, px[3] < 255);
                sum(s.seen, at, px[3] > 0);
                sum(s.unlikeMiddle, at, !std::equal(px, px + 4, middle));
            }
        }
        // Map entries keep their address, so the returned pointer stays valid while later sprites
        // load.
        return &sprites_.emplace(std::string(name), s).first->second;
    }
    missing_.emplace(std::string(name), true);
    return nullptr;
}

} // namespace engine
