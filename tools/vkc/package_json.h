#pragma once
// JSON as the older deck packages keep note types and decks in it: parsed into a small tree.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    std::string text; // a string's value, or a number as written
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member called key of an object; null when there is none.
    const JsonValue* Get(std::string_view key) const;
    // A number or a string of digits as a whole number; fallback when it is neither.
    int64_t Int(int64_t fallback = 0) const;
    // A string's value; empty for anything else.
    std::string_view String() const;
};

// Parses text; false when it is not JSON (or nests deeper than anything real does).
bool ParseJson(std::string_view text, JsonValue& out);
