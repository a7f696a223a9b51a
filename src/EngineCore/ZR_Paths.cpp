/*
 * Expands folder markers, cuts paths down to their resource form, and passes folder settings to
 * and from the components that hold them. The settings are not cached: a get or set walks the
 * current engine's nodes for a component by class name and uses its field by name. Without an
 * engine or such a component, reads give an empty string and writes do nothing.
 */
#include "EngineCore/ZR_Paths.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldAccess.h"

#include <algorithm>
#include <cctype>

namespace avicle {

using namespace engine;

namespace {
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // marker is not expanded again and the loop ends. The marker must not be empty.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// The editor's folders live on its components (the inspector and the context menus); read and write them by name where they exist.
std::string readText(const char* cls, const char* field) {
    Engine* e = Engine::current();
    if (!e) return "";
    std::string out;
    e->forEachNode([&](Node& n) {
        if (Component* c = n.getComponentByName(cls)) {
            // A missing field, or one that is not a string, leaves the result empty; either way
            // the walk stops at the first component of that class.
            if (auto v = readField(*c, field); v && v->isString()) out = v->asString();
            return false;
        }
        return true;
    });
    return out;
}

void writeText(const char* cls, const char* field, const std::string& value) {
    Engine* e = Engine::current();
    if (!e) return;
    e->forEachNode([&](Node& n) {
        if (Component* c = n.getComponentByName(cls)) {
            std::string error;
            // The field is written from JSON text, so dump() supplies the quotes and escapes. The
            // error text is dropped: a failed write goes unreported.
            writeField(*c, field, Json(value).dump(), {}, error);
            return false;
        }
        return true;
    });
}
} // namespace

std::string ZR_Paths::TranslateMarkupPath(const std::string& pathMarkup) {
    std::string s = pathMarkup;
    replaceAll(s, "[dataPath]", Application::dataPath());
    replaceAll(s, "[persistentDataPath]", Application::persistentDataPath());
    return s;
}

std::string ZR_Paths::PathToResources(const std::string& pathMarkup) {
    // Only the search uses the lower-case copy. Lowering byte by byte keeps the length, so
    // positions found in it also fit the original, whose letter case is returned.
    std::string lower = pathMarkup;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("resources") == std::string::npos) {
        Debug::logError("The path is not set to a Resources folder.");
        return pathMarkup;
    }
    // For "Assets/Resources/Blocks/Move" the match is at 7, the cut at 17, and "Blocks/Move" is
    // left.
    const std::size_t at = lower.find("resources/");
    // Without the slash the search fails and the first nine characters go, as callers never do.
    const std::size_t from = at == std::string::npos ? 9 : at + 10;
    return from <= pathMarkup.size() ? pathMarkup.substr(from) : std::string();
}

std::string ZR_Paths::NewInstructionPath() {
    return readText("ZR_Inspector", "newInstructionPath");
}
void ZR_Paths::SetNewInstructionPath(const std::string& p) {
    writeText("ZR_Inspector", "newInstructionPath", p);
}
std::string ZR_Paths::NewBlockPrefabPath() {
    return readText("ZR_Inspector", "newBlockPrefabPath");
}
void ZR_Paths::SetNewBlockPrefabPath(const std::string& p) {
    writeText("ZR_Inspector", "newBlockPrefabPath", p);
}
std::string ZR_Paths::SavedCodesPath() {
    return readText("ZR_UI_ContextMenuManager", "savedCodesPath");
}
void ZR_Paths::SetSavedCodesPath(const std::string& p) {
    writeText("ZR_UI_ContextMenuManager", "savedCodesPath", p);
}

} // namespace avicle
