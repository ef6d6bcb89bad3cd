/*
 * Tests the edit box's key bindings together with its text model. Each case gives a marked text, a
 * list of steps and the marked text expected afterwards. Make turns the marks into a model with
 * caret and selection, Apply runs the steps, and Marked writes the state back, so one comparison
 * covers text, caret and anchor. Show turns both sides into plain characters for the failure
 * message.
 */
#include "platform/controls/edit_keys.h"
#include "platform/core/virtual_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// What an edit box does with the keys, without a window: the binding, then the model, with a
// clipboard of its own. '|' marks the caret and '^' the other end of the selection.
enum Mod : uint8_t { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// When typed is not empty, Apply ignores key and mods. It is a view, so the text must outlive the
// step, as string literals do.
struct Step {
    uint32_t key = 0;
    uint8_t mods = None;
    std::u16string_view typed; // typed text instead of a key
};

Step Press(uint32_t key, uint8_t mods = None) {
    return {key, mods, {}};
}
// The virtual key code of a letter or digit is its ASCII value, with letters in upper case, so
// callers pass 'A' (65) and not 'a'.
Step Chord(char letter, uint8_t mods) {
    return {static_cast<uint32_t>(letter), mods, {}};
}
Step Type(std::u16string_view text) {
    return {0, None, text};
}

// For "a^bc|d" the text is "abcd", the anchor 1 and the caret 3. Positions count only the units
// kept so far, so the marks do not shift them. Without '^' the anchor equals the caret and nothing
// is selected.
EditModel Make(EditStyle style, std::u16string_view marked) {
    std::u16string text;
    size_t caret = 0;
    size_t anchor = std::u16string::npos;
    for (char16_t unit : marked)
        if (unit == u'|')
            caret = text.size();
        else if (unit == u'^')
            anchor = text.size();
        else
            text.push_back(unit);
    EditModel edit(style);
    edit.SetViewSize(40, 5);
    edit.SetText(text);
    // The anchor goes first and the caret second, which lets a selection run backwards: "one
    // |two^" has its anchor at 7 and its caret at 4.
    edit.SetSelection(static_cast<int32_t>(anchor != std::u16string::npos ? anchor : caret),
                      static_cast<int32_t>(caret));
    return edit;
}

// The reverse of Make. The loop runs one place past the last unit so that a mark at the end is
// written too: for "ab|" the caret comes out at i = 2.
std::u16string Marked(const EditModel& edit) {
    std::u16string out;
    for (size_t i = 0; i <= edit.Text().size(); ++i) {
        if (edit.HasSelection() && i == edit.Anchor())
            out.push_back(u'^');
        if (i == edit.Caret())
            out.push_back(u'|');
        if (i < edit.Text().size())
            out.push_back(edit.Text()[i]);
    }
    return out;
}

// Units from 0x80 up are written as decimal numbers, so the combining mark U+0308 shows as <776>.
// A character outside the basic plane is two units and shows as two numbers.
std::string Show(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text)
        if (unit == u'\r')
            out += "\\r";
        else if (unit == u'\n')
            out += "\\n";
        else if (unit < 0x80)
            out.push_back(static_cast<char>(unit));
        else
            out += "<" + std::to_string(unit) + ">";
    return out;
}

void Apply(EditModel& edit, const std::vector<Step>& steps, std::u16string& clipboard) {
    for (const Step& step : steps) {
        // Typed text goes straight to the model one unit at a time, past the key binding.
        if (!step.typed.empty()) {
            for (char16_t unit : step.typed)
                edit.Type(unit);
            continue;
        }
        const bool shift = step.mods & Shift;
        // The model gets the ctrl flag of the binding, not that of the step, so the binding
        // decides whether a key acts in its ctrl form.
        const EditBinding b = BindEditKey(step.key, shift, step.mods & Ctrl, step.mods & Alt);
        switch (b.command) {
        case EditCommand::Key:
            edit.Key(b.key, shift, b.ctrl);
            break;
        case EditCommand::Cut:
        case EditCommand::Copy:
            // Without a selection the clipboard keeps what it held, so a stray cut or copy does
            // not empty it.
            if (edit.HasSelection()) {
                // Copied before the cut removes it; the other order would leave nothing to copy.
                // Whether a read-only text may change is left to the model, since Apply makes no
                // check of its own.
                clipboard = edit.SelectedText();
                if (b.command == EditCommand::Cut)
                    edit.ReplaceSelection(u"");
            }
            break;
        case EditCommand::Paste:
            edit.Paste(clipboard);
            break;
        case EditCommand::None:
            break;
        }
    }
}

