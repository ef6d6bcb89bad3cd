/*
 * Escapes the text of a course into an HTML field and reads such a field back. The switch in
 * AppendExportField and the table in ExactFieldText must hold the same seven marks, or an exported
 * text will not come back as it was.
 */
#include "tools/vkc/package_text.h"

#include <utility>

#include "platform/system/utf.h"

std::string ExportField(std::u16string_view text) {
    std::string out;
    AppendExportField(platform::ToUtf8(text), out);
    return out;
}

void AppendExportField(std::string_view utf8, std::string& out) {
    out.reserve(out.size() + utf8.size() + 16);
    // Going byte by byte is right for UTF-8: every byte of a longer character is 0x80 or above and
    // matches none of the cases.
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "<br>";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\x1F': // the byte that keeps the fields of a note apart
            out += "&#31;";
            break;
        default:
            out.push_back(c);
            break;
        }
    }
}

bool ExactFieldText(std::string_view html, std::string& text) {
    static constexpr std::pair<std::string_view, char> Marks[] = {
        {"&amp;", '&'}, {"&lt;", '<'},   {"&gt;", '>'},     {"&quot;", '"'},
        {"<br>", '\n'}, {"&#13;", '\r'}, {"&#31;", '\x1F'},
    };
    text.clear();
    text.reserve(html.size()); // every mark stands for one byte
    size_t pos = 0;
    for (;;) {
        // A plain loop: find_first_of looks for each byte in the set in turn.
        size_t special = pos;
        // Each mark starts with '&' or '<', so the run before one is copied in a single piece. In
        // "a&lt;b" the "a" is copied, the mark gives '<', and pos moves to 5, at the "b".
        while (special < html.size() && html[special] != '&' && html[special] != '<' &&
               html[special] != '>')
            ++special;
        text.append(html.data() + pos, special - pos);
        if (special == html.size())
            return true;
        bool known = false;
        for (const auto& [mark, c] : Marks) {
            if (html.substr(special).starts_with(mark)) {
                text.push_back(c);
                pos = special + mark.size();
                known = true;
                break;
            }
        }
        // On failure text keeps what was decoded so far, so a caller must not use it.
        if (!known)
            return false;
    }
}
