// Feeds arbitrary texts to the direct reader of block elements: wherever it reads a text, the XML
// document reader must read the same record from it, to the bit.
#include "EngineCore/ZR_BlockXML.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace avicle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto direct = ZR_BlockXML::PlainTextToBlock(text)) {
        const auto document = ZR_BlockXML::TextToBlock(text);
        if (!document || !Identical(*direct, *document)) std::abort();
    }
    return 0;
}
