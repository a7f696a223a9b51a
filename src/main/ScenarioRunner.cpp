/*
 * Runs a text script against a live engine, one line at a time: the line loses its comment, is
 * split into words, and the first word selects the command. A command returns 0 to go on, 1 for a
 * failed expectation and 2 when it cannot be carried out, and the first result other than 0 ends
 * the script. Input commands only inject events, so a script needs frames after them for the game
 * to react. Errors the engine logs are collected at the end and can fail a script whose lines all
 * succeeded. The log marks, the expectation count and the allow-errors flag belong to the runner
 * and carry over if it runs a second text.
 */
#include "main/ScenarioRunner.h"

#include "main/PathResolver.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/Json.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

namespace avicle {

using namespace engine;

// One set for the whole process, made on first use. It is returned by reference so that callers
// can fill it in; a runner works on its own copy.
ScenarioHooks& defaultScenarioHooks() {
    static ScenarioHooks hooks;
    return hooks;
}

// Splits at spaces and tabs, but keeps a quoted text or a bracketed list as one word. `set "My
// Node" Box.size [1, 2]` gives four words: set, My Node, Box.size and [1, 2]. A pair of quotes
// with nothing between them gives an empty word, so an empty value can be written.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash makes the next character literal, so a quote can stand inside a
                // quoted word.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            // Steps over the closing quote. When there was none, `i` ends one past the size, which
            // the loop conditions allow for.
            ++i;
        } else if (line[i] == '[') {
            // Counts nesting so that [[1, 2], [3]] stays whole; a list left open takes the rest of
            // the line.
            int depth = 0;
            while (i < line.size()) {
                if (line[i] == '[') ++depth;
                if (line[i] == ']') --depth;
                w += line[i++];
                if (depth == 0) break;
            }
        } else {
            // A quote in the middle of a plain word has no special meaning and is kept as a
            // character.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

namespace {

// The text after the first `skip` words of the line, with surrounding quotes removed.
std::string restOfLine(std::string_view line, std::size_t skip) {
    // Walks the raw line again instead of joining the split words, so the spacing inside the
    // remaining text is kept. With `skip` 0 it gives the whole line trimmed, which the failure
    // messages use.
    std::size_t i = 0;
    for (std::size_t w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                ++i;
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
        }
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // An unclosed quote can leave `i` one past the end, where substr() would throw.
    std::string_view rest = line.substr(std::min(i, line.size()));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
    // Removes one outer pair only. The size check keeps a single quote character from being taken
    // as both ends.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return std::string(rest);
}

bool parseNumber(std::string_view t, double& out) {
    // from_chars() does not accept a leading plus, so "+5" needs it taken off.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be used up, so "5m" is refused. from_chars() also reads "inf" and "nan",
    // which the last test turns away. `out` may have changed even when the result is false.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

bool parseInt(std::string_view t, long long& out) {
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // Whole numbers only: "3.0" stops at the dot and is refused.
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Splits "Component.field.rest" at the first dot.
bool splitTarget(std::string_view target, std::string_view& cls, std::string_view& field) {
    const auto dot = target.find('.');
    // Both sides must have text. The two results are views into `target`, so its string must
    // outlive them.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size()) return false;
    cls = target.substr(0, dot);
    field = target.substr(dot + 1);
    return true;
}

// The tolerance widens ==, <= and >= and narrows !=, but does not touch < and >. With 0.5, "<= 10"
// accepts 10.5, while "< 10" still refuses 10. A NaN value fails every operator, != included.
bool compareNumbers(double actual, std::string_view op, double expected, double tol) {
    if (op == "==") return std::abs(actual - expected) <= tol;
    if (op == "!=") return std::abs(actual - expected) > tol;
    if (op == "<") return actual < expected;
    if (op == "<=") return actual <= expected + tol;
    if (op == ">") return actual > expected;
    if (op == ">=") return actual >= expected - tol;
    return false;
}

} // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out, std::ostream& err, ScenarioHooks hooks)
    : engine_(engine), out_(out), err_(err), hooks_(std::move(hooks)) {
    // Both marks start at the present end of the log, so lines from before the runner existed
    // count neither as errors nor as matches. Later only expect-log moves its mark; the error mark
    // stays.
    logMark_ = engine_.log().lines().size();
    errorMark_ = logMark_;
}

std::vector<std::string> ScenarioRunner::loggedErrors() const {
    std::vector<std::string> out;
    const auto& lines = engine_.log().lines();
    for (std::size_t i = std::min(errorMark_, lines.size()); i < lines.size(); ++i)
        if (lines[i].level == LogLevel::Error) out.push_back(lines[i].text);
    return out;
}

// Turns the script's result into the exit code. Logged errors make a 0 into 1 unless allow-errors
// was given. A code that is already 1 or 2 stays as it is, but the errors are still listed, even
// with allow-errors, since they may explain the failure.
int ScenarioRunner::finish(int code) {
    const std::vector<std::string> errors = loggedErrors();
    if (errors.empty() || (allowErrors_ && code == 0)) return code;
    err_ << file_ << ": " << errors.size() << (errors.size() == 1 ? " error was" : " errors were")
         << " logged" << (code == 0 ? " (a script that tests error paths says allow-errors)" : "") << ":\n";
    for (const std::string& e : errors)
        err_ << "  " << e << "\n";
    return code == 0 ? 1 : code;
}

// Returns the code for a script that cannot be carried out, so that a command can report and leave
// in one statement.
int ScenarioRunner::fail(int number, const std::string& message) {
    err_ << file_ << ":" << number << ": " << message << "\n";
    return 2;
}

void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.frame(frameTime);
}

// On null the problem has already been reported and `code` set, so callers just return `code`.
// component() keeps to the same contract.
Node* ScenarioRunner::node(std::string_view path, int number, int& code) {
    Node* n = resolveNodePath(engine_, path);
    if (!n) code = fail(number, "unknown path '" + std::string(path) + "'");
    return n;
}

Component* ScenarioRunner::component(Node& n, std::string_view cls, std::string_view path, int number,
                                     int& code) {
    Component* c = findComponent(n, cls);
    if (!c) code = fail(number, "no component " + std::string(cls) + " on '" + std::string(path) + "'");
    return c;
}

int ScenarioRunner::runFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        err_ << "cannot read " << file << "\n";
        return 2;
    }
    std::stringstream ss;
    // The script is read whole before its first line runs, so changing the file during a run has
    // no effect on it.
    ss << in.rdbuf();
    return runText(ss.str(), file);
}

