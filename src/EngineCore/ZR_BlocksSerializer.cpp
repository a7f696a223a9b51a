#include "EngineCore/ZR_BlocksSerializer.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Variable.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_VariableInstruction.h"
#include "EngineCore/ZR_AtomicFile.h"
#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"
#include "EngineCore/ZR_BlockXML.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_Paths.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/I_ZR_Drag.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Text.h"
#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <system_error>

namespace avicle {

using namespace engine;

namespace {

// How many restoring routines of the scene have not finished: when the last one of a load is
// done, every stack and block re-links as after a release, so the whole program runs.
class RestoreTracker : public EngineModule {
public:
    using EngineModule::EngineModule;
    int pending = 0;
    void onSceneUnloading(Scene&) override { pending = 0; }
};

RestoreTracker& tracker(Engine& e) {
    return e.module<RestoreTracker>();
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A "#" typed into a text is written as a character reference, so that the file's only bare
// "#" are its separators. (A reference is "&#"; the reader never splits there.)
std::string escapeHashes(const std::string& xml) {
    std::string out;
    out.reserve(xml.size());
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '#' && (i == 0 || xml[i - 1] != '&'))
            out += "&#35;";
        else
            out += xml[i];
    }
    return out;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// A name from a file, fit for a log line.
std::string shown(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (out.size() >= 60) return out + "...";
        out += static_cast<unsigned char>(c) < 32 ? '?' : c;
    }
    return out;
}

// A block name is a template's name, never a path: only registered block templates resolve.
Node* findTemplate(Engine& e, const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return nullptr;
    const auto isBlock = [](Node* n) { return n && n->getComponent<I_ZR_Block>() ? n : nullptr; };
    if (Node* t = isBlock(e.resources().loadTemplate("Blocks/" + name))) return t;
    if (Node* t = isBlock(e.resources().loadTemplate("Blocks/Custom/" + name))) return t;
    std::string custom = ZR_Paths::NewBlockPrefabPath();
    if (custom.empty()) custom = "Assets/Zorbel/Prefabs/Resources/Blocks/Custom/";
    return isBlock(e.resources().loadTemplate(ZR_Paths::PathToResources(ZR_Paths::TranslateMarkupPath(custom)) + name));
}

// The first item of the first section's header: a variable block's name label.
Node* firstHeaderItem(Node& block) {
    Node* section = block.childCount() > 0 ? block.child(0) : nullptr;
    Node* header = section && section->childCount() > 0 ? section->child(0) : nullptr;
    return header && header->childCount() > 0 ? header->child(0) : nullptr;
}

std::string variableName(Node& block) {
    Node* item = firstHeaderItem(block);
    auto text = item ? ZR_Text::GetZRText(item) : nullptr;
    return text ? text->text() : std::string();
}

void setVariableName(Node& block, const std::string& name) {
    Node* item = firstHeaderItem(block);
    if (item) showVariableName(*item, name);
}

// An operation goes into an input as a drop puts it there: in the input's place, the input
// widget hidden behind it, so that dragging it out later gives the input back.
void placeOperation(I_ZR_Block& operation, I_ZR_BlockSectionHeaderInput& input) {
    Node* op = operation.Transform();
    Node* in = input.Transform();
    if (!op || !in || !in->parent()) return;
    ZR_DragDropManager* manager = ZR_DragDropManager::Instance();
    if (manager && operation.Drag() && input.Spot()) {
        manager->SetCurrentSpot(input.Spot());
        operation.Drag()->OnPointerDown();
        operation.Drag()->OnPointerUp();
        return;
    }
    // A scene without the editor: the same place, by hand.
    op->setParent(in->parent(), true);
    op->setSiblingIndex(in->siblingIndex());
    in->setActive(false);
}

void restoreText(I_ZR_Block& block, I_ZR_BlockSectionHeaderInput& input, const std::string& value) {
    Node* in = input.Transform();
    if (!in) return;
    if (auto* field = in->getComponent<InputField>()) {
        field->setText(value);
    } else if (auto* dropdown = in->getComponent<Dropdown>()) {
        if (auto* variable = dynamic_cast<ZR_VariableInstruction*>(block.Instruction())) variable->RestoreChoice(value);
        // A value that is none of the options keeps the template's choice.
        for (std::size_t o = 0; o < dropdown->options.size(); ++o)
            if (dropdown->options[o].text == value) {
                dropdown->setValue(static_cast<int>(o));
                break;
            }
    }
}

void finishRestore(Engine& e, int blocks) {
    RestoreTracker& t = tracker(e);
    if (t.pending <= 0) return;
    t.pending = std::max(0, t.pending - blocks);
    if (t.pending == 0) ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
}

} // namespace

