/*
 * Turns block records into XML elements and back, compares records, and reads a record straight
 * from text without building a document. Writers and readers alike recurse from block to section
 * to input, and back to block for nested bodies and operations. A failure anywhere in a reader
 * rejects the whole record, so no partly read one is returned. PlainTextToBlock accepts only the
 * plain form of the text and returns nothing for the rest, which leaves the caller to turn to
 * TextToBlock.
 */
#include "EngineCore/ZR_BlockXML.h"

#include "EngineCore/ZR_BlockXMLUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The elements are appended in the order that PlainReader::block tries first. Another order
    // would still be read, but each tag out of turn would take the slower path through its name.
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
    // An operation's value is written as absent even if the record holds one, since the nested
    // block stands in its place.
    optionalElement(e, "value", input.isOperation ? std::nullopt : input.value);
    if (input.isOperation) {
        pugi::xml_node op = e.append_child("operation");
        // An operation without a block leaves the element empty, and it reads back as an operation
        // without a block.
        if (input.operation) BlockToXML(*input.operation, op);
    }
    return e;
}

// The public readers start the nesting count at zero; the overloads with a depth carry it on.
std::optional<ZR_SerializableBlock> ZR_BlockXML::XMLToBlock(pugi::xml_node element) {
    return XMLToBlock(element, 0);
}
std::optional<ZR_SerializableSection> ZR_BlockXML::XMLToSection(pugi::xml_node element) {
    return XMLToSection(element, 0);
}
std::optional<ZR_SerializableInput> ZR_BlockXML::XMLToInput(pugi::xml_node element) {
    return XMLToInput(element, 0);
}

std::optional<ZR_SerializableBlock> ZR_BlockXML::DocumentToBlock(const pugi::xml_document& document) {
    pugi::xml_node root;
    for (pugi::xml_node n : document.children()) {
        // Nodes that are not elements do not count as the root.
        if (n.type() != pugi::node_element) continue;
        if (root) return std::nullopt; // one element per piece
        root = n;
    }
    if (!root || std::string_view(root.name()) != "Block") return std::nullopt;
    return XMLToBlock(root);
}

std::optional<ZR_SerializableBlock> ZR_BlockXML::TextToBlock(std::string_view text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), kParseOptions)) return std::nullopt;
    return DocumentToBlock(document);
}

// The reader takes the first child element of each name it knows, found in one walk over the
// children, and the text of each without copying it before it is kept.
namespace {
// An element that was not found gives an empty string, not a null pointer, so the readers need no
// test for missing children: such a child reads as empty text, and as false for a flag.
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
    // The depth counts blocks within blocks, and a block at exactly kMaxDepth is still read. The
    // bound limits the recursion that nested input can cause.
    if (!element || depth > kMaxDepth) return std::nullopt;
    pugi::xml_node blockName, position, isVariable, varName, sections;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        pugi::xml_node* slot = named(n, "blockName")    ? &blockName
                               : named(n, "position")   ? &position
                               : named(n, "isVariable") ? &isVariable
                               : named(n, "varName")    ? &varName
                               : named(n, "sections")   ? &sections
                                                        : nullptr;
        // An unknown name has no slot and is ignored. A filled slot is left alone, so of two
        // blockName elements the first counts.
        if (slot && !*slot) *slot = n;
    }
    ZR_SerializableBlock b;
    b.blockName = textIn(blockName);
    b.position = ZR_BlockXMLUtils::StringToVector3(textIn(position));
    b.isVariable = isTrue(isVariable);
    // A self-closing or missing element becomes an empty string here, so a record written with no
    // varName comes back with an empty one.
    b.varName = textIn(varName);
    for (pugi::xml_node n = sections.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "Section")) continue;
        // Sections and inputs pass the depth on unchanged, and only entering a block adds one. A
        // block in the root's body has depth 1, and an operation in one of that block's inputs has
        // depth 2.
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
    // The value is set for operations too, so an input read from XML holds at least an empty
    // string.
    i.value = textIn(value);
    if (i.isOperation) {
        // The block is looked for only when the flag says so; an operation element under a false
        // flag is ignored.
        if (pugi::xml_node op = operation.child("Block")) {
            auto block = XMLToBlock(op, depth + 1);
            if (!block) return std::nullopt;
            i.operation = std::make_shared<ZR_SerializableBlock>(std::move(*block));
        }
    }
    return i;
}

// --- comparing records -----------------------------------------------------------------------