int ScenarioRunner::runText(std::string_view text, std::string_view name) {
    file_ = std::string(name);
    int number = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // A last line without a newline is still run, and a newline at the very end does not add
        // an empty line to the count.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++number;
        if (int code = runLine(line, number)) return finish(code);
    }
    // Logged errors are looked at only here or after a failing line; the script keeps running past
    // them.
    if (const int code = finish(0)) return code;
    out_ << "script passed: " << expectations_ << " expectations\n";
    return 0;
}

int ScenarioRunner::runLine(std::string_view rawLine, int number) {
    std::string_view line = rawLine;
    // Scripts saved with Windows line ends may keep the '\r', which would otherwise become part of
    // the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A comment starts at a '#' that begins a word outside quotes ("#N" path steps are not comments).
    {
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            // A digit after the '#' rules a comment out: "# note" and "#note" are cut off, "#2" is
            // not. In "Canvas/#2" the '#' does not begin a word, so it stays as well.
            if (!quoted && line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t') &&
                (i + 1 >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
                line = line.substr(0, i);
                break;
            }
        }
    }
    const std::vector<std::string> w = splitWords(line);
    if (w.empty()) return 0;
    const std::string& cmd = w[0];
    // Counts arguments without the command itself, so need(1) wants two words.
    const auto need = [&](std::size_t n) { return w.size() >= n + 1; };
    const auto missing = [&](const char* usage) {
        return fail(number, "missing argument: " + std::string(usage));
    };
    InputSystem& input = engine_.module<InputSystem>();
    int code = 0;

    if (cmd == "allow-errors") {
        // Read when the script finishes, so it also covers errors logged before this line.
        allowErrors_ = true;
        return 0;
    }
    if (cmd == "scene") {
        if (!need(1)) return missing("scene NAME");
        // Takes the rest of the line, so a scene name with spaces needs no quotes.
        const std::string name = restOfLine(line, 1);
        if (!engine_.sceneRegistry().find(name)) {
            std::string list;
            for (const auto* e : engine_.sceneRegistry().entries())
                list += (list.empty() ? "" : ", ") + e->name;
            return fail(number, "unknown scene '" + name + "'; registered scenes: " + list);
        }
        engine_.loadSceneNow(name);
        return 0;
    }
    if (cmd == "frames") {
        long long n;
        if (!need(1)) return missing("frames N");
        if (!parseInt(w[1], n) || n < 0) return fail(number, "bad number '" + w[1] + "'");
        frames(static_cast<int>(n));
        return 0;
    }
    if (cmd == "seconds") {
        double s;
        if (!need(1)) return missing("seconds S");
        if (!parseNumber(w[1], s) || s < 0) return fail(number, "bad number '" + w[1] + "'");
        // Rounded to the nearest frame, because the quotient can fall just short of a whole
        // number. If frameTime is 1/60, 0.5 seconds is 30 frames; less than half a frame runs
        // none.
        frames(static_cast<int>(std::llround(s / frameTime)));
        return 0;
    }
    if (cmd == "key") {
        if (!need(2)) return missing("key down|up|tap NAME");
        // Hides the outer `code`: inside this block the name is the key, not the result.
        const auto code = keyCodeFromName(w[2]);
        if (!code) return fail(number, "unknown key '" + w[2] + "'");
        if (w[1] == "down")
            input.injectKey(*code, true, InputSource::Script);
        else if (w[1] == "up")
            input.injectKey(*code, false, InputSource::Script);
        else if (w[1] == "tap") {
            // Both events go in with no frame between or after them, unlike click, which steps
            // frames itself.
            input.injectKey(*code, true, InputSource::Script);
            input.injectKey(*code, false, InputSource::Script);
        } else
            return fail(number, "unknown key action '" + w[1] + "' (down, up or tap)");
        return 0;
    }
    if (cmd == "axis") {
        double v;
        if (!need(2)) return missing("axis NAME VALUE");
        if (!parseNumber(w[2], v)) return fail(number, "bad number '" + w[2] + "'");
        input.injectAxis(w[1], static_cast<float>(v), InputSource::Script);
        return 0;
    }
    if (cmd == "touch" || cmd == "pointer") {
        // The two commands share their shape and checks; the number is a touch's id for one and a
        // mouse button for the other.
        if (!need(4))
            return missing(cmd == "touch" ? "touch down|move|up ID X Y" : "pointer down|move|up BUTTON X Y");
        long long id;
        double x, y;
        if (!parseInt(w[2], id)) return fail(number, "bad number '" + w[2] + "'");
        if (!parseNumber(w[3], x)) return fail(number, "bad number '" + w[3] + "'");
        if (!parseNumber(w[4], y)) return fail(number, "bad number '" + w[4] + "'");
        const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
        if (w[1] != "down" && w[1] != "move" && w[1] != "up")
            return fail(number, "unknown " + cmd + " action '" + w[1] + "' (down, move or up)");
        if (cmd == "touch") {
            const TouchPhase phase = w[1] == "down"   ? TouchPhase::Began
                                     : w[1] == "move" ? TouchPhase::Moved
                                                      : TouchPhase::Ended;
            input.injectTouch(static_cast<int>(id), phase, at);
        } else {
            if (id < 0 || id > 2) return fail(number, "pointer buttons are 0, 1 and 2");
            // The position goes in before the button, so a press or release happens at the new
            // place. A move ignores the button number, though it must still be a valid one.
            input.injectPointerPosition(at);
            if (w[1] != "move") input.injectPointerButton(static_cast<int>(id), w[1] == "down");
        }
        return 0;
    }
    if (cmd == "click") {
        if (!need(1)) return missing("click PATH");
        Node* n = node(w[1], number, code);
        if (!n) return code;
        glm::vec2 centre;
        // Without the hook no node has a centre, so click fails here with the same message.
        if (!hooks_.screenCentre || !hooks_.screenCentre(*n, centre))
            return fail(number, "'" + w[1] + "' is not an interface node on a canvas");
        input.injectPointerPosition(centre);
        // Press and release fall in separate frames, so the interface sees the button held for
        // one. A click therefore costs two frames of game time.
        input.injectPointerButton(0, true);
        frames(1);
        input.injectPointerButton(0, false);
        frames(1);
        return 0;
    }
    if (cmd == "type") {
        if (!need(1)) return missing("type PATH TEXT");
        Node* n = node(w[1], number, code);
        if (!n) return code;
        // Stands when there is no hook, or when the hook fails without giving a reason of its own.
        std::string error = "'" + w[1] + "' has no input field";
        // The text is the rest of the line, spaces included; with nothing after the path, an empty
        // text is passed.
        if (!hooks_.typeText || !hooks_.typeText(*n, restOfLine(line, 2), error)) return fail(number, error);
        return 0;
    }
    if (cmd == "get" || cmd == "set" || cmd == "call" || cmd == "expect") {
        if (!need(2)) return missing((cmd + " PATH COMPONENT.FIELD").c_str());
        std::string_view cls, field;
        if (!splitTarget(w[2], cls, field))
            return fail(number, "expected COMPONENT.FIELD, got '" + w[2] + "'");
        Node* n = node(w[1], number, code);
        if (!n) return code;
        Component* c = nullptr;
        // The class name "Node" means the node's own fields. `c` then stays null, and the branches
        // below use that to tell the two cases apart.
        if (cls != "Node") {
            c = component(*n, cls, w[1], number, code);
            if (!c) return code;
        }
        if (cmd == "call") {
            if (!c) return fail(number, "a node has no operations; name a component");
            std::string error;
            // Everything after the target is passed as one argument text, empty when there is
            // none.
            if (!invokeMethod(*c, field, need(3) ? restOfLine(line, 3) : std::string(), error))
                return fail(number, error);
            return 0;
        }
        if (cmd == "set") {
            if (!need(3)) return missing("set PATH COMPONENT.FIELD VALUE");
            const std::string value = restOfLine(line, 3);
            std::string error;
            // The callback lets a value that refers to a node be written as a path, under the same
            // rules as the command's own path.
            const bool ok = c ? writeField(
                                    *c, field, value,
                                    [this](std::string_view p) { return resolveNodePath(engine_, p); }, error)
                              : writeNodeField(*n, field, value, error);
            if (!ok) return fail(number, error);
            return 0;
        }
        const std::optional<Json> actual = c ? readField(*c, field) : readNodeField(*n, field);
        if (!actual) return fail(number, "no field " + std::string(field) + " in " + std::string(cls));
        if (cmd == "get") {
            out_ << w[1] << " " << w[2] << " = " << actual->dump() << "\n";
            return 0;
        }
        // expect PATH COMPONENT.FIELD OP VALUE [TOLERANCE]
        if (!need(4)) return missing("expect PATH COMPONENT.FIELD OP VALUE [TOLERANCE]");
        const std::string& op = w[3];
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            return fail(number, "unknown comparison '" + op + "'");
        double tol = 0.0;
        std::string expectedText = w[4];
        // A sixth word is always the tolerance, so text with spaces must be quoted: `== Game Over`
        // is refused with the bad tolerance 'Over'.
        if (w.size() >= 6) {
            if (!parseNumber(w[5], tol) || tol < 0) return fail(number, "bad tolerance '" + w[5] + "'");
            if (w.size() > 6) return fail(number, "too many arguments");
        }
        ++expectations_;
        bool ok = false;
        if (actual->isNumber() || actual->isBool()) {
            double e;
            // Booleans count as 1 and 0, so `== true` and `== 1` mean the same for a flag and for
            // a number.
            const double a = actual->isBool() ? (actual->asBool() ? 1.0 : 0.0) : actual->asNumber();
            if (expectedText == "true")
                e = 1;
            else if (expectedText == "false")
                e = 0;
            else if (!parseNumber(expectedText, e))
                return fail(number, "bad number '" + expectedText + "'");
            ok = compareNumbers(a, op, e, tol);
        } else if (actual->isArray()) {
            const std::optional<Json> e = Json::parse(expectedText);
            if (!e || !e->isArray())
                return fail(number, "expected a list like [1, 2, 3], got '" + expectedText + "'");
            if (op != "==" && op != "!=") return fail(number, "lists compare only with == and !=");
            // Lengths must match first. Numbers are then compared one by one within the tolerance,
            // so [1, 2] equals [1.05, 2] within 0.1; other elements must be identical.
            bool equal = e->asArray().size() == actual->asArray().size();
            for (std::size_t i = 0; equal && i < e->asArray().size(); ++i) {
                const Json& ai = actual->asArray()[i];
                const Json& ei = e->asArray()[i];
                equal = ai.isNumber() && ei.isNumber() ? std::abs(ai.asNumber() - ei.asNumber()) <= tol
                                                       : ai == ei;
            }
            // With != the check passes when the lists differ.
            ok = (op == "==") == equal;
        } else {
            if (op != "==" && op != "!=") return fail(number, "text compares only with == and !=");
            // Values that are not strings are compared by their JSON text, so an unset one can be
            // checked with `== null`.
            const std::string a = actual->isString() ? actual->asString() : actual->dump();
            ok = (op == "==") == (a == expectedText);
        }
        if (!ok) {
            // A tolerance above 0 can only have come from the sixth word, so w[5] exists where it
            // is printed.
            err_ << file_ << ":" << number << ": expect failed: " << restOfLine(line, 0) << "\n"
                 << "  actual:   " << actual->dump() << "\n"
                 << "  expected: " << op << " " << expectedText << (tol > 0 ? " within " + w[5] : "") << "\n";
            return 1;
        }
        return 0;
    }
    if (cmd == "expect-log") {
        if (!need(1)) return missing("expect-log TEXT");
        const std::string text = restOfLine(line, 1);
        ++expectations_;
        const auto& lines = engine_.log().lines();
        // The full text of the line must match, whatever its level. The mark then moves past the
        // match, so a series of expect-log lines checks order as well, and lines skipped on the
        // way cannot be matched later.
        for (std::size_t i = std::min(logMark_, lines.size()); i < lines.size(); ++i) {
            if (lines[i].text == text) {
                logMark_ = i + 1;
                return 0;
            }
        }
        err_ << file_ << ":" << number << ": expect failed: " << restOfLine(line, 0) << "\n"
             << "  no such log line since the last expect-log\n";
        return 1;
    }
    if (cmd == "setting" || cmd == "expect-setting") {
        // setting KEY | expect-setting KEY OP VALUE [TOLERANCE]: a number in the settings store
        // (quote keys with spaces: "Scene day").
        const bool check = cmd == "expect-setting";
        if (!need(check ? 3 : 1)) return missing(check ? "expect-setting KEY OP VALUE [TOLERANCE]" : "setting KEY");
        SettingsStore& store = engine_.settings();
        // A missing key is an answer for `setting`, which prints null, but fails `expect-setting`
        // under any operator, != included.
        if (!store.hasKey(w[1])) {
            if (!check) {
                out_ << "setting " << w[1] << " = null\n";
                return 0;
            }
            ++expectations_;
            err_ << file_ << ":" << number << ": expect failed: " << restOfLine(line, 0) << "\n"
                 << "  the settings store has no key '" << w[1] << "'\n";
            return 1;
        }
        // NaN as the fallback shows that the key gave no float; the value is then read as an
        // integer.
        const float asFloat = store.getFloat(w[1], std::numeric_limits<float>::quiet_NaN());
        const double actual = std::isnan(asFloat) ? static_cast<double>(store.getInt(w[1])) : asFloat;
        if (!check) {
            out_ << "setting " << w[1] << " = " << Json(actual).dump() << "\n";
            return 0;
        }
        const std::string& op = w[2];
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            return fail(number, "unknown comparison '" + op + "'");
        double expected = 0.0, tol = 0.0;
        if (!parseNumber(w[3], expected)) return fail(number, "bad number '" + w[3] + "'");
        if (w.size() >= 5 && (!parseNumber(w[4], tol) || tol < 0)) return fail(number, "bad tolerance '" + w[4] + "'");
        ++expectations_;
        if (!compareNumbers(actual, op, expected, tol)) {
            err_ << file_ << ":" << number << ": expect failed: " << restOfLine(line, 0) << "\n"
                 << "  actual:   " << Json(actual).dump() << "\n";
            return 1;
        }
        return 0;
    }
    if (cmd == "spawn") {
        constexpr const char* usage = "spawn RESOURCE PARENT [NAME] [at X Y Z [yaw DEG]]";
        if (!need(2)) return missing(usage);
        Node* tpl = engine_.resources().loadTemplate(w[1]);
        if (!tpl) return fail(number, "unknown resource '" + w[1] + "'");
        Node* parent = nullptr;
        // A slash means no parent, which puts the copy at the scene root.
        if (w[2] != "/") {
            parent = node(w[2], number, code);
            if (!parent) return code;
        }
        // An optional world pose after the name: "at X Y Z", then "yaw DEG".
        std::size_t next = 3;
        std::string name;
        // `next` moves along the optional parts. In `spawn Box / Crate at 0 1 0 yaw 90` the name
        // is word 3, "at" is 4 and "yaw" is 8, and `next` ends at 10, the number of words. Since
        // "at" begins the pose, it cannot be used as a name.
        if (need(next) && w[next] != "at") name = w[next++];
        std::optional<glm::vec3> at;
        float yaw = 0.0f;
        if (need(next)) {
            if (w[next] != "at") return fail(number, "unexpected '" + w[next] + "': " + usage);
            if (!need(next + 3)) return missing(usage);
            double xyz[3];
            for (int i = 0; i < 3; ++i)
                if (!parseNumber(w[next + 1 + i], xyz[i]))
                    return fail(number, "bad number '" + w[next + 1 + i] + "'");
            at =
                glm::vec3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
            next += 4;
            // After the coordinates only "yaw" and its angle may follow; anything else is refused
            // before a copy is made.
            if (need(next)) {
                double deg;
                if (w[next] != "yaw") return fail(number, "unexpected '" + w[next] + "': " + usage);
                if (!need(next + 1)) return missing(usage);
                if (!parseNumber(w[next + 1], deg)) return fail(number, "bad number '" + w[next + 1] + "'");
                yaw = static_cast<float>(deg);
                next += 2;
                if (need(next)) return fail(number, "unexpected '" + w[next] + "': " + usage);
            }
        }
        // Without "at" no pose is passed, and placement is left to the engine.
        Node& copy = at ? engine_.instantiate(*tpl, *at, math::fromEuler(0.0f, yaw, 0.0f), parent)
                        : engine_.instantiate(*tpl, parent);
        if (!name.empty()) copy.setName(name);
        return 0;
    }
    if (cmd == "parent") {
        if (!need(2)) return missing("parent PATH NEWPARENT [INDEX]");
        Node* n = node(w[1], number, code);
        if (!n) return code;
        Node* p = nullptr;
        if (w[2] != "/") {
            p = node(w[2], number, code);
            if (!p) return code;
        }
        n->setParent(p, true);
        if (need(3)) {
            long long index;
            if (!parseInt(w[3], index)) return fail(number, "bad number '" + w[3] + "'");
            // Set after the move, because the index counts among the new parent's children.
            n->setSiblingIndex(static_cast<int>(index));
        }
        return 0;
    }
    if (cmd == "seed") {
        long long s;
        if (!need(1)) return missing("seed N");
        if (!parseInt(w[1], s)) return fail(number, "bad number '" + w[1] + "'");
        // A fixed seed makes random choices repeatable. Negative seeds are allowed and wrap: -1
        // becomes the largest 64-bit value.
        engine_.random().seed(static_cast<std::uint64_t>(s));
        return 0;
    }
    if (cmd == "screenshot") {
        if (!need(1)) return missing("screenshot FILE.png");
        // With no window this is a note and not a failure, so the same script can run both ways.
        if (!hooks_.screenshot) {
            out_ << "screenshot " << w[1] << " skipped: no window\n";
            return 0;
        }
        std::string error;
        if (!hooks_.screenshot(w[1], error)) return fail(number, error);
        return 0;
    }
    // An unknown word ends the script, so a misspelt command cannot pass unnoticed.
    return fail(number, "unknown command '" + cmd + "'");
}

} // namespace avicle
