/*
 * Expands a card template into HTML in one forward pass over its {{...}} tags. RenderCardSide
 * starts a Renderer at depth 0; Render copies the text between tags, calls itself for sections and
 * hands other tags to Reference, which looks the field up and runs its filters. The levels of the
 * recursion share one position, so a section leaves off exactly where its parent goes on. The
 * template and the card are held as views and references, so both must outlive the call.
 * TemplateClozeNumbers makes a flat scan of its own and takes no account of sections.
 */
#include "tools/vkc/package_template.h"

#include <algorithm>
#include <set>

#include "tools/vkc/cloze.h"

namespace {

// Deeper sections are taken as text: rendering recurses once a level.
constexpr int MaxDepth = 64;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Folds only A to Z, so the bytes of other letters in UTF-8 must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(
                                       a.begin(), a.end(), b.begin(),
                                       [](char x, char y) {
                                           return (x >= 'A' && x <= 'Z' ? x + 32 : x) ==
                                                  (y >= 'A' && y <= 'Z' ? y + 32 : y);
                                       });
}

struct Found {
    bool known = false;
    std::string_view value;
};

// A field of the note by name (exactly, else in any case of ASCII letters), or a special field.
Found Lookup(std::string_view name, const CardFields& card) {
    const std::vector<std::string>& names = *card.names;
    // Two passes, so that an exact match wins even when a looser one comes earlier: with fields
    // "front" and "Front", the name "Front" finds the second. Fields are tried before the special
    // names, so a note's own field "tags" hides the special "Tags".
    for (int pass = 0; pass < 2; ++pass) {
        // A name that has no value at its index counts as known but empty.
        for (size_t i = 0; i < names.size(); ++i)
            if (pass == 0 ? names[i] == name : SameLetters(names[i], name))
                return {true, i < card.values.size() ? card.values[i] : std::string_view()};
    }
    // Known but empty: a reference to it renders nothing, and a section on it is hidden.
    if (name == "FrontSide")
        return {true, {}};
    if (name == "Tags")
        return {true, Trim(card.tags)};
    if (name == "Type")
        return {true, card.noteType};
    if (name == "Deck")
        return {true, card.deck};
    if (name == "Subdeck") {
        // Only the part after the last "::" is kept, so "A::B::C" gives "C"; a deck without a
        // parent is given whole.
        size_t cut = card.deck.rfind("::");
        return {true, cut == std::string_view::npos ? card.deck : card.deck.substr(cut + 2)};
    }
    if (name == "Card")
        return {true, card.cardName};
    if (name == "CardFlag")
        return {true, {}};
    // Not known is kept apart from empty, because SectionShown goes on to try the name as "cN"
    // only when no field has it.
    return {};
}

// Empty as a section sees it: nothing but spaces, line breaks and empty blocks.
bool LooksEmpty(std::string_view html) {
    static constexpr std::string_view Blank[] = {"<br>",   "<br/>", "<br />", "<div>", "</div>",
                                                 "&nbsp;", " ",     "\t",     "\n",    "\r"};
    // Strips one blank piece from the front at a time, so "<div><br></div>" is used up in three
    // rounds and is empty. A tag with attributes matches no piece and counts as content.
    while (!html.empty()) {
        bool matched = false;
        for (std::string_view blank : Blank) {
            if (html.size() >= blank.size() && SameLetters(html.substr(0, blank.size()), blank)) {
                html.remove_prefix(blank.size());
                matched = true;
                break;
            }
        }
        if (!matched)
            return false;
    }
    return true;
}

// Whether a section name is true for the card: a field that is not empty, or "cN" on the card
// that asks cloze N.
bool SectionShown(std::string_view name, const CardFields& card) {
    Found found = Lookup(name, card);
    // A field that is itself named "c1" is judged by its content, and the cloze rule below is not
    // reached.
    if (found.known)
        return !LooksEmpty(found.value);
    if (name.size() > 1 && (name[0] == 'c' || name[0] == 'C')) {
        int number = 0;
        for (char c : name.substr(1)) {
            // Testing the number before it is multiplied keeps it at 1000009 or less, so a long
            // run of digits cannot overflow the int.
            if (c < '0' || c > '9' || number > 100000)
                return false;
            number = number * 10 + (c - '0');
        }
        return number == card.cloze;
    }
    return false;
}

