/*
 * Translates key codes to names and back through one table, built on first use and constant from
 * then on. The table's constructor registers every code with its name and then derives the list of
 * all codes, and the three public functions only read it.
 */
#include "platform/input/KeyCode.h"

#include <map>

namespace engine {

namespace {

// Both directions are filled together by add, so they agree. The transparent comparator of `codes`
// lets a string_view be looked up without building a string.
struct Table {
    std::map<int, std::string> names;
    std::map<std::string, KeyCode, std::less<>> codes;
    std::vector<KeyCode> all;

    void add(KeyCode c, std::string name) {
        // The name is copied here before the next line moves it away; the order matters.
        names[static_cast<int>(c)] = name;
        codes[std::move(name)] = c;
    }
    // Relies on the codes being consecutive from `first`. F1 with count 15 and firstNumber 1
    // yields "F1" to "F15"; Alpha0 with count 10 yields "Alpha0" to "Alpha9".
    void addRange(KeyCode first, int count, const std::string& prefix, int firstNumber = 0) {
        for (int i = 0; i < count; ++i)
            add(static_cast<KeyCode>(static_cast<int>(first) + i), prefix + std::to_string(firstNumber + i));
    }

    Table() {
        add(KeyCode::None, "None");
        add(KeyCode::Backspace, "Backspace");
        add(KeyCode::Tab, "Tab");
        add(KeyCode::Clear, "Clear");
        add(KeyCode::Return, "Return");
        add(KeyCode::Pause, "Pause");
        add(KeyCode::Escape, "Escape");
        add(KeyCode::Space, "Space");
        add(KeyCode::Quote, "Quote");
        add(KeyCode::Comma, "Comma");
        add(KeyCode::Minus, "Minus");
        add(KeyCode::Period, "Period");
        add(KeyCode::Slash, "Slash");
        addRange(KeyCode::Alpha0, 10, "Alpha");
        add(KeyCode::Semicolon, "Semicolon");
        add(KeyCode::Equals, "Equals");
        add(KeyCode::LeftBracket, "LeftBracket");
        add(KeyCode::Backslash, "Backslash");
        add(KeyCode::RightBracket, "RightBracket");
        add(KeyCode::BackQuote, "BackQuote");
        // Letters are consecutive from A as well: i = 2 gives the code A + 2 and the name "C".
        for (int i = 0; i < 26; ++i)
            add(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i),
                std::string(1, static_cast<char>('A' + i)));
        add(KeyCode::Delete, "Delete");
        addRange(KeyCode::Keypad0, 10, "Keypad");
        add(KeyCode::KeypadPeriod, "KeypadPeriod");
        add(KeyCode::KeypadDivide, "KeypadDivide");
        add(KeyCode::KeypadMultiply, "KeypadMultiply");
        add(KeyCode::KeypadMinus, "KeypadMinus");
        add(KeyCode::KeypadPlus, "KeypadPlus");
        add(KeyCode::KeypadEnter, "KeypadEnter");
        add(KeyCode::UpArrow, "UpArrow");
        add(KeyCode::DownArrow, "DownArrow");
        add(KeyCode::RightArrow, "RightArrow");
        add(KeyCode::LeftArrow, "LeftArrow");
        add(KeyCode::Insert, "Insert");
        add(KeyCode::Home, "Home");
        add(KeyCode::End, "End");
        add(KeyCode::PageUp, "PageUp");
        add(KeyCode::PageDown, "PageDown");
        addRange(KeyCode::F1, 15, "F", 1);
        add(KeyCode::RightShift, "RightShift");
        add(KeyCode::LeftShift, "LeftShift");
        add(KeyCode::RightControl, "RightControl");
        add(KeyCode::LeftControl, "LeftControl");
        add(KeyCode::RightAlt, "RightAlt");
        add(KeyCode::LeftAlt, "LeftAlt");
        add(KeyCode::RightCommand, "RightCommand");
        add(KeyCode::LeftCommand, "LeftCommand");
        addRange(KeyCode::Mouse0, 7, "Mouse");
        addRange(KeyCode::JoystickButton0, 20, "JoystickButton");
        // Has to come after all the adds. Walking the map gives each code once, in ascending
        // numeric order.
        for (const auto& [code, name] : names)
            all.push_back(static_cast<KeyCode>(code));
    }
};

// The local static is initialised once, even with several threads calling, and lives until the
// program ends, so references into it stay valid.
const Table& table() {
    static const Table t;
    return t;
}

} // namespace

std::string keyCodeName(KeyCode code) {
    const auto& names = table().names;
    auto it = names.find(static_cast<int>(code));
    // A code without a name gives its decimal number, which keyCodeFromName does not turn back
    // into a code.
    return it == names.end() ? std::to_string(static_cast<int>(code)) : it->second;
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    const auto& codes = table().codes;
    // The match is exact and case-sensitive: "Space" is found, "space" gives nullopt.
    auto it = codes.find(name);
    if (it == codes.end()) return std::nullopt;
    return it->second;
}

const std::vector<KeyCode>& allKeyCodes() {
    return table().all;
}

} // namespace engine
