/*
 * Builds a JsonValue tree from JSON text by recursive descent and reads values back out of it.
 * ParseJson clears the target and runs a Parser over the text; Value looks at the next character,
 * fills one node and calls itself for members and items. The parsing methods share one cursor,
 * pos_, which moves back only where a surrogate pair turns out incomplete. A failure goes straight
 * up as false and can leave a partly filled tree. Numbers stay as written until Int converts them.
 */
#include "tools/vkc/package_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Bounds the recursion of Value, and so the stack that nested input can take: the outermost value
// has depth 0, and one at depth 65 fails the parse.
constexpr int MaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool Document(JsonValue& out) {
        if (!Value(out, 0))
            return false;
        Space();
        return pos_ == text_.size();
    }

private:
    void Space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Leaves pos_ alone on a mismatch, so Value can try one word after another. What follows the
    // word is not checked here: truex is refused by the caller, which finds neither a separator
    // nor the end.
    bool Literal(std::string_view word) {
        if (text_.compare(pos_, word.size(), word) != 0)
            return false;
        pos_ += word.size();
        return true;
    }

    // Takes digits in either case, giving 0 to 0xFFFF. After a bad digit pos_ has already moved,
    // so a caller that wants to go on must restore it.
    bool Hex4(uint32_t& value) {
        if (pos_ + 4 > text_.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // The ranges give one to four bytes; U+20AC takes three, E2 82 AC.
    static void PutUtf8(uint32_t c, std::string& out) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }

    bool String(std::string& out) {
        ++pos_; // the opening quote
        for (;;) {
            // Runs without a quote or backslash are copied whole, so bytes outside ASCII pass
            // unchanged.
            size_t stop = text_.find_first_of("\"\\", pos_);
            if (stop == std::string_view::npos)
                return false;
            out.append(text_.substr(pos_, stop - pos_));
            pos_ = stop + 1;
            if (text_[stop] == '"')
                return true;
            if (pos_ >= text_.size())
                return false;
            char c = text_[pos_++];
            switch (c) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'u': {
                uint32_t unit = 0;
                if (!Hex4(unit))
                    return false;
                if (unit >= 0xD800 && unit < 0xDC00 && text_.compare(pos_, 2, "\\u") == 0) {
                    size_t back = pos_;
                    pos_ += 2;
                    uint32_t low = 0;
                    if (Hex4(low) && low >= 0xDC00 && low < 0xE000)
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    else
                        pos_ = back;
                }
                if (unit >= 0xD800 && unit < 0xE000)
                    unit = 0xFFFD; // a lone half of a pair
                PutUtf8(unit, out);
                break;
            }
            default:
                out.push_back(c);
                break; // \" \\ \/
            }
        }
    }

    // Expects out freshly made: null leaves kind as it is, false leaves flag as it is, and texts,
    // items and members are appended to.
    bool Value(JsonValue& out, int depth) {
        if (depth > MaxDepth)
            return false;
        Space();
        if (pos_ >= text_.size())
            return false;
        char c = text_[pos_];
        if (c == '{') {
            out.kind = JsonValue::Kind::Object;
            ++pos_;
            Space();
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            for (;;) {
                Space();
                if (pos_ >= text_.size() || text_[pos_] != '"')
                    return false;
                std::string key;
                if (!String(key))
                    return false;
                Space();
                if (pos_ >= text_.size() || text_[pos_] != ':')
                    return false;
                ++pos_;
                // The member goes in before its value is parsed, so the value is built in place.
                // The reference holds, since the nested call adds only to that child's own
                // vectors. Repeated keys are all kept.
                out.members.emplace_back(std::move(key), JsonValue{});
                if (!Value(out.members.back().second, depth + 1))
                    return false;
                Space();
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < text_.size() && text_[pos_] == '}') {
                    ++pos_;
                    return true;
                }
                return false;
            }
        }
        if (c == '[') {
            out.kind = JsonValue::Kind::Array;
            ++pos_;
            Space();
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            for (;;) {
                // A comma leads back here, where a value must follow: [1,] fails because ] starts
                // none.
                out.items.emplace_back();
                if (!Value(out.items.back(), depth + 1))
                    return false;
                Space();
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < text_.size() && text_[pos_] == ']') {
                    ++pos_;
                    return true;
                }
                return false;
            }
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return String(out.text);
        }
        if (Literal("true")) {
            out.kind = JsonValue::Kind::Bool;
            out.flag = true;
            return true;
        }
        if (Literal("false")) {
            out.kind = JsonValue::Kind::Bool;
            return true;
        }
        if (Literal("null"))
            return true;
        // What is left must be a number. The run is gathered by character and not checked for
        // form; an empty run means a character that starts no value.
        size_t start = pos_;
        while (pos_ < text_.size() &&
               std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
        if (pos_ == start)
            return false;
        out.kind = JsonValue::Kind::Number;
        out.text.assign(text_.substr(start, pos_ - start));
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

// Searches in document order, so the first of several equal keys wins. The pointer goes into this
// node and lasts only until members changes.
const JsonValue* JsonValue::Get(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

int64_t JsonValue::Int(int64_t fallback) const {
    if (kind != Kind::Number && kind != Kind::String)
        return fallback;
    int64_t value = 0;
    // from_chars must use up the whole text: 12 is done here, while 1.5e3 stops at the point and,
    // if a number, goes through the double below to give 1500.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && ptr == text.data() + text.size())
        return value;
    if (kind == Kind::Number) {
        double real = std::strtod(text.c_str(), nullptr);
        // Below 9e18 the cast fits int64_t, whose largest value is about 9.22e18; a fraction is
        // cut off toward zero.
        if (std::isfinite(real) && std::fabs(real) < 9e18)
            return int64_t(real);
    }
    return fallback;
}

std::string_view JsonValue::String() const {
    return kind == Kind::String ? std::string_view(text) : std::string_view();
}

bool ParseJson(std::string_view text, JsonValue& out) {
    out = JsonValue{};
    return Parser(text).Document(out);
}
