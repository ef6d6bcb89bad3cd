/*
 * Checks how help pages in HTML become rows of text of a given width, and how their links find
 * their anchors. LayOutHelp returns a document whose rows, links and anchors the tests read back,
 * mostly as UTF-8. Small pages laid out at width 16 pin the exact rows, a page at width 40 follows
 * links from index to row, and the program's own help file is held to general rules at width 78.
 */
#include "platform/deviceshell/help_document.h"
#include "platform/system/utf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Reduces the document to its visible text, so the tables can state their rows as plain literals;
// pieces and links are lost here and have a test of their own.
std::vector<std::string> Rows(const HelpDocument& document) {
    std::vector<std::string> rows;
    for (int r = 0; r < static_cast<int>(document.rows.size()); ++r)
        rows.push_back(ToUtf8(document.RowText(r)));
    return rows;
}

TEST(HelpDocument, BlocksListsAndTextBecomeRows) {
    struct Case {
        const char* html;
        std::vector<std::string> rows;
    };
    // An empty string is the blank row between two blocks. None comes before the first block or
    // after the last, and list items follow each other without one. The title and style elements
    // yield no row.
    const Case cases[] = {
        {"<html><head><title>T</title><style>p{}</style></head><body><h1>Help</h1>"
         "<p>One   two\nthree.</p><p>Four</p></body></html>",
         {"Help", "", "One two three.", "", "Four"}},
        {"<p>Keys:</p><ul><li>Tab</li><li>F1 &amp; F2 &lt;ok&gt;</li></ul><p>End</p>",
         {"Keys:", "", "\u2022 Tab", "\u2022 F1 & F2 <ok>", "", "End"}},
        {"<ol><li>first</li><li>second</li></ol>", {"1. first", "2. second"}},
        {"<dl><dt>F1</dt><dd>help</dd></dl>", {"F1", "    help"}},
        {"<pre>\nvkc dump  A\n  indented\n</pre><p>x</p>", {"vkc dump  A", "  indented", "", "x"}},
        {"<p>a<br>b <!-- gone --> c&#33; &#x263A;&nbsp;</p>", {"a", "b c! \u263A\u00A0"}},
        // Words wrap at the width; a list item's later rows hang under its text.
        {"<ul><li>aaaa bbbb cccc dddd eeee</li></ul>", {"\u2022 aaaa bbbb cccc", "  dddd eeee"}},
        // Nothing is cut: a long preformatted line and a word longer than a row go on below.
        {"<pre>vkc import words.vkc --lesson</pre>", {"vkc import words", ".vkc --lesson"}},
        {"<p>see https://example.org/a/long/path end</p>",
         {"see", "https://example.", "org/a/long/path", "end"}},
        {"<ul><li>x 0123456789abcdefghij</li></ul>", {"\u2022 x", "  0123456789abcd", "  efghij"}},
        {"<pre>\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
         "\U0001F600\U0001F600</pre>",
         {"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
          "\U0001F600",
          "\U0001F600"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(LayOutHelp(c.html, 16)), c.rows) << c.html;
}

TEST(HelpDocument, LinksLeadToTheRowsOfTheirAnchors) {
    const HelpDocument document =
        LayOutHelp("<p><a href=\"#keys\">The keys</a> and <a href='#gone'>x</a> and "
                   "<a href=\"https://example.org/\">away</a></p><p>filler</p>"
                   "<h2 id=\"keys\">Keys</h2><p><a name=\"end\"></a>Last</p>",
                   40);
    // Links are numbered in page order, and those that lead nowhere in the page are counted too.
    ASSERT_EQ(document.links.size(), 3u);
    EXPECT_EQ(document.links[0], u"#keys");
    // The heading's id makes the anchor. The link text keeps its "#", while the anchors are filed
    // without it.
    EXPECT_EQ(ToUtf8(document.RowText(document.TargetRow(0))), "Keys");
    EXPECT_EQ(document.TargetRow(1), -1); // no such anchor
    EXPECT_EQ(document.TargetRow(2), -1); // outside the page
    // An empty named element marks the row of the text that follows it.
    EXPECT_EQ(ToUtf8(document.RowText(document.anchors.at(u"end"))), "Last");
    // The link's words are one piece, the space between them included.
    const HelpRow& row = document.rows[static_cast<size_t>(document.LinkRow(0))];
    ASSERT_FALSE(row.pieces.empty());
    EXPECT_EQ(row.pieces[0].text, u"The keys");
    // A piece carries the index of its link in the links list, here the one for "#keys".
    EXPECT_EQ(row.pieces[0].link, 0);
}

TEST(HelpDocument, TheShippedHelpIsReadWhole) {
    std::ifstream in(std::string(VARNOK_SOURCE_DIR) + "/resources/varnok.htm");
    // A file that cannot be opened stops the test here, rather than going on with an empty page.
    ASSERT_TRUE(in);
    std::stringstream html;
    html << in.rdbuf();
    const HelpDocument document = LayOutHelp(html.str(), 78);
    // Every link within the page leads somewhere, and no markup shows as text.
    ASSERT_GT(document.links.size(), 5u);
    // TargetRow gives -1 both for a missing anchor and for an outside address, so a link of either
    // kind in the help page fails this loop.
    for (int link = 0; link < static_cast<int>(document.links.size()); ++link)
        EXPECT_GE(document.TargetRow(link), 0) << ToUtf8(document.links[link]);
    for (int r = 0; r < static_cast<int>(document.rows.size()); ++r) {
        const std::string text = ToUtf8(document.RowText(r));
        // The search runs on the finished text, so a page that means to show one of these strings
        // to the reader would fail as well.
        for (const char* markup : {"</", "<a", "<code", "&amp;", "&lt;"})
            EXPECT_EQ(text.find(markup), std::string::npos) << text;
    }
    for (const char* anchor : {"first", "keys", "files", "vkc", "help"})
        EXPECT_TRUE(document.anchors.count(ToUtf16(anchor))) << anchor;
}

} // namespace
} // namespace platform
