/*
 * Lists the program files in the saves folder and saves, loads or deletes the one named in the
 * input field. Open finds the folder and target again, resets the confirm panels and rebuilds the
 * list; choosing an entry only copies its name into the input field. Each action then derives its
 * path from that field through GetFullPath, so the field is the single source of the file name.
 * ConfirmSave and ConfirmDelete check the disk and may show a confirm panel, while Save and Delete
 * act at once.
 */
#include "editor/ZR_UI_SaveLoadContextMenu.h"

#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_Paths.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace avicle {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 0x7F would be where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Whether the UTF-8 sequence at `i` is a word character: an ASCII letter, digit or '_', or any
// character beyond ASCII (the letters and digits of other scripts). Its length goes to `len`.
bool wordCharacter(const std::string& s, std::size_t i, std::size_t& len) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        len = 1;
        return std::isalnum(c) || c == '_';
    }
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE3 three, 0xF0 four. The next line
    // caps it at the bytes left, so a sequence cut off at the end never reaches past the string.
    len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    len = std::min(len, s.size() - i);
    if (c < 0xC0) return false; // a stray continuation byte
    // Punctuation and symbols of the Latin-1 block and the general punctuation block are dropped.
    if (c == 0xC2) return false;
    if (c == 0xC3 && len == 2 && (static_cast<unsigned char>(s[i + 1]) == 0x97 ||
                                  static_cast<unsigned char>(s[i + 1]) == 0xB7))
        return false;
    // E2 followed by 80 to AF covers U+2000 to U+2BFF, which includes dashes, curly quotes, arrows
    // and mathematical signs.
    if (c == 0xE2 && len == 3 && static_cast<unsigned char>(s[i + 1]) < 0xB0) return false;
    // E3 80 covers U+3000 to U+303F, the CJK spaces, brackets and punctuation; kana begin at E3 81
    // and are kept.
    if (c == 0xE3 && len == 3 && static_cast<unsigned char>(s[i + 1]) == 0x80) return false;
    if (c == 0xEF && len == 3 && static_cast<unsigned char>(s[i + 1]) >= 0xBC &&
        static_cast<unsigned char>(s[i + 1]) <= 0xBD && static_cast<unsigned char>(s[i + 2]) < 0x90)
        return false;
    if (c >= 0xF0) return false; // emoji and other pictures
    return true;
}

// A long program name shrinks until it fits its entry on one line, down to a size still easy
// to read; only a longer one still wraps.
void fitOnOneLine(Text& label, const std::string& name) {
    constexpr int kSmallest = 12;
    // Twelve units of the width stay free, so a label 200 wide offers 188. A label 12 units wide
    // or less has no room to measure against and keeps its font size.
    const float room = rectSize(label.node()).x - 12.0f;
    while (label.fontSize > kSmallest && room > 0.0f && label.preferredWidthOf(name) > room)
        label.fontSize = label.fontSize - 1;
}

} // namespace

void ZR_UI_SaveLoadContextMenu::reflect(Reflector& r) {
    r.ref("itemToggleTemplate", itemToggleTemplate);
    r.ref("fileInputField", fileInputField);
    r.ref("panelDefaultButtonsGO", panelDefaultButtonsGO);
    r.ref("panelConfirmDeleteGO", panelConfirmDeleteGO);
    r.ref("panelConfirmReplaceGO", panelConfirmReplaceGO);
    r.field("_codesPath", _codesPath);
    r.method("ConfirmSave", &ZR_UI_SaveLoadContextMenu::ConfirmSave);
    r.method("Save", &ZR_UI_SaveLoadContextMenu::Save);
    r.method("Load", &ZR_UI_SaveLoadContextMenu::Load);
    r.method("ConfirmDelete", &ZR_UI_SaveLoadContextMenu::ConfirmDelete);
    r.method("Delete", &ZR_UI_SaveLoadContextMenu::Delete);
    r.method("Cancel", &ZR_UI_SaveLoadContextMenu::Cancel);
    r.method("CancelConfirm", &ZR_UI_SaveLoadContextMenu::CancelConfirm);
    r.method("RefreshScrollValues", &ZR_UI_SaveLoadContextMenu::RefreshScrollValues);
}

void ZR_UI_SaveLoadContextMenu::Awake() {
    resolve();
}

// Runs in Awake and again on each Open, so links that could not be found at first are picked up
// later. If no manager is found, _codesPath keeps its earlier value.
void ZR_UI_SaveLoadContextMenu::resolve() {
    _contextMenuManager = node().parent() ? node().parent()->getComponentInParent<ZR_UI_ContextMenuManager>(true)
                                          : nullptr;
    _title = node().childCount() > 0 ? ZR_Text::GetZRText(node().child(0)) : nullptr;
    if (ZR_UI_ContextMenuManager* menus = ZR_UI_ContextMenuManager::instance())
        _codesPath = ZR_Paths::TranslateMarkupPath(menus->savedCodesPath);
    _dragDropManager = ZR_DragDropManager::Instance();
}

void ZR_UI_SaveLoadContextMenu::Open(Component* target, const std::vector<std::string>&) {
    resolve();
    _targetProgrammingEnv = dynamic_cast<I_ZR_ProgrammingEnv*>(target);
    // Done before the node is shown, so a confirm panel left open last time does not come back
    // with the menu.
    CancelConfirm();
    RefreshScrollValues();
    node().setActive(true);
}

void ZR_UI_SaveLoadContextMenu::Close() {
    _targetProgrammingEnv = nullptr;
    node().setActive(false);
}

