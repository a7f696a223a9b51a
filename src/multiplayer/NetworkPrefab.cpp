#include "multiplayer/NetworkPrefab.h"

#include <algorithm>
#include <cctype>

namespace avicle {

NetworkPrefab::NetworkPrefab(engine::Node* prefab, const std::string& assetPath)
    : Prefab(prefab), Path(ReturnPrefabPathModified(assetPath)) {}

std::string NetworkPrefab::ReturnPrefabPathModified(const std::string& path) {
    // The extension of the file name only: a dot in a folder name is no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const std::size_t extension = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                      ? path.size() - dot
                                      : 0;
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t i = lower.find("resources");
    if (i == std::string::npos) return {};
    const std::size_t start = i + 10;
    // "resources" at the very end, or only the extension after it: nothing is left to name.
    if (start > path.size() || path.size() < extension + start) return {};
    return path.substr(start, path.size() - extension - start);
}

} // namespace avicle
