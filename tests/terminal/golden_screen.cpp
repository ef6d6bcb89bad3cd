/*
 * Compares a captured terminal screen with a stored text, or rewrites that text when an
 * environment variable asks for it. ScreenIsGolden is the entry point: it polls the session until
 * the rows match and otherwise reports the differing rows of the last capture. Comparing,
 * reporting and rewriting share one row matcher, so a row that passes the check is also one that
 * keeps its masks on an update. Captured rows lose their trailing spaces before they are matched,
 * while golden rows are used exactly as stored.
 */
#include "tests/terminal/golden_screen.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

const std::string MaskSign = "¤";
// Internally each mask sign becomes one byte that no captured row holds.
const char Mask = '\x01';

// The sign takes two bytes in UTF-8, so it is compared and skipped as a whole. With a single byte
// in its place, the matcher can step through both texts byte by byte.
std::string Masked(const std::string& golden) {
    std::string masked;
    for (size_t i = 0; i < golden.size();) {
        if (golden.compare(i, MaskSign.size(), MaskSign) == 0) {
            masked += Mask;
            i += MaskSign.size();
        } else {
            masked += golden[i++];
        }
    }
    return masked;
}

std::string TrimmedRight(std::string row) {
    while (!row.empty() && row.back() == ' ')
        row.pop_back();
    return row;
}

std::vector<std::string> Trimmed(const std::vector<std::string>& rows) {
    std::vector<std::string> trimmed;
    for (const std::string& row : rows)
        trimmed.push_back(TrimmedRight(row));
    return trimmed;
}

// A glob match where each run of masks is a wildcard; backtracks to the last wildcard only.
bool RowMatches(const std::string& goldenRow, const std::string& row) {
    // Example: golden "a¤c" against "abbc". After the "a" the mask is noted with starG at "c" and
    // starR at 1; "c" fails on each "b", so the mask takes one more byte each time until "c" meets
    // the last byte.
    const std::string golden = Masked(goldenRow);
    size_t g = 0, r = 0;
    size_t starG = std::string::npos, starR = 0;
    while (r < row.size()) {
        // The mask is tested before the literal comparison, so that it starts out matching nothing
        // and grows only when a later byte fails.
        if (g < golden.size() && golden[g] == Mask) {
            while (g < golden.size() && golden[g] == Mask)
                ++g;
            starG = g;
            starR = r;
        } else if (g < golden.size() && golden[g] == row[r]) {
            ++g;
            ++r;
        } else if (starG != std::string::npos) {
            // Go back to just after the last mask and let it cover one byte more. Earlier masks
            // need no retry, since their first fit leaves the most text for what follows.
            g = starG;
            r = ++starR;
        } else {
            return false;
        }
    }
    // Masks at the end may stand for nothing; any literal still left over means that the row was
    // too short.
    while (g < golden.size() && golden[g] == Mask)
        ++g;
    return g == golden.size();
}

std::string GoldenPath(const std::string& name) {
    return std::string(VARNOK_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".txt";
}

std::vector<std::string> ReadGolden(const std::string& name) {
    std::vector<std::string> rows;
    // A missing file gives no rows, which ScreenIsGolden reports as an absent golden. Binary mode
    // keeps the bytes as they are.
    std::ifstream file(GoldenPath(name), std::ios::binary);
    std::string line;
    while (std::getline(file, line))
        rows.push_back(line);
    return rows;
}

bool Updating() {
    const char* update = std::getenv("VARNOK_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// Writes the screen once it has settled, keeping the golden rows (and their masks) that match.
testing::AssertionResult WriteGolden(const TmuxSession& tmux, const std::string& name) {
    std::vector<std::string> previous;
    // Settled means two captures in a row are equal. The pause sits inside the predicate so that
    // time passes between them; without it two quick polls could agree in the middle of a redraw.
    tmux.WaitFor([&](const std::vector<std::string>& rows) {
        bool settled = rows == previous;
        previous = rows;
        if (!settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return settled;
    });
    std::vector<std::string> rows = Trimmed(previous);
    // This must be read before the output stream below is opened, because opening truncates the
    // same file and the masks would be lost.
    const std::vector<std::string> golden = ReadGolden(name);
    std::ofstream file(GoldenPath(name), std::ios::binary);
    for (size_t i = 0; i < rows.size(); ++i)
        file << (i < golden.size() && RowMatches(golden[i], rows[i]) ? golden[i] : rows[i]) << '\n';
    if (!file)
        return testing::AssertionFailure() << "cannot write " << GoldenPath(name);
    return testing::AssertionSuccess() << "wrote " << GoldenPath(name);
}

} // namespace

bool ScreenMatches(const std::vector<std::string>& golden, const std::vector<std::string>& rows) {
    if (golden.size() != rows.size())
        return false;
    // The equal sizes checked above make both indexes valid. A golden row that ends in a literal
    // space can never match, since the captured row is trimmed.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!RowMatches(golden[i], TrimmedRight(rows[i])))
            return false;
    return true;
}

std::string ScreenDiff(const std::vector<std::string>& golden,
                       const std::vector<std::string>& rows) {
    std::string diff;
    const size_t count = std::max(golden.size(), rows.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string expected = i < golden.size() ? golden[i] : "(no row)";
        const std::string actual = i < rows.size() ? TrimmedRight(rows[i]) : "(no row)";
        // The size tests keep the "(no row)" filler from being matched as if it were screen text.
        if (i < golden.size() && i < rows.size() && RowMatches(expected, actual))
            continue;
        diff += "row " + std::to_string(i) + "\n  expected: " + expected +
                "\n  actual:   " + actual + "\n";
    }
    return diff;
}

testing::AssertionResult ScreenIsGolden(const TmuxSession& tmux, const std::string& name) {
    if (Updating())
        return WriteGolden(tmux, name);
    const std::vector<std::string> golden = ReadGolden(name);
    if (golden.empty())
        return testing::AssertionFailure()
               << "no golden " << GoldenPath(name) << " (VARNOK_UPDATE_GOLDEN=1 writes it)";
    // Kept outside the predicate so that the diff can show the last rows seen when the wait gives
    // up.
    std::vector<std::string> last;
    if (tmux.WaitFor([&](const std::vector<std::string>& rows) {
            last = rows;
            return ScreenMatches(golden, rows);
        }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "screen differs from " << GoldenPath(name) << "\n"
                                       << ScreenDiff(golden, last);
}