// --- records ------------------------------------------------------------------------------

ZR_SerializableBlock ZR_BlocksSerializer::BlockToSerializable(I_ZR_Block* block) {
    ZR_SerializableBlock record;
    if (!block || !block->Transform()) return record;
    Node& node = *block->Transform();
    record.blockName = node.name();
    record.position = node.localPosition();
    if (dynamic_cast<ZR_Op_Variable*>(block->Instruction())) {
        record.isVariable = true;
        record.varName = variableName(node);
    }
    I_ZR_BlockLayout* layout = block->Layout();
    if (!layout) return record;
    for (const auto& section : layout->SectionsArray()) {
        ZR_SerializableSection& s = record.sections.emplace_back();
        if (!section) continue;
        // What the player sees now, not what the last release left in the lists.
        if (I_ZR_BlockSectionHeader* header = section->Header()) {
            header->UpdateInputsArray();
            for (const auto& input : header->InputsArray()) {
                if (!input || !input->Transform()) continue;
                ZR_SerializableInput& in = s.inputs.emplace_back();
                if (auto* operation = input->Transform()->getComponent<I_ZR_Block>()) {
                    in.isOperation = true;
                    in.operation = std::make_shared<ZR_SerializableBlock>(BlockToSerializable(operation));
                } else {
                    input->UpdateValues();
                    in.value = input->StringValue();
                }
            }
        }
        if (I_ZR_BlockSectionBody* body = section->Body()) {
            body->UpdateChildBlocksList();
            for (const auto& child : body->ChildBlocksArray())
                if (child) s.childBlocks.push_back(BlockToSerializable(child.get()));
        }
    }
    return record;
}

std::string ZR_BlocksSerializer::SerializableToXML(const ZR_SerializableBlock& record) {
    pugi::xml_document doc;
    ZR_BlockXML::BlockToXML(record, doc);
    StringWriter out;
    doc.first_child().print(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    while (!out.text.empty() && (out.text.back() == '\n' || out.text.back() == '\r'))
        out.text.pop_back();
    return escapeHashes(out.text);
}

std::optional<ZR_SerializableBlock> ZR_BlocksSerializer::XMLToSerializable(std::string_view text) {
    if (auto record = ZR_BlockXML::PlainTextToBlock(text)) return record;
    return ZR_BlockXML::TextToBlock(text);
}

// --- files --------------------------------------------------------------------------------

std::string ZR_BlocksSerializer::ProgramText(I_ZR_ProgrammingEnv* env) {
    std::string text;
    if (!env) return text;
    env->UpdateBlocksList();
    for (const auto& block : env->BlocksList()) {
        if (!block) continue;
        text += SerializableToXML(BlockToSerializable(block.get()));
        text += "\n#\n";
    }
    return text;
}

bool ZR_BlocksSerializer::SaveCode(const std::string& path, I_ZR_ProgrammingEnv* targetEnv) {
    std::string error;
    if (ZR_AtomicFile::Write(path, ProgramText(targetEnv), error)) return true;
    Debug::logError("The program could not be saved (" + error + "); the previous file is kept.");
    return false;
}

std::vector<std::string_view> ZR_BlocksSerializer::SplitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    const auto add = [&](std::string_view piece) {
        piece = trimmed(piece);
        if (piece.size() > 1) pieces.push_back(piece);
    };
    std::size_t start = 0;
    for (std::size_t i = text.find('#'); i != std::string_view::npos; i = text.find('#', i + 1)) {
        // "&#" begins a character reference inside a text, never a separator.
        if (i > 0 && text[i - 1] == '&') continue;
        add(text.substr(start, i - start));
        start = i + 1;
    }
    add(text.substr(start));
    return pieces;
}


// --- blocks -------------------------------------------------------------------------------

bool ZR_BlocksSerializer::restoreOneLevelAFrame = false;

