// Format directives and whether a translation takes the arguments its native
// string takes. Each kind reduces a text to the arguments it asks for:
// C's and Python's unnamed ones to a list by position (with their types),
// Python's named ones to a map, Qt's and str.format's to sets of numbers and
// names. Two texts agree when these are equal.

#include "editor/document/checks/format_strings.h"

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace brixo::checks {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
bool oneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// The digits at `i` as a number (kept small), or -1 where there are none.
long readNumber(std::string_view t, size_t& i) {
    if (i >= t.size() || !isDigit(t[i]))
        return -1;
    long n = 0;
    for (; i < t.size() && isDigit(t[i]); ++i)
        n = n < 100000 ? n * 10 + (t[i] - '0') : n;
    return n;
}

// Which rules read a directive after "%": C's, Python's, or the guess
// (C's, with no blank flag, since "100% sure" is prose, and %r as Python's).
enum class Dialect { Guess, C, Python };

struct PercentDirective {
    size_t end = 0;
    long position = 0;     // n of "%n$"; 0 without
    long widthArg = -1;    // -1: no "*"; 0: "*" takes the next argument; n: "*n$"
    long precisionArg = -1;
    std::string type;      // "i" signed, "u" unsigned, "f" floating, "c", "s", "p", "n", each with its size
};

// "*" or "*n$" at `i`: where its argument comes from, or -1.
long readStar(std::string_view t, size_t& i, Dialect d) {
    if (i >= t.size() || t[i] != '*')
        return -1;
    ++i;
    if (d != Dialect::Python) {
        size_t j = i;
        long n = readNumber(t, j);
        if (n > 0 && j < t.size() && t[j] == '$') {
            i = j + 1;
            return n;
        }
    }
    return 0;
}

// The type a conversion passes, as gettext tells types apart: size matters
// for integers (ll, L and q are one), L for floating point, l for characters
// and strings; Python knows only integer, floating, character and string.
std::optional<std::string> conversionType(char c, std::string_view size, Dialect d) {
    if (d == Dialect::Python) {
        if (oneOf(c, "diouxX")) return "i";
        if (oneOf(c, "eEfFgG")) return "f";
        if (c == 'c') return "c";
        if (oneOf(c, "sra")) return "s";
        return std::nullopt;
    }
    std::string intSize(size == "L" || size == "q" ? "ll" : size);
    if (oneOf(c, "di")) return "i" + intSize;
    if (oneOf(c, "ouxX")) return "u" + intSize;
    if (oneOf(c, "eEfFgGaA")) return size == "L" ? "fL" : "f";
    if (c == 'c') return size == "l" ? "cl" : "c";
    if (c == 's') return size == "l" ? "sl" : "s";
    if (c == 'p') return "p";
    if (d == Dialect::C) {
        if (c == 'C') return "cl";
        if (c == 'S') return "sl";
        if (c == 'n') return "n" + intSize;
    } else if (c == 'r') {
        return "s";
    }
    return std::nullopt;
}

// A printf-like directive whose "%" is just before `pos`.
std::optional<PercentDirective> parsePercent(std::string_view t, size_t pos, Dialect d) {
    PercentDirective dir;
    size_t i = pos;
    if (d != Dialect::Python) {
        size_t j = i;
        long n = readNumber(t, j);
        if (n > 0 && j < t.size() && t[j] == '$') {
            dir.position = n;
            i = j + 1;
        }
    }
    const char* flags = d == Dialect::Guess ? "-+#0" : d == Dialect::C ? "-+ #0'I" : "-+ #0";
    while (i < t.size() && oneOf(t[i], flags))
        ++i;
    dir.widthArg = readStar(t, i, d);
    if (dir.widthArg < 0)
        readNumber(t, i);
    if (i < t.size() && t[i] == '.') {
        ++i;
        dir.precisionArg = readStar(t, i, d);
        if (dir.precisionArg < 0)
            readNumber(t, i);
    }
    std::string_view size;
    if (t.substr(i, 2) == "hh" || t.substr(i, 2) == "ll")
        size = t.substr(i, 2);
    else if (i < t.size() && oneOf(t[i], d == Dialect::Python ? "hlL" : "hlLqjzt"))
        size = t.substr(i, 1);
    i += size.size();
    if (i >= t.size())
        return std::nullopt;
    auto type = conversionType(t[i], size, d);
    if (!type)
        return std::nullopt;
    dir.type = *type;
    dir.end = i + 1;
    return dir;
}

// Python's "%(name)..." whose "(" is at `pos`: the name and the directive.
std::optional<std::pair<std::string, PercentDirective>> parseNamed(std::string_view t, size_t pos, Dialect d) {
    if (pos >= t.size() || t[pos] != '(')
        return std::nullopt;
    size_t close = t.find(')', pos + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    auto dir = parsePercent(t, close + 1, d == Dialect::Guess ? Dialect::Guess : Dialect::Python);
    if (!dir || dir->position || dir->widthArg >= 0 || dir->precisionArg >= 0)
        return std::nullopt;
    if (d == Dialect::Guess) {
        auto pyType = conversionType(t[dir->end - 1], "", Dialect::Python);
        if (!pyType)
            return std::nullopt;
        dir->type = *pyType;
    }
    return std::make_pair(std::string(t.substr(pos + 1, close - pos - 1)), *dir);
}

// Qt's "%1".."%99", "%L1", whose "%" is just before `pos`: its number and end.
struct QtDirective {
    size_t end;
    int number;
    bool simple; // neither "L" nor two digits
};
std::optional<QtDirective> parseQt(std::string_view t, size_t pos) {
    size_t i = pos;
    bool simple = true;
    if (i < t.size() && t[i] == 'L') {
        simple = false;
        ++i;
    }
    if (i >= t.size() || !isDigit(t[i]))
        return std::nullopt;
    int number = t[i] - '0';
    ++i;
    if (i < t.size() && isDigit(t[i])) {
        number = number * 10 + (t[i] - '0');
        simple = false;
        ++i;
    }
    return QtDirective{i, number, simple};
}

// A str.format field whose "{" is at `pos`: the argument it names and its
// end. The guess names the argument ("0", "name") and takes a conversion
// ("!r") and any format specifier without braces; gettext's rules take only the
// standard specifier or one nested field, and name the argument by all that
// stands between the braces ("count:>8"), as msgfmt does.
std::optional<std::pair<std::string, size_t>> parseField(std::string_view t, size_t pos, bool strict) {
    size_t i = pos + 1;
    if (i < t.size() && isDigit(t[i]))
        readNumber(t, i);
    else if (i < t.size() && isNameStart(t[i]))
        while (i < t.size() && isNameChar(t[i]))
            ++i;
    else
        return std::nullopt;
    std::string name(t.substr(pos + 1, i - pos - 1));
    while (i < t.size() && (t[i] == '.' || t[i] == '[')) {
        if (t[i] == '.') {
            size_t start = ++i;
            while (i < t.size() && isNameChar(t[i]))
                ++i;
            if (i == start)
                return std::nullopt;
        } else {
            size_t close = t.find(']', i);
            if (close == std::string_view::npos || close == i + 1)
                return std::nullopt;
            i = close + 1;
        }
    }
    if (!strict && i + 1 < t.size() && t[i] == '!' && oneOf(t[i + 1], "rsa"))
        i += 2;
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!strict) {
            while (i < t.size() && t[i] != '}' && t[i] != '{')
                ++i;
        } else if (i < t.size() && t[i] == '{') {
            auto nested = parseField(t, i, true);
            if (!nested)
                return std::nullopt;
            i = nested->second;
        } else {
            // [[fill]align][sign][#][0][width][.precision][type]
            if (i + 1 < t.size() && oneOf(t[i + 1], "<>=^"))
                i += 2;
            else if (i < t.size() && oneOf(t[i], "<>=^"))
                ++i;
            if (i < t.size() && oneOf(t[i], "+- "))
                ++i;
            if (i < t.size() && t[i] == '#')
                ++i;
            if (i < t.size() && t[i] == '0')
                ++i;
            readNumber(t, i);
            if (i < t.size() && t[i] == '.') {
                ++i;
                readNumber(t, i);
            }
            if (i < t.size() && oneOf(t[i], "bcdoxXneEfFgG%"))
                ++i;
        }
    }
    if (i >= t.size() || t[i] != '}')
        return std::nullopt;
    if (strict)
        name = std::string(t.substr(pos + 1, i - pos - 1));
    return std::make_pair(name, i + 1);
}