constexpr EditStyle SingleLineStyle{};
constexpr EditStyle Multi{.multiLine = true, .wantReturn = true, .autoHScroll = true};

struct Case {
    const char* name;
    EditStyle style;
    std::u16string_view before;
    std::vector<Step> steps;
    std::u16string_view after;
};

TEST(EditKeys, ChordsEditAndNeverType) {
    using namespace VirtualKey;
    // The first case in steps: ctrl+a selects all, ctrl+e puts the caret at the end, ctrl+b and
    // ctrl+f go back and forth, ctrl+k finds nothing to delete, ctrl+z nothing to undo, alt+x is
    // unbound, and alt+b moves to the start of "Katze". In "a move ends the run", "abc|" becomes
    // "ab|", "a|b" and "|b"; the undo brings back only the second deletion, because the move
    // between them split the run.
    const Case cases[] = {
        {"the chords of the report leave the text alone",
         Multi,
         u"cat;Katze|",
         {Chord('A', Ctrl), Chord('E', Ctrl), Chord('B', Ctrl), Chord('F', Ctrl), Chord('K', Ctrl),
          Chord('Z', Ctrl), Chord('X', Alt), Chord('B', Alt)},
         u"cat;|Katze"},
        {"ctrl+left and alt+b go to word starts",
         SingleLineStyle,
         u"one two| three",
         {Press(Left, Ctrl), Chord('B', Alt)},
         u"|one two three"},
        {"ctrl+right and alt+f go to word ends",
         SingleLineStyle,
         u"|one, two three",
         {Press(Right, Ctrl), Chord('F', Alt)},
         u"one, two| three"},
        {"alt+left and alt+right too", SingleLineStyle, u"ab |cd", {Press(Left, Alt)}, u"|ab cd"},
        {"ctrl+shift+left selects a word",
         SingleLineStyle,
         u"one two|",
         {Press(Left, Ctrl | Shift)},
         u"one |two^"},
        {"words hold letters with accents",
         SingleLineStyle,
         u"le nai\u0308f|",
         {Press(Left, Ctrl)},
         u"le |nai\u0308f"},
        {"ctrl+w deletes the word before",
         SingleLineStyle,
         u"Dog; the dog|",
         {Chord('W', Ctrl)},
         u"Dog; the |"},
        {"alt+backspace too, blanks first",
         SingleLineStyle,
         u"Dog; the  |x",
         {Press(Back, Alt)},
         u"Dog; |x"},
        {"ctrl+backspace too", SingleLineStyle, u"ab cd|", {Press(Back, Ctrl)}, u"ab |"},
        {"alt+d deletes the word after",
         SingleLineStyle,
         u"|Dog; the",
         {Chord('D', Alt)},
         u"|; the"},
        {"ctrl+delete too", SingleLineStyle, u"a| bc d", {Press(Delete, Ctrl)}, u"a| d"},
        {"ctrl+u deletes to the line start",
         Multi,
         u"ab\r\ncd|ef",
         {Chord('U', Ctrl)},
         u"ab\r\n|ef"},
        {"ctrl+k deletes to the line end", Multi, u"ab|cd\r\nef", {Chord('K', Ctrl)}, u"ab|\r\nef"},
        {"ctrl+k at the line end keeps the break",
         Multi,
         u"ab|\r\nef",
         {Chord('K', Ctrl)},
         u"ab|\r\nef"},
        {"ctrl+u with a selection deletes the selection",
         SingleLineStyle,
         u"a^bc|d",
         {Chord('U', Ctrl)},
         u"a|d"},
        {"ctrl+e, ctrl+b, ctrl+f, ctrl+d",
         SingleLineStyle,
         u"|abc",
         {Chord('E', Ctrl), Chord('B', Ctrl), Chord('B', Ctrl), Chord('F', Ctrl), Chord('D', Ctrl)},
         u"ab|"},
        {"ctrl+a selects all", Multi, u"a|b\r\ncd", {Chord('A', Ctrl)}, u"^ab\r\ncd|"},
        {"ctrl+a, then typing replaces everything",
         SingleLineStyle,
         u"old|",
         {Chord('A', Ctrl), Type(u"new")},
         u"new|"},
        {"ctrl+x then ctrl+v twice",
         SingleLineStyle,
         u"^abc|",
         {Chord('X', Ctrl), Chord('V', Ctrl), Chord('V', Ctrl)},
         u"abcabc|"},
        {"ctrl+c copies and keeps the text",
         SingleLineStyle,
         u"a^bc|d",
         {Chord('C', Ctrl), Press(End), Chord('V', Ctrl)},
         u"abcdbc|"},
        {"ctrl+x without a selection cuts nothing",
         SingleLineStyle,
         u"ab|",
         {Chord('X', Ctrl), Chord('V', Ctrl)},
         u"ab|"},
        {"ctrl+z takes typing back a word at a time",
         SingleLineStyle,
         u"|",
         {Type(u"hello world"), Chord('Z', Ctrl)},
         u"hello |"},
        {"ctrl+z twice empties it, ctrl+y makes it again",
         SingleLineStyle,
         u"|",
         {Type(u"hello world"), Chord('Z', Ctrl), Chord('Z', Ctrl), Chord('Y', Ctrl)},
         u"hello |"},
        {"ctrl+shift+z makes it again too",
         SingleLineStyle,
         u"|",
         {Type(u"ab"), Chord('Z', Ctrl), Chord('Z', Ctrl | Shift)},
         u"ab|"},
        {"a run of backspaces is one step",
         SingleLineStyle,
         u"abc|",
         {Press(Back), Press(Back), Chord('Z', Ctrl)},
         u"abc|"},
        {"a move ends the run",
         SingleLineStyle,
         u"abc|",
         {Press(Back), Press(Left), Press(Back), Chord('Z', Ctrl)},
         u"a|b"},
        {"undoing a cut brings the selection back",
         SingleLineStyle,
         u"a^bc|d",
         {Chord('X', Ctrl), Chord('Z', Ctrl)},
         u"a^bc|d"},
        {"undoing a paste",
         Multi,
         u"x|",
         {Press(Left, Shift), Chord('C', Ctrl), Press(End), Chord('V', Ctrl), Chord('Z', Ctrl)},
         u"x|"},
        {"nothing to undo", SingleLineStyle, u"ab|", {Chord('Z', Ctrl)}, u"ab|"},
        {"a new edit forgets what was undone",
         SingleLineStyle,
         u"|",
         {Type(u"a"), Chord('Z', Ctrl), Type(u"b"), Chord('Y', Ctrl)},
         u"b|"},
        {"unbound chords do nothing",
         SingleLineStyle,
         u"a|b",
         {Chord('Q', Ctrl), Chord('X', Alt), Chord('A', Alt), Chord('1', Ctrl),
          Press(F1 + 4, Ctrl)},
         u"a|b"},
        {"graphemes: three rights cross nai with an accent",
         SingleLineStyle,
         u"|nai\u0308",
         {Press(Right), Press(Right), Press(Right)},
         u"nai\u0308|"},
        {"graphemes: shift+left selects a whole flag",
         SingleLineStyle,
         u"a\U0001F1E9\U0001F1EA|",
         {Press(Left, Shift)},
         u"a|\U0001F1E9\U0001F1EA^"},
        {"graphemes: ctrl+w takes a word with its marks",
         SingleLineStyle,
         u"x nai\u0308ve|",
         {Chord('W', Ctrl)},
         u"x |"},
    };
    for (const Case& c : cases) {
        // Model and clipboard are new for each case, so neither undo steps nor copied text carry
        // over to the next.
        EditModel edit = Make(c.style, c.before);
        std::u16string clipboard;
        Apply(edit, c.steps, clipboard);
        EXPECT_EQ(Show(Marked(edit)), Show(c.after)) << c.name;
    }
}

// The four deleting chords come first, while nothing is selected. Ctrl+a then selects everything,
// so the cut and the paste act on the whole text. A paste of the same "ab cd" over itself would
// leave the text equal, which is why the selection is checked as well: it must still cover all of
// it at the end.
TEST(EditKeys, ReadOnlyMovesAndCopiesButNeverChanges) {
    EditModel edit = Make({.readOnly = true}, u"ab cd|");
    std::u16string clipboard;
    Apply(edit,
          {Chord('W', Ctrl), Chord('K', Ctrl), Chord('U', Ctrl), Press(VirtualKey::Back, Alt),
           Chord('A', Ctrl), Chord('X', Ctrl), Chord('Z', Ctrl), Chord('V', Ctrl)},
          clipboard);
    EXPECT_EQ(Show(edit.Text()), "ab cd");
    EXPECT_EQ(Show(edit.SelectedText()), "ab cd");
}

} // namespace
} // namespace platform