namespace {

// A block of a load and the record it was made from.
struct Made {
    Ref<I_ZR_Block> block;
    std::shared_ptr<const ZR_SerializableBlock> record;
};

// What a pass over a new block's saved sections puts back.
enum class Pass {
    Nested, // the operations of its inputs and the blocks of its bodies, made and put in place
    Texts,  // the texts and choices of its inputs, which wait until the block has started
    All,    // both, section by section
};

// The templates a load has found, by block name: a program names few kinds of block many times.
class TemplateCache {
public:
    Node* find(Engine& e, const std::string& name) {
        for (const auto& [known, tpl] : found_)
            if (known == name && tpl) return tpl.get();
        // Names that find nothing are asked again: a template may be registered meanwhile.
        Node* tpl = findTemplate(e, name);
        if (tpl) found_.emplace_back(name, tpl);
        return tpl;
    }

private:
    std::vector<std::pair<std::string, Ref<Node>>> found_;
};

// The copy of the record's template in the environment, where the record had it, known to the
// editor and, for a trigger, to the execution manager; without what it holds.
I_ZR_Block* makeBlock(const ZR_SerializableBlock& record, I_ZR_ProgrammingEnv& env,
                      TemplateCache& templates) {
    Node& envNode = *env.Transform();
    Engine& e = envNode.engine();
    Node* tpl = templates.find(e, record.blockName);
    if (!tpl) {
        Debug::logWarning("No block \"" + shown(record.blockName) + "\": it is left out of the program.");
        return nullptr;
    }
    Node& copy = e.instantiate(*tpl, &envNode);
    copy.setName(record.blockName);
    copy.setLocalPosition({record.position.x, record.position.y, 0.0f});
    copy.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* block = copy.getComponent<I_ZR_Block>();

    if (record.isVariable) {
        const std::string name = record.varName.value_or("");
        setVariableName(copy, name);
        if (ZR_VariablesManager* vars = ZR_VariablesManager::Instance())
            if (!vars->ContainsVariable(name)) vars->CreateAndAddVarToPanel(name);
    }
    if (auto* b = dynamic_cast<ZR_Block*>(block)) b->AddSpotsToManager();

    if (block->Type() == BlockTypeEnum::trigger)
        if (ZR_ExecutionManager* manager = ZR_ExecutionManager::Instance())
            if (auto* stack = copy.getComponent<I_ZR_BlocksStack>()) manager->AddToBlocksStackArray(stack, env.TargetObject());
    return block;
}

// Restores run on the execution manager (or, without one, on the environment itself).
Component* runnerOf(I_ZR_ProgrammingEnv& env) {
    ZR_ExecutionManager* manager = ZR_ExecutionManager::Instance();
    return manager ? static_cast<Component*>(manager) : dynamic_cast<Component*>(&env);
}

// One pass over the block's sections and the saved ones, pairwise. `make` builds a block the
// section holds (an operation of an input, a block of the body) from its record.
template <class Make>
void restoreSections(I_ZR_Block& block, const std::shared_ptr<const ZR_SerializableBlock>& record, Pass pass,
                     Make&& make) {
    I_ZR_BlockLayout* layout = block.Layout();
    if (!layout) return;
    const bool nested = pass != Pass::Texts;
    const bool texts = pass != Pass::Nested;
    // Lists of different lengths (a template that changed since the save) restore pairwise.
    const std::vector<Ref<I_ZR_BlockSection>>& sections = layout->SectionsArray();
    const std::size_t sectionCount = std::min(sections.size(), record->sections.size());
    for (std::size_t s = 0; s < sectionCount; ++s) {
        I_ZR_BlockSection* section = sections[s].get();
        if (!section) continue;
        const ZR_SerializableSection& saved = record->sections[s];
        I_ZR_BlockSectionHeader* header = section->Header();
        // Making the nested blocks touches only the inputs that hold an operation.
        const auto isOperation = [](const ZR_SerializableInput& in) { return in.isOperation; };
        if (header && (texts || std::any_of(saved.inputs.begin(), saved.inputs.end(), isOperation))) {
            // The inputs as the template has them: placing an operation leaves the list alone
            // until the header re-lists its inputs at the end of the restore.
            const std::vector<Ref<I_ZR_BlockSectionHeaderInput>> inputs = header->InputsArray();
            const std::size_t inputCount = std::min(inputs.size(), saved.inputs.size());
            for (std::size_t i = 0; i < inputCount; ++i) {
                I_ZR_BlockSectionHeaderInput* input = inputs[i].get();
                if (!input) continue;
                const ZR_SerializableInput& in = saved.inputs[i];
                if (in.isOperation) {
                    if (nested)
                        if (I_ZR_Block* operation = make(in.operation)) placeOperation(*operation, *input);
                } else if (texts) {
                    static const std::string none;
                    restoreText(block, *input, in.value ? *in.value : none);
                }
                if (texts) input->UpdateValues();
            }
        }
        if (nested)
            if (I_ZR_BlockSectionBody* body = section->Body())
                for (const ZR_SerializableBlock& child : saved.childBlocks)
                    if (I_ZR_Block* made = make(std::shared_ptr<const ZR_SerializableBlock>(record, &child)))
                        if (Node* n = made->Transform()) n->setParent(body->RectTransform(), true);
        if (header) {
            header->UpdateItemsArray();
            if (texts) header->UpdateInputsArray();
        }
    }
}

// A load under way: its blocks in the order they were made, nested ones level by level.
struct Load {
    std::vector<Made> made;
    Ref<I_ZR_ProgrammingEnv> env;
    // made[levelFrom..] hold blocks still to be made.
    std::size_t levelFrom = 0;
    TemplateCache templates;
};

// Makes the blocks that the last level made holds (the operations of their inputs, the blocks of
// their bodies), in the order the level was made: blocks and stacks come in the same order as
// when every level waited a frame for the one before. False when the level held none.
bool makeNextLevel(Load& load) {
    I_ZR_ProgrammingEnv* env = load.env.get();
    const std::size_t from = load.levelFrom, to = load.made.size();
    load.levelFrom = to;
    if (!env) return false;
    for (std::size_t at = from; at < to; ++at) {
        I_ZR_Block* block = load.made[at].block.get();
        if (!block) continue;
        const std::shared_ptr<const ZR_SerializableBlock> record = load.made[at].record;
        restoreSections(*block, record, Pass::Nested,
                        [&](std::shared_ptr<const ZR_SerializableBlock> r) -> I_ZR_Block* {
                            I_ZR_Block* b = r ? makeBlock(*r, *env, load.templates) : nullptr;
                            if (b) load.made.push_back({b, std::move(r)});
                            return b;
                        });
    }
    const int made = static_cast<int>(load.made.size() - to);
    if (made > 0) tracker(env->Transform()->engine()).pending += made;
    return made > 0;
}

// Starts right after a level of a load has started, in the same start pass, and makes the next
// level, which starts in that pass too: each block starts before the blocks it holds exist, as
// when every level waited a frame, and the whole program starts in one frame.
class ZR_RestoreNextLevel : public Component {
    ENGINE_COMPONENT(ZR_RestoreNextLevel)
public:
    std::shared_ptr<Load> load;
    // After every block of its level.
    int executionOrder() const override { return std::numeric_limits<int>::max(); }
    void Start() override {
        if (makeNextLevel(*load)) node().addComponent<ZR_RestoreNextLevel>()->load = std::move(load);
        // Gone before the frame's updates, so it changes nothing the frame sees.
        engine().destroyImmediate(this);
    }
};

// The texts and choices of a load's blocks, once they have all started, in the order they were
// made; then every stack and block re-links as after a release.
Routine restoreTexts(std::shared_ptr<Load> load) {
    co_await EndOfFrame{};
    // Blocks made during a frame's updates start only in the next frame, and the drop-downs that
    // get their options when the block starts (variables, keys, sounds) would lose the choice
    // restored before: the restore waits for that frame's end.
    const auto waiting = [](const Made& m) {
        // A block is a component: the object its reference names.
        auto* c = static_cast<Component*>(m.block.object());
        return c && !c->hasStarted() && c->node().activeInHierarchy();
    };
    if (std::any_of(load->made.begin(), load->made.end(), waiting)) co_await EndOfFrame{};
    // Levels that found nobody to make them (their maker was switched off) are made now.
    while (makeNextLevel(*load)) {
    }
    for (const Made& m : load->made)
        if (I_ZR_Block* block = m.block.get())
            restoreSections(*block, m.record, Pass::Texts, [](const auto&) -> I_ZR_Block* { return nullptr; });
    if (Engine* e = Engine::current()) finishRestore(*e, static_cast<int>(load->made.size()));
}

// Restores what the new blocks hold: the blocks nested in them as soon as they have started,
// their texts at the end of the frame they started in (or, one level a frame, each block's
// inputs and nested blocks at the end of the frame it started in).
void restore(std::shared_ptr<Load> load, I_ZR_ProgrammingEnv& env) {
    Component* runner = runnerOf(env);
    if (!runner || load->made.empty()) return;
    if (ZR_BlocksSerializer::restoreOneLevelAFrame) {
        for (Made& m : load->made) {
            ++tracker(runner->engine()).pending;
            runner->startRoutine(ZR_BlocksSerializer::C_AddInputs(m.block, std::move(m.record), &env));
        }
        return;
    }
    tracker(runner->engine()).pending += static_cast<int>(load->made.size());
    load->env = &env;
    runner->node().addComponent<ZR_RestoreNextLevel>()->load = load;
    runner->startRoutine(restoreTexts(std::move(load)));
}

} // namespace

