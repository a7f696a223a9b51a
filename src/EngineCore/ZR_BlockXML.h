#pragma once

#include "EngineCore/ZR_SerializableBlock.h"

#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace avicle {

// Saved blocks as XML elements and back: "Block", "Section" and "Input" with their children in
// the file's order. Reading tolerates missing children (they read as empty) but not nesting
// deeper than any program builds: such an element reads as none.
class ZR_BlockXML {
public:
    // Each appends the element to `parent` and returns it.
    static pugi::xml_node BlockToXML(const ZR_SerializableBlock& block, pugi::xml_node parent);
    static pugi::xml_node SectionToXML(const ZR_SerializableSection& section, pugi::xml_node parent);
    static pugi::xml_node InputToXML(const ZR_SerializableInput& input, pugi::xml_node parent);

    static std::optional<ZR_SerializableBlock> XMLToBlock(pugi::xml_node element);
    static std::optional<ZR_SerializableSection> XMLToSection(pugi::xml_node element);
    static std::optional<ZR_SerializableInput> XMLToInput(pugi::xml_node element);

    // How a piece of a program file is parsed: a text made only of blanks is still a text (a
    // typed "  ").
    static constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // The record of a document that holds one "Block" element and nothing else.
    static std::optional<ZR_SerializableBlock> DocumentToBlock(const pugi::xml_document& document);
    // A piece of a program file parsed as a document, then read as above.
    static std::optional<ZR_SerializableBlock> TextToBlock(std::string_view text);
    // The same piece read straight from its text, without a document, for the texts the game
    // writes (and hand edits that keep to their form). None when the text holds anything else:
    // then TextToBlock decides.
    static std::optional<ZR_SerializableBlock> PlainTextToBlock(std::string_view text);

    // Blocks nested in blocks (bodies and operations together) deeper than this do not read.
    static constexpr int kMaxDepth = 128;

private:
    static std::optional<ZR_SerializableBlock> XMLToBlock(pugi::xml_node element, int depth);
    static std::optional<ZR_SerializableSection> XMLToSection(pugi::xml_node element, int depth);
    static std::optional<ZR_SerializableInput> XMLToInput(pugi::xml_node element, int depth);
};

} // namespace avicle
