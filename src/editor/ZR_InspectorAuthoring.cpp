// The inspector's workbench: building a new kind of block from its description, attaching
// instruction classes by name and writing the source of new ones.

#include "editor/ZR_Inspector.h"

#include "EditorScripts/InstructionScriptTemplate.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/ZR_Paths.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_Text.h"
#include "editor/ZR_UI_BlocksSelectionViewer.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace avicle {

using namespace engine;

namespace {

// Only spaces are cut; tabs and carriage returns stay. A string of nothing but spaces comes back
// empty.
std::string trimSpaces(const std::string& s) {
    const std::size_t from = s.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    const std::size_t to = s.find_last_not_of(' ');
    return s.substr(from, to - from + 1);
}

// Gives one part more than there are separators, and empty parts are kept: "a,,b" becomes "a", ""
// and "b". An empty string gives one empty part, so an empty markup still counts as one header
// line.
std::vector<std::string> splitAt(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// A new kind's name goes into a class name and a file name: letters, digits and underscores only.
bool isPlainName(const std::string& name) {
    if (name.empty()) return false;
    // std::isalnum is undefined for negative values, so the characters are read as unsigned.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// True when `path` lies inside `root` once both are resolved.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    // weakly_canonical accepts a path whose last parts do not exist yet, which a folder still to
    // be created needs, and it resolves ".." and links before the comparison.
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec).lexically_normal();
    const auto r = std::filesystem::weakly_canonical(root, ec).lexically_normal();
    auto pi = p.begin();
    // Whole path parts are compared, not characters, so "ScriptsOld" does not pass for a folder
    // inside "Scripts". The root itself counts as inside.
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue; // a trailing separator
        if (pi == p.end() || *pi != *ri) return false;
    }
    return true;
}

} // namespace

// The character that ends a piece starts the next one, so the pieces joined together give the line
// back. "say $text now" becomes "say ", "$text" and " now"; a line that starts with a token has an
// empty first piece.
std::vector<std::string> ZR_Inspector::CutMarkupLine(const std::string& line) {
    std::vector<std::string> pieces;
    std::string current;
    bool inToken = false;
    for (char c : line) {
        if (c == '$') {
            pieces.push_back(current);
            current.clear();
            inToken = true;
        } else if (inToken && c == ' ') {
            pieces.push_back(current);
            current.clear();
            inToken = false;
        }
        current += c;
    }
    pieces.push_back(current);
    return pieces;
}

std::vector<int> ZR_Inspector::AllIndexesOf(const std::string& text, const std::string& value) {
    std::vector<int> found;
    // An empty value would match at the same index forever, because the search moves on by the
    // value's length. That step also keeps matches apart: "aa" in "aaaa" is found at 0 and 2.
    if (value.empty()) return found; // nothing to look for
    for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + value.size()))
        found.push_back(static_cast<int>(at));
    return found;
}

const ComponentRegistry::Entry* ZR_Inspector::TryGetType(const std::string& typeName) {
    // Every instruction class of the game and of its modules registers itself by class name.
    const ComponentRegistry::Entry* entry = ComponentRegistry::global().find(typeName);
    if (!entry) return nullptr;
    // Only instruction kinds count: try one out.
    std::unique_ptr<Component> probe = entry->create();
    // The probe is gone when this returns; the entry stays with the registry. An instruction's
    // constructor therefore runs here before the component is added to a node, and must not count
    // on having one.
    return dynamic_cast<I_ZR_Instruction*>(probe.get()) ? entry : nullptr;
}

void ZR_Inspector::TryAddInstructionToBlock(const std::string& className, Node* block) {
    // The type check keeps a registered component that is no instruction from being attached by
    // its name.
    if (!block || !TryGetType(className)) {
        Debug::log("- Instruction not added");
        return;
    }
    block->addComponentByName(className);
    Debug::log("+ Instruction added");
}

