#include "tools/vkc/cloze.h"

#include <algorithm>
#include <cstddef>

namespace {

// Deeper openers are text: rendering recurses once a level.
constexpr size_t MaxDepth = 32;

// The text as a tree of plain pieces and deletions. Parsed in one pass with a stack, so that
// input full of unclosed openers stays linear: an opener never closed is kept as written.
struct Node {
    bool cloze = false;
    int number = 0;
    std::string text;          // a plain piece; for a deletion, its opener as written
    std::vector<size_t> parts; // a deletion's answer
    std::string hint;
    bool inHint = false;
};

struct Tree {
    std::vector<Node> nodes;
    std::vector<size_t> top;
};

// Reads "{{cN::" at pos; the number, and the length of the opener, or 0 when there is none.
size_t OpenerAt(std::string_view text, size_t pos, int& number) {
    if (text.compare(pos, 3, "{{c") != 0 && text.compare(pos, 3, "{{C") != 0)
        return 0;
    size_t at = pos + 3;
    int value = 0;
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || value == 0 || text.compare(at, 2, "::") != 0)
        return 0;
    number = value;
    return at + 2 - pos;
}

constexpr size_t TopLevel = size_t(-1);

std::vector<size_t>& PartsOf(Tree& tree, size_t owner) {
    return owner == TopLevel ? tree.top : tree.nodes[owner].parts;
}

// Appends a plain piece to the parts of owner (a deletion, or TopLevel). The parts are looked
// up after the node is added, since adding one may move the others.
void AppendText(Tree& tree, size_t owner, std::string_view piece) {
    std::vector<size_t>& parts = PartsOf(tree, owner);
    if (!parts.empty() && !tree.nodes[parts.back()].cloze) {
        tree.nodes[parts.back()].text.append(piece);
        return;
    }
    tree.nodes.push_back(Node{});
    tree.nodes.back().text.assign(piece);
    PartsOf(tree, owner).push_back(tree.nodes.size() - 1);
}

Tree Parse(std::string_view text) {
    Tree tree;
    std::vector<size_t> open;
    auto owner = [&] { return open.empty() ? TopLevel : open.back(); };
    size_t plainStart = 0;
    size_t pos = 0;
    auto flush = [&](size_t end) {
        if (end <= plainStart)
            return;
        std::string_view piece = text.substr(plainStart, end - plainStart);
        if (!open.empty() && tree.nodes[open.back()].inHint)
            tree.nodes[open.back()].hint.append(piece);
        else
            AppendText(tree, owner(), piece);
    };
    while (pos < text.size()) {
        size_t next = text.find_first_of("{}:", pos);
        if (next == std::string_view::npos)
            break;
        pos = next;
        int number = 0;
        size_t opener = text[pos] == '{' ? OpenerAt(text, pos, number) : 0;
        bool inHint = !open.empty() && tree.nodes[open.back()].inHint;
        if (opener != 0 && !inHint && open.size() < MaxDepth) {
            flush(pos);
            Node node;
            node.cloze = true;
            node.number = number;
            node.text.assign(text.substr(pos, opener));
            size_t parent = owner();
            tree.nodes.push_back(std::move(node));
            PartsOf(tree, parent).push_back(tree.nodes.size() - 1);
            open.push_back(tree.nodes.size() - 1);
            pos += opener;
            plainStart = pos;
        } else if (!open.empty() && text.compare(pos, 2, "}}") == 0) {
            flush(pos);
            open.pop_back();
            pos += 2;
            plainStart = pos;
        } else if (!open.empty() && !inHint && text.compare(pos, 2, "::") == 0) {
            flush(pos);
            tree.nodes[open.back()].inHint = true;
            pos += 2;
            plainStart = pos;
        } else {
            ++pos;
        }
    }
    flush(text.size());
    // Openers left open are text as written. An open deletion is always the last part of its
    // parent, since everything after its opener went into it.
    while (!open.empty()) {
        size_t index = open.back();
        open.pop_back();
        std::vector<size_t> parts = std::move(tree.nodes[index].parts);
        tree.nodes[index].cloze = false;
        std::vector<size_t>& parent = PartsOf(tree, owner());
        parent.insert(parent.end(), parts.begin(), parts.end());
        if (tree.nodes[index].inHint) {
            Node rest;
            rest.text = "::" + tree.nodes[index].hint;
            tree.nodes.push_back(std::move(rest));
            PartsOf(tree, owner()).push_back(tree.nodes.size() - 1);
        }
    }
    return tree;
}

void Render(const Tree& tree, const std::vector<size_t>& parts, int number, std::string& out) {
    for (size_t index : parts) {
        const Node& node = tree.nodes[index];
        if (!node.cloze) {
            out += node.text;
        } else if (node.number == number) {
            out += '[';
            out += node.hint.empty() ? std::string_view("...") : std::string_view(node.hint);
            out += ']';
        } else {
            Render(tree, node.parts, number, out);
        }
    }
}

void CollectNumbers(const Tree& tree, std::vector<int>& numbers) {
    for (const Node& node : tree.nodes)
        if (node.cloze)
            numbers.push_back(node.number);
}

} // namespace

std::vector<int> ClozeNumbers(std::string_view text) {
    std::vector<int> numbers;
    if (text.find("{{") == std::string_view::npos)
        return numbers;
    CollectNumbers(Parse(text), numbers);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::string ClozeQuestion(std::string_view text, int number) {
    Tree tree = Parse(text);
    std::string out;
    Render(tree, tree.top, number, out);
    return out;
}

std::string ClozeAnswer(std::string_view text) {
    return ClozeQuestion(text, 0);
}