// Ruby text "base[reading]" as the kana, kanji and furigana filters take it apart.
enum class Ruby { Kana, Kanji, Furigana };
// Copies what lies before each base, then the base, the reading or both. With "x ab[cd]" the base
// is "ab" and the reading "cd": Kana gives "xcd", Kanji "xab" and Furigana "xab(cd)".
std::string RubyText(std::string_view text, Ruby part) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find('[', pos);
        size_t close = open == std::string_view::npos ? open : text.find(']', open);
        // Without a complete pair of brackets the rest has no ruby and is copied as it is.
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        // The base runs back from '[' to a space or a tag's end.
        size_t base = open;
        // The walk stops at pos, so a base never reaches back into the pair before it.
        while (base > pos && text[base - 1] != ' ' && text[base - 1] != '>')
            --base;
        // A space that only marks where the base starts is dropped, while a '>' belongs to a tag
        // and stays. The test of base against pos comes first, so that nothing before pos is
        // looked at.
        out.append(
            text.substr(pos, base > pos && text[base - 1] == ' ' ? base - 1 - pos : base - pos));
        std::string_view word = text.substr(base, open - base);
        std::string_view reading = text.substr(open + 1, close - open - 1);
        if (part == Ruby::Kana)
            out.append(reading);
        else if (part == Ruby::Kanji)
            out.append(word);
        else
            out.append(std::string(word) + "(" + std::string(reading) + ")");
        pos = close + 1;
    }
    return out;
}

// A field reference with its filters, the innermost (nearest the name) applied first; false
// when the field is longer than a side may be.
bool Reference(std::string_view tag, const CardFields& card, CardSide side, std::string& value) {
    value.clear();
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = tag.find(':', start);
        if (colon == std::string_view::npos) {
            parts.push_back(Trim(tag.substr(start)));
            break;
        }
        parts.push_back(Trim(tag.substr(start, colon - start)));
        start = colon + 1;
    }
    // The last part is the name and the rest are filters: "cloze:kana:F" leaves "cloze" and "kana"
    // for the field F, and the loop below, which runs backwards, applies kana before cloze.
    std::string_view name = parts.back();
    parts.pop_back();
    for (std::string_view filter : parts) {
        // Typing boxes and speech have no text to show.
        if (filter == "type" || filter == "tts" || filter.starts_with("tts "))
            return true;
    }
    Found found = Lookup(name, card);
    // Tested before the copy, so an oversized field is never duplicated. Filters can still
    // lengthen the value afterwards; Append measures that result.
    if (found.value.size() > MaxCardSideBytes)
        return false;
    value.assign(found.value);
    for (auto filter = parts.rbegin(); filter != parts.rend(); ++filter) {
        // On a card with cloze 0 the filter does nothing, and the field keeps its text unchanged.
        if (*filter == "cloze" && card.cloze > 0) {
            value =
                side == CardSide::Question ? ClozeQuestion(value, card.cloze) : ClozeAnswer(value);
        } else if (*filter == "cloze-only" && card.cloze > 0) {
            value =
                side == CardSide::Question ? ClozeQuestion(value, card.cloze) : ClozeAnswer(value);
        } else if (*filter == "kana") {
            value = RubyText(value, Ruby::Kana);
        } else if (*filter == "kanji") {
            value = RubyText(value, Ruby::Kanji);
        } else if (*filter == "furigana") {
            value = RubyText(value, Ruby::Furigana);
        }
        // Other filters (text, hint, ones of add-ons) show the field as it is.
    }
    return true;
}

class Renderer {
public:
    Renderer(std::string_view tmpl, const CardFields& card, CardSide side)
        : tmpl_(tmpl), card_(card), side_(side) {}

    bool TooLong() const { return tooLong_; }

