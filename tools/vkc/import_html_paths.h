#pragma once
// AppendHtmlAsText's fast way beside its plain one, by name, so that the tests run the same
// cases through each; AppendHtmlAsText takes the fast way where the processor has it.

#include <cstddef>
#include <string>
#include <string_view>

namespace html_paths {

// Runs of text found a byte at a time.
void AppendHtmlAsTextPlain(std::string_view html, std::string& out);
#if defined(__SSE2__)
// Runs of text found sixteen bytes a step; readAhead as for AppendHtmlAsText.
void AppendHtmlAsTextSse2(std::string_view html, std::string& out, bool readAhead);
#endif

// SimpleHtmlText's making of a text with runs of spaces: each run one space, none at the ends;
// returns the bytes written at out, which has room for text.size() + 16. A byte at a time, or
// sixteen a step (text followed by 15 readable bytes; SSSE3, found at run time).
size_t CollapseSpacesPlain(std::string_view text, char* out);
#if defined(__SSE2__)
size_t CollapseSpacesSsse3(std::string_view text, char* out);
#endif

} // namespace html_paths