void ZR_UI_SaveLoadContextMenu::RefreshScrollValues() {
    if (!itemToggleTemplate || !itemToggleTemplate->parent()) return;
    Node* content = itemToggleTemplate->parent();
    // Child 0 is the template and must survive. Going from the last child down keeps the remaining
    // indices valid while entries are destroyed.
    for (int i = content->childCount() - 1; i >= 1; --i)
        engine().destroyImmediate(content->child(i));
    if (_codesPath.empty()) return;
    std::error_code ec;
    // Creating the folder first lets a first use show an empty list. Errors go to ec instead of
    // being thrown, and a folder that cannot be read ends the loop.
    fs::create_directories(fs::path(_codesPath), ec);
    auto* group = content->getComponent<ToggleGroup>();
    for (fs::directory_iterator it(fs::path(_codesPath), ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read is skipped; the increment that follows overwrites ec,
        // so that error does not end the listing.
        if (!it->is_regular_file(ec)) continue;
        if (lower(it->path().extension().string()) != ".zr") continue;
        const std::string fileName = it->path().filename().string();
        Node& item = engine().instantiate(*itemToggleTemplate, content);
        if (auto text = ZR_Text::GetZRTextInChildren(&item)) {
            text->setText(fileName);
            if (auto* label = text->GetComponent<Text>()) fitOnOneLine(*label, fileName);
        }
        item.setLocalScale(glm::vec3(1.0f));
        auto* toggle = item.getComponent<Toggle>();
        if (toggle) toggle->group = group;
        item.setSiblingIndex(content->childCount() - 1);
        item.setActive(true);
        glm::vec3 local = item.localPosition();
        local.z = 0.0f;
        item.setLocalPosition(local);
        item.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (toggle) {
            Ref<Node> entry = &item;
            toggle->onValueChanged.add(this, [this, entry](bool) {
                // Both references are checked because the callback runs later, when the entry or
                // the field may be gone.
                if (!entry || !fileInputField) return;
                if (auto label = ZR_Text::GetZRTextInChildren(entry.get())) fileInputField->text = label->text();
            });
        }
    }
}

// The extension is cut in any letter case before filtering, then GetFullPath adds it back: "My
// Prog!.zr" gives "MyProg" here and a path ending in "MyProg.ZR". Without the cut, the kept dot
// would double the extension.
std::string ZR_UI_SaveLoadContextMenu::GetFileName() const {
    std::string name = fileInputField ? fileInputField->text : std::string();
    const std::string extension = lower(kExtension);
    if (name.size() >= extension.size() && lower(name.substr(name.size() - extension.size())) == extension)
        name.resize(name.size() - extension.size());
    // Only letters, digits, '_' and '.' stay, so a typed name never leaves the saves folder.
    std::string kept;
    for (std::size_t i = 0, len = 1; i < name.size(); i += len) {
        if (name[i] == '.') {
            len = 1;
            kept += '.';
        } else if (wordCharacter(name, i, len)) {
            kept.append(name, i, len);
        }
    }
    return kept;
}

std::string ZR_UI_SaveLoadContextMenu::GetFullPath() const {
    return _codesPath + GetFileName() + kExtension;
}

void ZR_UI_SaveLoadContextMenu::showDefault(bool shown) {
    if (panelDefaultButtonsGO) panelDefaultButtonsGO->setActive(shown);
}

void ZR_UI_SaveLoadContextMenu::ConfirmSave() {
    if (!fileInputField || fileInputField->text.empty()) return;
    std::error_code ec;
    // The check uses the filtered path that Save will write, so a typed name that differs only in
    // dropped characters still asks before replacing.
    if (fs::exists(fs::path(GetFullPath()), ec)) {
        showDefault(false);
        if (panelConfirmReplaceGO) panelConfirmReplaceGO->setActive(true);
    } else {
        Save();
    }
}

void ZR_UI_SaveLoadContextMenu::Save() {
    ZR_BlocksSerializer::SaveCode(GetFullPath(), _targetProgrammingEnv.get());
    RefreshScrollValues();
    CancelConfirm();
}

void ZR_UI_SaveLoadContextMenu::Load() {
    // Loading must come before Cancel, because closing the menu clears _targetProgrammingEnv.
    ZR_BlocksSerializer::LoadCode(GetFullPath(), _targetProgrammingEnv.get());
    Cancel();
}

void ZR_UI_SaveLoadContextMenu::ConfirmDelete() {
    std::error_code ec;
    if (!fs::exists(fs::path(GetFullPath()), ec)) return;
    showDefault(false);
    if (panelConfirmDeleteGO) panelConfirmDeleteGO->setActive(true);
}

void ZR_UI_SaveLoadContextMenu::Delete() {
    std::error_code ec;
    fs::remove(fs::path(GetFullPath()), ec);
    RefreshScrollValues();
    CancelConfirm();
}

void ZR_UI_SaveLoadContextMenu::CancelConfirm() {
    if (panelConfirmDeleteGO) panelConfirmDeleteGO->setActive(false);
    if (panelConfirmReplaceGO) panelConfirmReplaceGO->setActive(false);
    showDefault(true);
}

// Closing through the manager also resets its isActive and hides the cancel panel; calling Close
// alone would leave it turning away new requests.
void ZR_UI_SaveLoadContextMenu::Cancel() {
    if (_contextMenuManager)
        _contextMenuManager->CloseContextMenu();
    else
        Close();
}

} // namespace avicle