    // Renders from pos to the end, or to the {{/closing}} tag, which is passed.
    void Render(size_t& pos, std::string_view closing, bool shown, int depth, std::string& out) {
        while (pos < tmpl_.size() && !tooLong_) {
            size_t open = tmpl_.find("{{", pos);
            size_t close = open == std::string_view::npos ? open : tmpl_.find("}}", open + 2);
            // A "{{" that is never closed is plain text up to the end. Moving pos to the end makes
            // the enclosing levels stop too.
            if (close == std::string_view::npos) {
                if (shown)
                    Append(tmpl_.substr(pos), out);
                pos = tmpl_.size();
                return;
            }
            if (shown)
                Append(tmpl_.substr(pos, open - pos), out);
            std::string_view tag = Trim(tmpl_.substr(open + 2, close - open - 2));
            pos = close + 2;
            if (tag.empty())
                continue;
            if (tag[0] == '/') {
                // Only the name of the innermost open section ends this level. A section that is
                // never closed therefore runs to the end of the template.
                if (Trim(tag.substr(1)) == closing)
                    return;
                continue; // a closing tag that closes nothing
            }
            // At MaxDepth the tag falls through and is looked up like a field reference, so the
            // recursion goes no deeper.
            if ((tag[0] == '#' || tag[0] == '^') && depth < MaxDepth) {
                std::string_view name = Trim(tag.substr(1));
                // For '#' the comparison keeps the result of SectionShown, for '^' it turns it
                // round: an empty field gives false == false, so a '^' section is shown.
                bool inner = SectionShown(name, card_) == (tag[0] == '#');
                // A hidden section is still walked, because its nested tags must be matched to
                // find its end. Passing "shown && inner" keeps everything inside a hidden parent
                // hidden.
                Render(pos, name, shown && inner, depth + 1, out);
                continue;
            }
            if (shown) {
                tooLong_ = !Reference(tag, card_, side_, value_);
                Append(value_, out);
            }
        }
    }

private:
    void Append(std::string_view piece, std::string& out) {
        // Measured before the append, so out never grows past the limit; a side of exactly
        // MaxCardSideBytes still fits.
        if (out.size() + piece.size() > MaxCardSideBytes)
            tooLong_ = true;
        if (!tooLong_)
            out.append(piece);
    }

    // One buffer for the references of all levels. Reference clears it first and Append copies it
    // out at once, so no value has to survive a nested call.
    std::string value_;
    bool tooLong_ = false;
    std::string_view tmpl_;
    const CardFields& card_;
    CardSide side_;
};

} // namespace

bool RenderCardSide(std::string_view tmpl, const CardFields& card, CardSide side,
                    std::string& out) {
    out.clear();
    size_t pos = 0;
    Renderer renderer(tmpl, card, side);
    renderer.Render(pos, {}, true, 0, out);
    if (renderer.TooLong())
        out.clear();
    return !renderer.TooLong();
}

std::vector<int> TemplateClozeNumbers(std::string_view tmpl, const CardFields& card) {
    // A set, so that a number found in several fields is returned once and the result is in
    // ascending order.
    std::set<int> numbers;
    size_t pos = 0;
    while ((pos = tmpl.find("{{", pos)) != std::string_view::npos) {
        size_t close = tmpl.find("}}", pos + 2);
        if (close == std::string_view::npos)
            break;
        std::string_view tag = Trim(tmpl.substr(pos + 2, close - pos - 2));
        pos = close + 2;
        // The name follows the last colon, as in Reference; a tag without a colon has no filter
        // and is skipped.
        size_t last = tag.rfind(':');
        if (last == std::string_view::npos)
            continue;
        std::string_view filters = tag.substr(0, last);
        // Cloze must be a whole filter: the only one, the last, the first or one in the middle, as
        // in "cloze:F", "text:cloze:F", "cloze:text:F" and "a:cloze:b:F".
        bool cloze = filters == "cloze" || filters.ends_with(":cloze") ||
                     filters.starts_with("cloze:") || filters.find(":cloze:") != filters.npos;
        if (!cloze)
            continue;
        Found found = Lookup(Trim(tag.substr(last + 1)), card);
        for (int n : ClozeNumbers(found.value))
            numbers.insert(n);
    }
    return {numbers.begin(), numbers.end()};
}