// One argument of the positional kinds (C's, Python's unnamed).
struct Argument {
    std::string type; // empty: not used
    std::string text; // the directive that takes it, for messages
};

// What a text asks for, kind by kind.
struct Arguments {
    std::vector<Argument> positional;
    bool numbered = false, unnumbered = false;
    std::map<std::string, Argument> named;
    std::map<int, std::string> qt; // number -> its first directive
    bool qtSimple = true;
    std::map<std::string, std::string> fields;
    int lonePercents = 0; // guess: "%" that starts nothing
    bool doublePercent = false;
    std::string invalid;  // with a kind given: why the text is no format string of it
    std::vector<FormatDirective> directives;

    void take(size_t k, const std::string& type, std::string_view text) {
        if (positional.size() <= k)
            positional.resize(k + 1);
        Argument& a = positional[k];
        if (a.type.empty())
            a = {type, std::string(text)};
        else if (a.type != type && invalid.empty())
            invalid = "argument " + std::to_string(k + 1) + " is taken with two types";
    }
};

void takePercent(Arguments& a, const PercentDirective& dir, std::string_view text, size_t& next) {
    if (dir.position) {
        a.numbered = true;
        if (dir.widthArg > 0)
            a.take(size_t(dir.widthArg - 1), "i", text);
        if (dir.precisionArg > 0)
            a.take(size_t(dir.precisionArg - 1), "i", text);
        a.take(size_t(dir.position - 1), dir.type, text);
        return;
    }
    a.unnumbered = true;
    if (dir.widthArg >= 0)
        a.take(next++, "i", text);
    if (dir.precisionArg >= 0)
        a.take(next++, "i", text);
    a.take(next++, dir.type, text);
}