I_ZR_Block* ZR_BlocksSerializer::SerializableToBlock(std::shared_ptr<const ZR_SerializableBlock> record,
                                                     I_ZR_ProgrammingEnv* env) {
    if (!record || !env || !env->Transform()) return nullptr;
    auto load = std::make_shared<Load>();
    I_ZR_Block* block = makeBlock(*record, *env, load->templates);
    if (!block) return nullptr;
    load->made.push_back({block, std::move(record)});
    restore(std::move(load), *env);
    return block;
}

Routine ZR_BlocksSerializer::C_AddInputs(Ref<I_ZR_Block> block, std::shared_ptr<const ZR_SerializableBlock> record,
                                         Ref<I_ZR_ProgrammingEnv> env) {
    // The new block's parts set themselves up first.
    co_await EndOfFrame{};
    // As above: a block made during a frame's updates starts in the next frame.
    if (auto* c = dynamic_cast<Component*>(block.get()); c && !c->hasStarted() && c->node().activeInHierarchy())
        co_await EndOfFrame{};
    if (block && env)
        restoreSections(*block, record, Pass::All, [&](std::shared_ptr<const ZR_SerializableBlock> r) {
            return SerializableToBlock(std::move(r), env.get());
        });
    if (Engine* e = Engine::current()) finishRestore(*e, 1);
}