namespace {
// The order counts: the same entries in another sequence are not identical.
template <class T> bool allIdentical(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Identical(a[i], b[i])) return false;
    return true;
}
} // namespace

bool Identical(const ZR_SerializableBlock& a, const ZR_SerializableBlock& b) {
    // Positions are compared by their bits, not by ==, so 0.0 and -0.0 differ, while a NaN matches
    // another with the same bits.
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<std::uint32_t>(a.position[i]) != std::bit_cast<std::uint32_t>(b.position[i]))
            return false;
    return a.blockName == b.blockName && a.isVariable == b.isVariable && a.varName == b.varName &&
           allIdentical(a.sections, b.sections);
}

bool Identical(const ZR_SerializableSection& a, const ZR_SerializableSection& b) {
    return allIdentical(a.childBlocks, b.childBlocks) && allIdentical(a.inputs, b.inputs);
}

bool Identical(const ZR_SerializableInput& a, const ZR_SerializableInput& b) {
    // The negations turn the pointers into truth values, so a pair where only one side has an
    // operation is rejected. After this line both are set or both are null.
    if (a.isOperation != b.isOperation || a.value != b.value || !a.operation != !b.operation) return false;
    // Nested blocks are compared by content, so two separate copies can be identical.
    return !a.operation || Identical(*a.operation, *b.operation);
}

// --- reading the text as the game writes it -------------------------------------------------

namespace {

// The order must match kNames entry for entry, because a value serves as an index into that table
// and into kPatterns. The last value, unknown, has no entry in either.
enum class Name : std::uint8_t {
    Block,
    blockName,
    position,
    isVariable,
    varName,
    sections,
    Section,
    childBlocks,
    inputs,
    Input,
    isOperation,
    value,
    operation,
    unknown
};
constexpr std::string_view kNames[] = {"Block",       "blockName", "position",    "isVariable", "varName",
                                       "sections",    "Section",   "childBlocks", "inputs",     "Input",
                                       "isOperation", "value",     "operation"};
constexpr std::size_t kKnown = std::size(kNames);

// The bytes of "<name>" or "</name>", to be compared with the text sixteen at a time.
struct Pattern {
    // The longest form needed is "</childBlocks>" with 14 characters, and "</isOperation>" is as
    // long. A name of more than 13 letters would no longer fit.
    std::array<char, 16> text{};
    std::uint64_t bytes[2] = {};
    // A mask byte is 0xFF under each character of the tag and 0 after it, so whatever follows the
    // tag in the text does not affect the comparison.
    std::uint64_t mask[2] = {};
    std::size_t size = 0;
};
constexpr Pattern patternOf(std::string_view open, std::string_view name) {
    Pattern p;
    std::array<unsigned char, 16> mask{};
    // For "<" and "value" the loop builds "<value>", with size 7 and the first seven mask bytes
    // set.
    for (std::string_view part : {open, name, std::string_view(">")})
        for (char c : part) {
            mask[p.size] = 0xFF;
            p.text[p.size++] = c;
        }
    // Each word is made from the bytes in memory order, just as memcpy makes the words in `at`, so
    // the two compare alike under either byte order.
    const auto half = [](const auto& a, std::size_t from) {
        std::array<unsigned char, 8> h{};
        for (std::size_t i = 0; i < 8; ++i)
            h[i] = static_cast<unsigned char>(a[from + i]);
        return std::bit_cast<std::uint64_t>(h);
    };
    p.bytes[0] = half(p.text, 0);
    p.bytes[1] = half(p.text, 8);
    p.mask[0] = half(mask, 0);
    p.mask[1] = half(mask, 8);
    return p;
}
using Patterns = std::array<std::array<Pattern, kKnown>, 2>;
// The first index is the `closing` flag that PlainReader::pattern receives: 0 holds the opening
// tags and 1 the closing ones.
constexpr Patterns kPatterns = [] {
    Patterns t;
    for (std::size_t n = 0; n < kKnown; ++n) {
        t[0][n] = patternOf("<", kNames[n]);
        t[1][n] = patternOf("</", kNames[n]);
    }
    return t;
}();

// Reads a block element straight from its text, in one pass, into its record: what a document
// and the readers above would give, for the texts the game writes and hand edits of them. It
// gives up (and a full XML reader decides) at anything it is not sure to read the same: a
// declaration, comment or character data, an attribute, an unknown or repeated element, words
// between elements, a reference it does not know, a carriage return or a zero byte in a text.
class PlainReader {
public:
    // Only pointers into the text are kept, so the text must outlive the reader.
    explicit PlainReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Only blanks may follow the root's closing tag. After a failure the record may be partly
    // filled, so the caller has to discard it.
    bool document(ZR_SerializableBlock& out) {
        skipBlanks();
        Tag tag;
        // The name is tested again because `open` also succeeds for known elements other than the
        // likely one.
        if (!open(tag, Name::Block) || tag.name != Name::Block || !block(out, tag, 0)) return false;
        skipBlanks();
        return p_ == end_;
    }

private:
    struct Tag {
        Name name = Name::unknown;
        bool empty = false; // "<name/>"
    };