Arguments readArguments(std::string_view t, FormatKind kind) {
    Arguments a;
    const bool guess = kind == FormatKind::Guess;
    const Dialect dialect = guess ? Dialect::Guess : kind == FormatKind::Python ? Dialect::Python : Dialect::C;
    const bool percents = kind != FormatKind::PythonBrace;
    const bool braces = guess || kind == FormatKind::PythonBrace;
    size_t next = 0; // the next unnumbered argument
    auto fail = [&](std::string why) {
        if (a.invalid.empty())
            a.invalid = std::move(why);
    };
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c == '%' && percents) {
            if (kind != FormatKind::Qt && i + 1 < t.size() && t[i + 1] == '%') {
                a.doublePercent = true;
                i += 2;
                continue;
            }
            if (kind == FormatKind::C || guess) {
                if (auto dir = parsePercent(t, i + 1, dialect)) {
                    takePercent(a, *dir, t.substr(i, dir->end - i), next);
                    a.directives.push_back({FormatKind::C, i, dir->end});
                    i = dir->end;
                    continue;
                }
            }
            if (kind == FormatKind::Python || guess) {
                if (auto named = parseNamed(t, i + 1, dialect)) {
                    std::string_view text = t.substr(i, named->second.end - i);
                    auto [it, fresh] = a.named.try_emplace(named->first, Argument{named->second.type, std::string(text)});
                    if (!fresh && it->second.type != named->second.type)
                        fail("argument " + named->first + " is taken with two types");
                    a.directives.push_back({FormatKind::Python, i, named->second.end});
                    i = named->second.end;
                    continue;
                }
            }
            if (kind == FormatKind::Python) {
                if (auto dir = parsePercent(t, i + 1, Dialect::Python)) {
                    takePercent(a, *dir, t.substr(i, dir->end - i), next);
                    a.directives.push_back({FormatKind::C, i, dir->end});
                    i = dir->end;
                    continue;
                }
            }
            if (kind == FormatKind::Qt || guess) {
                if (auto dir = parseQt(t, i + 1)) {
                    a.qt.try_emplace(dir->number, "%" + std::to_string(dir->number));
                    a.qtSimple = a.qtSimple && dir->simple;
                    a.directives.push_back({FormatKind::Qt, i, dir->end});
                    i = dir->end;
                    continue;
                }
            }
            if (guess)
                ++a.lonePercents;
            else if (kind != FormatKind::Qt)
                fail("a \"%\" that starts no directive");
            ++i;
        } else if (c == '{' && braces) {
            if (i + 1 < t.size() && t[i + 1] == '{') {
                i += 2;
                continue;
            }
            if (auto field = parseField(t, i, !guess)) {
                a.fields.try_emplace(field->first, "{" + field->first + "}");
                a.directives.push_back({FormatKind::PythonBrace, i, field->second});
                i = field->second;
                continue;
            }
            if (!guess)
                fail("a \"{\" that starts no field");
            ++i;
        } else if (c == '}' && kind == FormatKind::PythonBrace) {
            if (i + 1 < t.size() && t[i + 1] == '}')
                ++i;
            else
                fail("a \"}\" that closes no field");
            ++i;
        } else {
            ++i;
        }
    }
    if (!guess) {
        if (a.numbered && a.unnumbered)
            fail("numbered and unnumbered directives are mixed");
        if (!a.named.empty() && !a.positional.empty())
            fail("named and unnamed directives are mixed");
        for (size_t k = 0; k < a.positional.size(); ++k)
            if (a.positional[k].type.empty())
                fail("argument " + std::to_string(k + 1) + " is skipped");
    }
    return a;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// The positional arguments that one side has and the other lacks, counted by
