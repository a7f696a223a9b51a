#include "EngineCore/ZR_BlockXML.h"

#include "EngineCore/ZR_BlockXMLUtils.h"

#include <cstring>

namespace avicle {

namespace {
// An element with text; an empty text still gets its opening and closing tag.
void textElement(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}
// An absent value is written self-closing.
void optionalElement(pugi::xml_node parent, const char* name, const std::optional<std::string>& text) {
    if (text)
        textElement(parent, name, *text);
    else
        parent.append_child(name);
}
const char* flag(bool b) {
    return b ? "true" : "false";
}
} // namespace

pugi::xml_node ZR_BlockXML::BlockToXML(const ZR_SerializableBlock& block, pugi::xml_node parent) {
    pugi::xml_node e = parent.append_child("Block");
    textElement(e, "blockName", block.blockName);
    textElement(e, "position", ZR_BlockXMLUtils::Vector3ToString(block.position));
    textElement(e, "isVariable", flag(block.isVariable));
    optionalElement(e, "varName", block.varName);
    pugi::xml_node sections = e.append_child("sections");
    for (const ZR_SerializableSection& s : block.sections)
        SectionToXML(s, sections);
    return e;
}

pugi::xml_node ZR_BlockXML::SectionToXML(const ZR_SerializableSection& section, pugi::xml_node parent) {
    pugi::xml_node e = parent.append_child("Section");
    pugi::xml_node children = e.append_child("childBlocks");
    for (const ZR_SerializableBlock& b : section.childBlocks)
        BlockToXML(b, children);
    pugi::xml_node inputs = e.append_child("inputs");
    for (const ZR_SerializableInput& i : section.inputs)
        InputToXML(i, inputs);
    return e;
}

pugi::xml_node ZR_BlockXML::InputToXML(const ZR_SerializableInput& input, pugi::xml_node parent) {
    pugi::xml_node e = parent.append_child("Input");
    textElement(e, "isOperation", flag(input.isOperation));
    optionalElement(e, "value", input.isOperation ? std::nullopt : input.value);
    if (input.isOperation) {
        pugi::xml_node op = e.append_child("operation");
        if (input.operation) BlockToXML(*input.operation, op);
    }
    return e;
}

std::optional<ZR_SerializableBlock> ZR_BlockXML::XMLToBlock(pugi::xml_node element) {
    return XMLToBlock(element, 0);
}
std::optional<ZR_SerializableSection> ZR_BlockXML::XMLToSection(pugi::xml_node element) {
    return XMLToSection(element, 0);
}
std::optional<ZR_SerializableInput> ZR_BlockXML::XMLToInput(pugi::xml_node element) {
    return XMLToInput(element, 0);
}

// The reader takes the first child element of each name it knows, found in one walk over the
// children, and the text of each without copying it before it is kept.
namespace {
const char* textIn(pugi::xml_node element) {
    return element.text().get();
}
bool isTrue(pugi::xml_node element) {
    return std::strcmp(textIn(element), "true") == 0;
}
bool named(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}
} // namespace

std::optional<ZR_SerializableBlock> ZR_BlockXML::XMLToBlock(pugi::xml_node element, int depth) {
    if (!element || depth > kMaxDepth) return std::nullopt;
    pugi::xml_node blockName, position, isVariable, varName, sections;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        pugi::xml_node* slot = named(n, "blockName")    ? &blockName
                               : named(n, "position")   ? &position
                               : named(n, "isVariable") ? &isVariable
                               : named(n, "varName")    ? &varName
                               : named(n, "sections")   ? &sections
                                                        : nullptr;
        if (slot && !*slot) *slot = n;
    }
    ZR_SerializableBlock b;
    b.blockName = textIn(blockName);
    b.position = ZR_BlockXMLUtils::StringToVector3(textIn(position));
    b.isVariable = isTrue(isVariable);
    b.varName = textIn(varName);
    for (pugi::xml_node n = sections.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "Section")) continue;
        auto section = XMLToSection(n, depth);
        if (!section) return std::nullopt;
        b.sections.push_back(std::move(*section));
    }
    return b;
}

std::optional<ZR_SerializableSection> ZR_BlockXML::XMLToSection(pugi::xml_node element, int depth) {
    if (!element) return std::nullopt;
    pugi::xml_node childBlocks, inputs;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (!childBlocks && named(n, "childBlocks"))
            childBlocks = n;
        else if (!inputs && named(n, "inputs"))
            inputs = n;
    }
    ZR_SerializableSection s;
    for (pugi::xml_node n = childBlocks.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "Block")) continue;
        auto block = XMLToBlock(n, depth + 1);
        if (!block) return std::nullopt;
        s.childBlocks.push_back(std::move(*block));
    }
    for (pugi::xml_node n = inputs.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "Input")) continue;
        auto input = XMLToInput(n, depth);
        if (!input) return std::nullopt;
        s.inputs.push_back(std::move(*input));
    }
    return s;
}

std::optional<ZR_SerializableInput> ZR_BlockXML::XMLToInput(pugi::xml_node element, int depth) {
    if (!element) return std::nullopt;
    pugi::xml_node isOperation, value, operation;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        pugi::xml_node* slot = named(n, "isOperation") ? &isOperation
                               : named(n, "value")     ? &value
                               : named(n, "operation") ? &operation
                                                       : nullptr;
        if (slot && !*slot) *slot = n;
    }
    ZR_SerializableInput i;
    i.isOperation = isTrue(isOperation);
    i.value = textIn(value);
    if (i.isOperation) {
        if (pugi::xml_node op = operation.child("Block")) {
            auto block = XMLToBlock(op, depth + 1);
            if (!block) return std::nullopt;
            i.operation = std::make_shared<ZR_SerializableBlock>(std::move(*block));
        }
    }
    return i;
}

} // namespace avicle