// Copies the frame for blockType, turns each markup line into a section whose header holds labels
// and widgets, adds bodies for conditions and loops, then moves the block into the environment.
// Null is returned, with nothing created, when the frame or the environment is missing.
Node* ZR_Inspector::BuildAndInstantiateBlock(const std::string& name) {
    Node* frame = nullptr;
    switch (blockType) {
    case BlockTypeEnum::trigger: frame = TriggerTemplate.get(); break;
    case BlockTypeEnum::operation: frame = OperationTemplate.get(); break;
    case BlockTypeEnum::simple: frame = SimpleTemplate.get(); break;
    default: frame = BlockTemplate.get(); break;
    }
    ZR_ProgrammingEnv* env = engine().findObjectOfType<ZR_ProgrammingEnv>();
    if (!frame || !env) {
        Debug::logError("The block cannot be built: a frame template or the programming environment is missing.");
        return nullptr;
    }
    const bool hasBodies = blockType == BlockTypeEnum::condition || blockType == BlockTypeEnum::loop;

    // The block is put together out of sight and enters the environment whole, so that its
    // parts, created then, see every section, body and item it has.
    Node& staging = engine().createNode("Block Workbench");
    // This has to be off before the frame is copied into it, or the parts could wake in a
    // half-built block.
    staging.setActive(false);
    Node& block = engine().instantiate(*frame, &staging);
    block.setName("Block Cst " + name);

    I_ZR_Block* b = block.getComponent<I_ZR_Block>();
    // Loops and conditions are built from the same frame, so a loop has to be told its type.
    if (b && blockType == BlockTypeEnum::loop) b->SetType(BlockTypeEnum::loop);
    I_ZR_BlockLayout* layout = block.getComponent<I_ZR_BlockLayout>();
    if (layout) layout->SetColor(blockColor);

    const std::vector<std::string> lines = splitAt(blockHeaderMarkup, '\n');
    // One counter serves all the lines. With two "$text" tokens in the first line and one in the
    // second, the last input takes inputValues[2].
    std::size_t k = 0;
    // A missing value reads as empty, so a short list still gives a whole block.
    auto nextValue = [&]() { return k < inputValues.size() ? inputValues[k++] : (++k, std::string()); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Node* section = nullptr;
        Node* header = nullptr;
        // The first line fills the section and header the frame already has; later lines get
        // copies of their own.
        if (i == 0) {
            section = block.child(0);
            header = section ? section->child(0) : nullptr;
        } else if (SectionTemplate && HeaderMiddleTemplate) {
            section = &engine().instantiate(*SectionTemplate, &block);
            // Sections come one after another; a frame's own outer area stays the last child.
            section->setSiblingIndex(static_cast<int>(i));
            header = &engine().instantiate(*HeaderMiddleTemplate, section);
        }
        // Stopping here does not cancel the block: it still enters the environment with the
        // sections made so far.
        if (!section || !header) {
            Debug::logError("The block's frame or section template has no header.");
            break;
        }
        if (hasBodies) {
            // The last line gets the end body and those before it the middle one, so three lines
            // give middle, middle, end, and a single line just the end.
            Node* bodyTpl = i + 1 == lines.size() ? BodyEndTemplate.get() : BodyMiddleTemplate.get();
            if (bodyTpl) engine().instantiate(*bodyTpl, section).setAsLastSibling();
        }
        for (const std::string& piece : CutMarkupLine(lines[i])) {
            // The whole piece has to match: "$text:" is no input and ends up as a label. A token
            // whose template is missing becomes a label too, and uses up no value.
            if (piece == "$text" && InputFieldTemplate) {
                Node& input = engine().instantiate(*InputFieldTemplate, header);
                const std::string value = trimSpaces(nextValue());
                if (auto* f = input.getComponent<InputField>()) f->setText(value);
            } else if (piece == "$dropdown" && DropdownTemplate) {
                Node& dropdown = engine().instantiate(*DropdownTemplate, header);
                std::vector<std::string> options;
                // "a, b" gives the options "a" and "b"; a missing value gives a single empty
                // option.
                for (const std::string& o : splitAt(nextValue(), ',')) options.push_back(trimSpaces(o));
                if (auto* d = dropdown.getComponent<Dropdown>()) {
                    d->clearOptions();
                    d->addOptions(options);
                }
            } else if (LabelTextTemplate) {
                Node& label = engine().instantiate(*LabelTextTemplate, header);
                if (auto t = ZR_Text::GetZRTextInChildren(&label)) t->setText(trimSpaces(piece));
            }
        }
    }
    // Added after the loop so that it stands behind all the sections.
    if (hasBodies && OuterAreaTemplate) engine().instantiate(*OuterAreaTemplate, &block).setAsLastSibling();

    const glm::vec3 at(219.0f, -219.0f, 0.0f);
    // The block has to leave the staging node before that node is destroyed, or it would go with
    // it.
    block.setParent(&env->node(), false);
    block.setPosition(at);
    block.setLocalPosition(at);
    engine().destroy(&staging);
    if (layout) layout->UpdateLayout();
    Debug::log("+ Block created");
    return &block;
}

