#include "platform/window/SpriteStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stb_image.h>

namespace engine {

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

const SpriteStore::Sprite* SpriteStore::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    for (const std::string& dir : folders_) {
        const std::string file = dir + "/" + std::string(name) + ".png";
        if (!std::filesystem::exists(file)) continue;
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!pixels) continue;
        Sprite s;
        s.key = sprites_.size() + 1;
        s.size = {w, h};
        if (auto b = borders_.find(name); b != borders_.end()) s.border = b->second;
        s.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        return &sprites_.emplace(std::string(name), s).first->second;
    }
    missing_.emplace(std::string(name), true);
    return nullptr;
}

} // namespace engine
