#include "EngineCore/ZR_BlockXML.h"

#include "EngineCore/ZR_BlockXMLUtils.h"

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
std::string textOf(pugi::xml_node element, const char* child) {
    return element.child(child).text().get();
}
bool flagOf(pugi::xml_node element, const char* child) {
    return textOf(element, child) == "true";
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

std::optional<ZR_SerializableBlock> ZR_BlockXML::XMLToBlock(pugi::xml_node element, int depth) {
    if (!element || depth > kMaxDepth) return std::nullopt;
    ZR_SerializableBlock b;
    b.blockName = textOf(element, "blockName");
    b.position = ZR_BlockXMLUtils::StringToVector3(textOf(element, "position"));
    b.isVariable = flagOf(element, "isVariable");
    b.varName = textOf(element, "varName");
    for (pugi::xml_node s : element.child("sections").children("Section")) {
        auto section = XMLToSection(s, depth);
        if (!section) return std::nullopt;
        b.sections.push_back(std::move(*section));
    }
    return b;
}

std::optional<ZR_SerializableSection> ZR_BlockXML::XMLToSection(pugi::xml_node element, int depth) {
    if (!element) return std::nullopt;
    ZR_SerializableSection s;
    for (pugi::xml_node child : element.child("childBlocks").children("Block")) {
        auto block = XMLToBlock(child, depth + 1);
        if (!block) return std::nullopt;
        s.childBlocks.push_back(std::move(*block));
    }
    for (pugi::xml_node in : element.child("inputs").children("Input")) {
        auto input = XMLToInput(in, depth);
        if (!input) return std::nullopt;
        s.inputs.push_back(std::move(*input));
    }
    return s;
}

std::optional<ZR_SerializableInput> ZR_BlockXML::XMLToInput(pugi::xml_node element, int depth) {
    if (!element) return std::nullopt;
    ZR_SerializableInput i;
    i.isOperation = flagOf(element, "isOperation");
    i.value = textOf(element, "value");
    if (i.isOperation) {
        if (pugi::xml_node op = element.child("operation").child("Block")) {
            auto block = XMLToBlock(op, depth + 1);
            if (!block) return std::nullopt;
            i.operation = std::make_shared<ZR_SerializableBlock>(std::move(*block));
        }
    }
    return i;
}

} // namespace avicle