// The class name is returned on every path, also when nothing was written, so the result does not
// tell whether there is a new file. "Jump" gives "ZR_Cst_Jump".
std::string ZR_Inspector::CreateInstructionScript(const std::string& name) {
    Debug::log("+ Start creating instruction");
    const std::string className = "ZR_Cst_" + name;
    if (!isPlainName(name)) {
        Debug::logWarning("An instruction name is made of letters, digits and underscores.");
        return className;
    }
    // New sources go to our own scripts folder and nowhere else.
    const std::filesystem::path folder = ZR_Paths::TranslateMarkupPath(newInstructionPath);
    const std::filesystem::path data = Application::dataPath();
    // This is checked before the first folder or file is created, so a refused path leaves nothing
    // on disk.
    if (!isInside(folder, data / "Zorbel" / "Scripts")) {
        Debug::logWarning("The folder for new instructions is outside the game's scripts.");
        return className;
    }
    const std::filesystem::path templateFile =
        data / "Zorbel" / "Scripts" / "EditorScripts" / "InstructionScriptTemplate.txt";
    std::error_code ec;
    // The game carries its template and puts it in the data folder the first time, where a
    // developer may change it.
    if (!std::filesystem::exists(templateFile, ec)) {
        std::filesystem::create_directories(templateFile.parent_path(), ec);
        const std::string_view builtIn = InstructionScriptTemplate();
        // The unnamed stream closes at the end of this statement, so the template is written out
        // before it is opened for reading below.
        std::ofstream(templateFile, std::ios::binary).write(builtIn.data(), static_cast<std::streamsize>(builtIn.size()));
    }
    std::ifstream in(templateFile, std::ios::binary);
    if (!in) {
        Debug::logError("The instruction template is missing.");
        return className;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    const std::filesystem::path target = folder / (className + ".cpp");
    if (std::filesystem::exists(target, ec)) {
        Debug::log("- Instruction already exists");
        return className;
    }
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(target, std::ios::binary);
    for (std::string line : splitAt(whole.str(), '\n')) {
        // 17 is the length of "[instructionName]" and has to change with it. The search goes on
        // behind the inserted name, so one line may hold several placeholders and inserted text is
        // not searched again.
        for (std::size_t at = line.find("[instructionName]"); at != std::string::npos;
             at = line.find("[instructionName]", at + className.size()))
            line.replace(at, 17, className);
        out << line << '\n';
    }
    return className;
}

void ZR_Inspector::AddBlockToSelectionMenu(Node* block) {
    if (block) startRoutine(AddToMenuNextFrame(Ref<Node>(block)));
}

// The block is taken as a Ref by value because the routine resumes a frame later, when the
// caller's variables are gone. It is tested again after the wait.
Routine ZR_Inspector::AddToMenuNextFrame(Ref<Node> block) {
    co_await NextFrame{};
    ZR_UI_BlocksSelectionViewer* viewer = engine().findObjectOfType<ZR_UI_BlocksSelectionViewer>();
    if (!viewer || !block) co_return;
    // The panels are refreshed before the last one is picked, so a list that was still empty or
    // out of date is not used.
    viewer->UpdateSelectionPanels();
    if (viewer->selectionPanelsList.empty() || !viewer->selectionPanelsList.back()) co_return;
    viewer->AddBlockToPanel(*block, *viewer->selectionPanelsList.back());
}

} // namespace avicle