    static const Pattern& pattern(Name name, bool closing) {
        // The name must not be unknown, since its index lies one past the table.
        return kPatterns[closing][static_cast<std::size_t>(name)];
    }
    bool at(const Pattern& p) const {
        // Sixteen bytes can no longer be loaded this close to the end, so the length is checked
        // and only the tag's own bytes are compared.
        if (end_ - p_ < 16)
            return static_cast<std::size_t>(end_ - p_) >= p.size &&
                   std::memcmp(p_, p.text.data(), p.size) == 0;
        std::uint64_t w[2];
        std::memcpy(w, p_, sizeof w);
        // The exclusive or leaves zero bits where text and pattern agree, and the mask drops what
        // lies behind the tag, so the result is zero only for a full match.
        return (((w[0] ^ p.bytes[0]) & p.mask[0]) | ((w[1] ^ p.bytes[1]) & p.mask[1])) == 0;
    }

    static Name nameOf(std::string_view n) {
        for (std::size_t i = 0; i < kKnown; ++i)
            if (kNames[i] == n) return static_cast<Name>(i);
        return Name::unknown;
    }
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // What ends a run of plain text.
    static bool special(char c) { return c == '<' || c == '&' || c == '\r' || c == '\0'; }
    static bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

#if defined(__SSE2__)
    // Which of the sixteen bytes at the reading point are one of the four, a bit each.
    unsigned oneOf(char a, char b, char c, char d) const {
        // The load reads sixteen bytes at any alignment, so the caller must have checked that as
        // many are left.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
        const __m128i ab =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b)));
        const __m128i cd =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)), _mm_cmpeq_epi8(v, _mm_set1_epi8(d)));
        // Bit 0 stands for the byte at p_, so the count of trailing zeros in a mask is the
        // distance to its first hit.
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ab, cd)));
    }
