#pragma once
// A recorded sequence (messages, notifications, handler calls) checked against a table of
// expected rows, the way message-order tests read: each row must be the next recorded item,
// except an optional row, which may be missing (a message that some paths send and others
// not). Nothing may be left over.
//
// Want is a row type with `bool optional` and `bool Matches(const Got&) const`; Got and Want
// both print through operator<<. Each test area wraps this in a `MatchesSequence` of its own
// row types, so that a table is written as braced rows.

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <vector>

namespace test {

namespace sequence_detail {

// Whether got[at..] matches expected[row..]. An optional row that matches is tried both taken
// and skipped, so it never steals the item of a later required row.
template <typename Got, typename Want>
bool MatchFrom(const std::vector<Got>& got, const std::vector<Want>& expected, size_t at,
               size_t row) {
    if (row == expected.size())
        return at == got.size();
    const Want& want = expected[row];
    if (at < got.size() && want.Matches(got[at]) && MatchFrom(got, expected, at + 1, row + 1))
        return true;
    return want.optional && MatchFrom(got, expected, at, row + 1);
}

} // namespace sequence_detail

template <typename Got, typename Want>
::testing::AssertionResult SequenceMatches(const std::vector<Got>& got,
                                           const std::vector<Want>& expected) {
    if (sequence_detail::MatchFrom(got, expected, 0, 0))
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "expected:";
    for (const Want& row : expected)
        text << "\n  " << row << (row.optional ? "  (optional)" : "");
    text << "\nrecorded:";
    for (const Got& item : got)
        text << "\n  " << item;
    return ::testing::AssertionFailure() << text.str();
}

} // namespace test
