#include "tools/vkc/import_header.h"

#include <charconv>

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsKnownKey(std::string_view key) {
    static constexpr std::string_view keys[] = {
        "separator", "html",     "columns",         "deck column", "tags",
        "deck",      "notetype", "notetype column", "tags column", "guid column",
    };
    for (std::string_view known : keys) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

char SeparatorFromValue(std::string_view value) {
    if (value == "\t") {
        return '\t';
    }
    std::string name = Lower(Trim(value));
    if (name == "tab" || name == "\\t") {
        return '\t';
    }
    if (name == "pipe" || name == "|") {
        return '|';
    }
    if (name == "comma" || name == ",") {
        return ',';
    }
    if (name == "semicolon" || name == ";") {
        return ';';
    }
    return 0;
}

} // namespace

HeaderResult ParseImportHeader(std::string_view text, ImportLayout& layout, std::string& error) {
    layout = ImportLayout();
    std::string_view columns;
    size_t pos = 0;
    int32_t line = 0;
    while (pos < text.size() && text[pos] == '#') {
        size_t end = text.find('\n', pos);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view content = text.substr(pos, next - pos);
        if (!content.empty() && content.back() == '\n') {
            content.remove_suffix(1);
        }
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        size_t colon = content.find(':');
        if (colon == std::string_view::npos) {
            break;
        }
        std::string key = Lower(Trim(content.substr(1, colon - 1)));
        if (!IsKnownKey(key)) {
            break;
        }
        std::string_view value = content.substr(colon + 1);
        ++line;
        if (key == "separator") {
            layout.separator = SeparatorFromValue(value);
            if (layout.separator == 0) {
                error = "line " + std::to_string(line) + ": unsupported separator \"" +
                        std::string(Trim(value)) + "\" (use tab, pipe, comma or semicolon)";
                return HeaderResult::BadSeparator;
            }
        } else if (key == "columns") {
            columns = value;
        } else if (key == "deck column") {
            std::string_view number = Trim(value);
            int32_t column = 0;
            auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), column);
            if (ec != std::errc() || ptr != number.data() + number.size() || column < 1) {
                error = "line " + std::to_string(line) + ": the deck column \"" +
                        std::string(number) + "\" is not a column number";
                return HeaderResult::BadColumn;
            }
            layout.columnLesson = column - 1;
        }
        pos = next;
    }
    layout.dataStart = pos;
    layout.headerLines = line;
    if (layout.separator != 0 && !columns.empty()) {
        int32_t deckColumn = layout.columnLesson;
        int32_t index = 0;
        size_t start = 0;
        for (;;) {
            size_t end = columns.find(layout.separator, start);
            std::string name = Lower(Trim(columns.substr(start, end - start)));
            if (name == "a") {
                layout.columnA = index;
            } else if (name == "b") {
                layout.columnB = index;
            } else if (name == "lesson") {
                layout.columnLesson = index;
            } else if (name == "score") {
                layout.columnScore = index;
            }
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
            ++index;
        }
        // An explicit deck column names the lesson even where the names say otherwise.
        if (deckColumn >= 0) {
            layout.columnLesson = deckColumn;
        }
    }
    return HeaderResult::Ok;
}
