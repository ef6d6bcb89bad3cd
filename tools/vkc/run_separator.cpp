#include "tools/vkc/run_separator.h"

#include <vector>

#include "tools/vkc/delimited.h"

namespace {

// Characters that lists repeat to part A from B; '.' is left out, as "..." ends sentences.
bool IsRunCharacter(char c) {
    return std::string_view(":/\\|-=~*+_>#").find(c) != std::string_view::npos;
}

// How often line holds separator with no more of its character on either side.
size_t CountRuns(std::string_view line, std::string_view separator) {
    const char c = separator.front() == ' ' ? separator[1] : separator.front();
    size_t count = 0;
    size_t pos = 0;
    while ((pos = line.find(separator, pos)) != std::string_view::npos) {
        size_t end = pos + separator.size();
        bool alone = (pos == 0 || line[pos - 1] != c) && (end == line.size() || line[end] != c);
        if (alone && c == '/' && separator.front() != ' ' && pos > 0 && line[pos - 1] == ':')
            alone = false;
        if (alone) {
            ++count;
            pos = end;
        } else {
            ++pos;
        }
    }
    return count;
}

std::vector<std::string_view> DataLines(std::string_view sample) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < sample.size()) {
        size_t end = std::min(sample.find('\n', pos), sample.size());
        std::string_view line = sample.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || IsCategoryLine(line))
            continue;
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string DetectRunSeparator(std::string_view sample) {
    std::vector<std::string_view> lines = DataLines(sample);
    if (lines.empty())
        return {};
    bool cloze = false;
    for (std::string_view line : lines)
        cloze |= line.find("{{") != std::string_view::npos;
    // The candidates are the runs of the first line, in their order there.
    std::string_view first = lines.front();
    for (size_t pos = 0; pos < first.size();) {
        char c = first[pos];
        size_t end = pos;
        while (end < first.size() && first[end] == c)
            ++end;
        size_t length = end - pos;
        // A lone dash or equals sign parts A from B only with spaces around it ("Hund - dog";
        // "Wal-Hai" is one word).
        bool lone = length == 1 && (c == '-' || c == '=');
        if ((length >= 2 || lone) && IsRunCharacter(c) && !(c == ':' && length == 2 && cloze)) {
            std::string run(first.substr(pos, length));
            std::string spaced = " " + run + " ";
            for (const std::string& candidate : {spaced, lone ? spaced : run}) {
                size_t times = CountRuns(first, candidate);
                if (times == 0)
                    continue;
                bool steady = true;
                for (std::string_view line : lines)
                    steady = steady && CountRuns(line, candidate) == times;
                if (steady)
                    return candidate;
            }
        }
        pos = end;
    }
    return {};
}
