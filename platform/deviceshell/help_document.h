#pragma once
// The help file laid out as rows of text for a window of cells: headings, paragraphs, lists,
// definition lists, preformatted blocks and links within the page. Only what a help page
// needs of HTML is read; everything else shows as its text.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A run of a row with one look. link: index into HelpDocument::links, -1 for plain text.
struct HelpPiece {
    std::u16string text;
    int link = -1;
    bool bold = false;
};

struct HelpRow {
    std::vector<HelpPiece> pieces;
};

struct HelpDocument {
    std::vector<HelpRow> rows;
    // The targets of the links in the order they appear ("#keys", or an address elsewhere).
    std::vector<std::u16string> links;
    // The row of each id or name in the page.
    std::map<std::u16string, int> anchors;

    // The row of a link's target within the page; -1 when it leads elsewhere or is unknown.
    int TargetRow(int link) const;
    // The first row on which the link shows; -1 when none.
    int LinkRow(int link) const;
    // The row's text, pieces joined.
    std::u16string RowText(int row) const;
};

// Lays the UTF-8 HTML text out in rows at most width cells wide.
HelpDocument LayOutHelp(std::string_view html, int width);

} // namespace platform