namespace {

// Loads a program's text, in file order, up to a piece that is not a block element. Each piece is
// read where it lies in `text`, which the reading may change.
int loadText(std::span<char> text, I_ZR_ProgrammingEnv* env) {
    if (!env || !env->Transform()) return 0;
    auto load = std::make_shared<Load>();
    int index = 0;
    for (std::string_view piece : ZR_BlocksSerializer::SplitPieces({text.data(), text.size()})) {
        ++index;
        std::optional<ZR_SerializableBlock> record = ZR_BlockXML::PlainTextToBlock(piece);
        if (!record) {
            pugi::xml_document doc;
            char* at = text.data() + (piece.data() - text.data());
            if (doc.load_buffer_inplace(at, piece.size(), ZR_BlockXML::kParseOptions))
                record = ZR_BlockXML::DocumentToBlock(doc);
        }
        if (!record) {
            Debug::logWarning("The program file is damaged at block " + std::to_string(index) +
                              "; only the blocks before it were loaded.");
            break;
        }
        auto shared = std::make_shared<const ZR_SerializableBlock>(std::move(*record));
        if (I_ZR_Block* block = makeBlock(*shared, *env, load->templates))
            load->made.push_back({block, std::move(shared)});
    }
    const int count = static_cast<int>(load->made.size());
    restore(std::move(load), *env);
    return count;
}

} // namespace

int ZR_BlocksSerializer::LoadText(std::string_view text, I_ZR_ProgrammingEnv* env) {
    std::string copy(text);
    return loadText(copy, env);
}

bool ZR_BlocksSerializer::LoadCode(const std::string& path, I_ZR_ProgrammingEnv* targetEnv) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) {
        Debug::logError("The program file cannot be read.");
        return false;
    }
    // Read whole in one go, into memory that is not cleared first.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::size_t expected = ec ? 0 : static_cast<std::size_t>(size);
    const auto buffer = std::make_unique_for_overwrite<char[]>(expected);
    const std::size_t got = std::fread(buffer.get(), 1, expected, in.get());
    // A file that grows meanwhile is read as far as it goes.
    std::string more;
    char chunk[1 << 12];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;)
        more.append(chunk, n);
    if (more.empty()) {
        loadText({buffer.get(), got}, targetEnv);
    } else {
        std::string text(buffer.get(), got);
        text += more;
        loadText(text, targetEnv);
    }
    return true;
}

int ZR_BlocksSerializer::PendingRestores() {
    Engine* e = Engine::current();
    return e ? tracker(*e).pending : 0;
}

} // namespace avicle
