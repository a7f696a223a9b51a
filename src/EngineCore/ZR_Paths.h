#pragma once

#include <string>

namespace avicle {

// Folder markers in the block engine's paths: "[dataPath]" and "[persistentDataPath]".
class ZR_Paths {
public:
    static std::string TranslateMarkupPath(const std::string& pathMarkup);
    // The part after the first "resources/" (any letter case), the form in which resources are
    // loaded; a path without it is logged and returned unchanged.
    static std::string PathToResources(const std::string& pathMarkup);

    // The block builder's folders and the save/load menu's folder, where those exist.
    static std::string NewInstructionPath();
    static void SetNewInstructionPath(const std::string& path);
    static std::string NewBlockPrefabPath();
    static void SetNewBlockPrefabPath(const std::string& path);
    static std::string SavedCodesPath();
    static void SetSavedCodesPath(const std::string& path);
};

} // namespace avicle