#endif
    // Most of a file is the line breaks and indentation between its tags: blanks go sixteen at a
    // time where the processor compares that many at once.
    void skipBlanks() {
#if defined(__SSE2__)
        // The mask is inverted to find the first byte that is not a blank, and 0xFFFF cuts off the
        // upper bits the inversion sets. With three blanks before a "<", the lowest set bit is bit
        // 3 and p_ moves on by three.
        for (; end_ - p_ >= 16; p_ += 16)
            if (const unsigned other = ~oneOf(' ', '\n', '\t', '\r') & 0xFFFFu) {
                p_ += std::countr_zero(other);
                return;
            }
#endif
        // This takes the last bytes, fewer than sixteen, or all of them where the wide compare is
        // not built in.
        while (p_ != end_ && blank(*p_))
            ++p_;
    }
    // Up to what ends a run of plain text.
    void skipPlain() {
#if defined(__SSE2__)
        for (; end_ - p_ >= 16; p_ += 16)
            if (const unsigned stop = oneOf('<', '&', '\r', '\0')) {
                p_ += std::countr_zero(stop);
                return;
            }
#endif
        while (p_ != end_ && !special(*p_))
            ++p_;
    }
    bool take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // "<name>" (first tried as `likely`, the element the game writes next), "<name/>", blanks
    // allowed before the end of the tag.
    bool open(Tag& tag, Name likely) {
        if (likely != Name::unknown && at(pattern(likely, false))) {
            p_ += pattern(likely, false).size;
            tag = {likely, false};
            return true;
        }
        // From here a failure can leave the reading point inside the tag. That does no harm,
        // because a false from `open` ends the whole read.
        if (!take('<')) return false;
        const char* from = p_;
        while (p_ != end_ && letter(*p_))
            ++p_;
        tag.name = nameOf(std::string_view(from, static_cast<std::size_t>(p_ - from)));
        if (tag.name == Name::unknown) return false;
        // Only blanks and one slash may stand between the name and ">", so an attribute makes the
        // last `take` fail.
        skipBlanks();
        tag.empty = take('/');
        return take('>');
    }
    // "</name>" of the element just read, blanks allowed before ">".
    bool close(const Tag& tag) {
        const Pattern& end = pattern(tag.name, true);
        if (at(end)) {
            p_ += end.size;
            return true;
        }
        const std::size_t upToName = end.size - 1; // "</name"
        // For "</value >" the first seven bytes are compared here, and the blank and the ">" are
        // taken below.
        if (static_cast<std::size_t>(end_ - p_) < upToName || std::memcmp(p_, end.text.data(), upToName) != 0)
            return false;
        p_ += upToName;
        skipBlanks();
        return take('>');
    }

    // The elements inside `parent`, blanks between them; `child` reads each from its open tag on.
    // `order` is the order the game writes them in (its last entry repeats).
    template <std::size_t N, class Child>
    bool children(const Tag& parent, const Name (&order)[N], Child&& child) {
        if (parent.empty) return true;
        // The entry in `order` is only a guess that speeds up `open`; `child` decides which tags
        // are allowed. With the order childBlocks, inputs the guess moves to inputs after the
        // first element and stays there.
        for (std::size_t next = 0;; next = std::min(next + 1, N - 1)) {
            skipBlanks();
            // A closing tag here must be the parent's own. If the text ends instead, `open` fails,
            // so the loop does end.
            if (end_ - p_ >= 2 && p_[0] == '<' && p_[1] == '/') return close(parent);
            Tag tag;
            if (!open(tag, order[next]) || !child(tag)) return false;
        }
    }

    // A text element's text, its references replaced; no element inside. A text without
    // references is seen where it lies, one with them is put together in `scratch_`.
    bool text(const Tag& tag, std::string_view& out) {
        out = {};
        if (tag.empty) return true;
        const char* from = p_;
        skipPlain();
        if (p_ != end_ && *p_ == '<') {
            out = std::string_view(from, static_cast<std::size_t>(p_ - from));
            return close(tag);
        }
        // The run stopped at something other than a tag. For "a &amp; b" the scratch text starts
        // as "a ", gains "&" from the reference and then " b" from the next plain run.
        scratch_.assign(from, p_);
        for (;;) {
            // Only a reference may follow here; the end of the text, a carriage return or a zero
            // byte ends the read.
            if (p_ == end_ || *p_ != '&' || !reference(scratch_)) return false;
            from = p_;
            skipPlain();
            scratch_.append(from, p_);
            if (p_ != end_ && *p_ == '<') {
                // This view points into scratch_ and holds only until the next text with a
                // reference is read, so a caller must copy or use it before then.
                out = scratch_;
                return close(tag);
            }
        }
    }
    bool text(const Tag& tag, std::string& out) {
        std::string_view read;
        if (!text(tag, read)) return false;
        out.assign(read);
        return true;
    }
    // "&amp;" and its kind, or a character by number.
    bool reference(std::string& out) {
        static constexpr std::pair<std::string_view, char> named[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
        const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        for (const auto& [ref, c] : named)
            if (rest.starts_with(ref)) {
                out += c;
                p_ += ref.size();
                return true;
            }
        if (!rest.starts_with("&#")) return false;
        const bool hex = rest.size() > 2 && rest[2] == 'x';
        std::size_t at = hex ? 3 : 2;
        std::uint32_t code = 0;
        int digits = 0;
        // A ninth digit still enters the loop but leaves `digits` at 9, which the test below
        // rejects. Eight hexadecimal digits just fill 32 bits, so an accepted code has not
        // overflowed.
        for (; at < rest.size() && digits <= 8; ++at, ++digits) {
            const char c = rest[at];
            const int d = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
            if (d < 0) break;
            // For "&#x41;" the digits give 4 * 16 + 1 = 65, the letter A. The index `at` then
            // stands on the semicolon at 5, and p_ moves on by 6.
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        }
        if (digits == 0 || digits > 8 || at >= rest.size() || rest[at] != ';') return false;
        // Zero, the surrogate range and values above 0x10FFFF are not characters a text can hold.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        appendUtf8(out, code);
        p_ += at + 1;
        return true;
    }
    // The code must already be in range, as `reference` makes sure. 0xE9 takes the two-byte
    // branch: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9.
    static void appendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // "true" exactly; any other text is false.
    bool flag(const Tag& tag, bool& out) {
        std::string_view read;
        if (!text(tag, read)) return false;
        out = read == "true";
        return true;
    }
    // Elements of one kind and nothing else, each read into a new entry of `out`.
    template <class T, class Read> bool list(const Tag& tag, Name kind, std::vector<T>& out, Read&& read) {
        // The kind is tested before an entry is added, so a foreign tag adds none. A failed read
        // leaves its entry half filled, and the record is then dropped as a whole.
        return children(tag, {kind},
                        [&](const Tag& t) { return t.name == kind && read(out.emplace_back(), t); });
    }

    // Each known child at most once: a second one would make this reader's choice matter.
    static bool once(unsigned& seen, Name name) {
        // The enum value picks the bit: position has the value 2 and so uses 1 << 2 = 4. Each
        // element starts with its own `seen` at zero.
        const unsigned bit = 1u << static_cast<unsigned>(name);
        if (seen & bit) return false;
        seen |= bit;
        return true;
    }

    bool block(ZR_SerializableBlock& b, const Tag& element, int depth) {
        // This is the same bound as in XMLToBlock, so both readers accept the same nesting.
        if (depth > ZR_BlockXML::kMaxDepth) return false;
        // The empty string set here gives the same result as XMLToBlock when the element is
        // missing, and it must exist before the varName case below writes through the optional.
        b.varName.emplace();
        unsigned seen = 0;
        static constexpr Name order[] = {Name::blockName, Name::position, Name::isVariable, Name::varName,
                                         Name::sections};
        return children(element, order, [&](const Tag& tag) {
            if (!once(seen, tag.name)) return false;
            switch (tag.name) {
            case Name::blockName:
                return text(tag, b.blockName);
            case Name::varName:
                return text(tag, *b.varName);
            case Name::position: {
                std::string_view read;
                if (!text(tag, read)) return false;
                b.position = ZR_BlockXMLUtils::StringToVector3(read);
                return true;
            }
            case Name::isVariable:
                return flag(tag, b.isVariable);
            case Name::sections:
                return list(tag, Name::Section, b.sections,
                            [&](ZR_SerializableSection& s, const Tag& t) { return section(s, t, depth); });
            // A known element in the wrong place, such as an Input directly in a block, ends the
            // read, while XMLToBlock would skip it.
            default:
                return false;
            }
        });
    }

    bool section(ZR_SerializableSection& s, const Tag& element, int depth) {
        unsigned seen = 0;
        static constexpr Name order[] = {Name::childBlocks, Name::inputs};
        return children(element, order, [&](const Tag& tag) {
            if (!once(seen, tag.name)) return false;
            switch (tag.name) {
            case Name::childBlocks:
                return list(tag, Name::Block, s.childBlocks,
                            [&](ZR_SerializableBlock& b, const Tag& t) { return block(b, t, depth + 1); });
            case Name::inputs:
                return list(tag, Name::Input, s.inputs,
                            [&](ZR_SerializableInput& i, const Tag& t) { return input(i, t, depth); });
            default:
                return false;
            }
        });
    }

    bool input(ZR_SerializableInput& in, const Tag& element, int depth) {
        // As with varName, the value exists before the children are read, so a missing element
        // leaves an empty string.
        in.value.emplace();
        std::shared_ptr<ZR_SerializableBlock> operation;
        unsigned seen = 0;
        static constexpr Name order[] = {Name::isOperation, Name::value, Name::operation};
        const bool whole = children(element, order, [&](const Tag& tag) {
            if (!once(seen, tag.name)) return false;
            switch (tag.name) {
            case Name::value:
                return text(tag, *in.value);
            case Name::isOperation:
                return flag(tag, in.isOperation);
            case Name::operation:
                // Exactly one block, or none.
                return children(tag, {Name::Block}, [&](const Tag& b) {
                    if (b.name != Name::Block || operation) return false;
                    operation = std::make_shared<ZR_SerializableBlock>();
                    return block(*operation, b, depth + 1);
                });
            default:
                return false;
            }
        });
        // The flag may come after the operation in the text, so the block is held aside until all
        // children are read. Under a false flag it is dropped, as XMLToInput ignores it.
        if (in.isOperation) in.operation = std::move(operation);
        return whole;
    }

    const char* p_;
    const char* end_;
    std::string scratch_;
};

} // namespace

std::optional<ZR_SerializableBlock> ZR_BlockXML::PlainTextToBlock(std::string_view text) {
    // The record is built inside the optional it is returned in, and a failed read empties it, so
    // half-read content does not reach the caller.
    std::optional<ZR_SerializableBlock> record(std::in_place);
    if (!PlainReader(text).document(*record)) record.reset();
    return record;
}

} // namespace avicle