// type, so that a swap of two alike ones is no loss; `order` tells when the
// types are the same but stand in other places.
void comparePositional(const std::vector<Argument>& want, const std::vector<Argument>& have,
                       std::vector<std::string>& missing, std::vector<std::string>& extra, bool& order) {
    std::unordered_map<std::string, int> count;
    for (const auto& a : have)
        if (!a.type.empty())
            ++count[a.type];
    for (const auto& a : want)
        if (!a.type.empty() && count[a.type]-- <= 0)
            missing.push_back(a.text);
    count.clear();
    for (const auto& a : want)
        if (!a.type.empty())
            ++count[a.type];
    for (const auto& a : have)
        if (!a.type.empty() && count[a.type]-- <= 0)
            extra.push_back(a.text);
    if (missing.empty() && extra.empty()) {
        size_t n = std::max(want.size(), have.size());
        for (size_t k = 0; k < n && !order; ++k) {
            std::string_view w = k < want.size() ? std::string_view(want[k].type) : std::string_view();
            std::string_view h = k < have.size() ? std::string_view(have[k].type) : std::string_view();
            order = w != h;
        }
    }
}

template <class Map>
void compareKeys(const Map& want, const Map& have, std::vector<std::string>& missing,
                 std::vector<std::string>& extra, auto text) {
    for (const auto& [key, value] : want)
        if (!have.count(key))
            missing.push_back(text(value));
    for (const auto& [key, value] : have)
        if (!want.count(key))
            extra.push_back(text(value));
}

} // namespace

std::vector<FormatDirective> formatDirectives(std::string_view text) {
    return readArguments(text, FormatKind::Guess).directives;
}

std::string formatMismatch(std::string_view native, std::string_view translation, FormatKind kind) {
    const Arguments want = readArguments(native, kind);
    const Arguments have = readArguments(translation, kind);
    if (!have.invalid.empty())
        return "the translation is no valid format string: " + have.invalid;

    std::vector<std::string> missing, extra, notes;
    bool order = false;
    comparePositional(want.positional, have.positional, missing, extra, order);
    if (order)
        notes.push_back("placeholders in another order than in the native string (number them, as %2$s, to reorder)");
    compareKeys(want.named, have.named, missing, extra, [](const Argument& a) { return a.text; });
    for (const auto& [name, a] : want.named) {
        auto it = have.named.find(name);
        if (it != have.named.end() && it->second.type != a.type)
            notes.push_back(it->second.text + " where the native string has " + a.text);
    }
    compareKeys(want.qt, have.qt, missing, extra, [](const std::string& s) { return s; });
    if (want.qtSimple && !have.qtSimple && !have.qt.empty())
        notes.push_back("\"%L\" or two-digit placeholders where the native string has only plain ones");
    compareKeys(want.fields, have.fields, missing, extra, [](const std::string& s) { return s; });
    // A "%" of prose in a text that printf fills in is read as a directive.
    if (kind == FormatKind::Guess && (!want.positional.empty() || want.doublePercent) &&
        have.lonePercents > want.lonePercents)
        notes.push_back("a \"%\" that starts no placeholder (write \"%%\")");

    std::string out;
    if (!missing.empty())
        out = "placeholders missing: " + joined(missing);
    if (!extra.empty())
        out += (out.empty() ? "" : "; ") + std::string("placeholders not in the native string: ") + joined(extra);
    for (const auto& note : notes)
        out += (out.empty() ? "" : "; ") + note;
    return out;
}

} // namespace brixo::checks
