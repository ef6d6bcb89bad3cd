#pragma once
// AppendHtmlAsText's fast way beside its plain one, by name, so that the tests run the same
// cases through each; AppendHtmlAsText takes the fast way where the processor has it.

#include <string>
#include <string_view>

namespace html_paths {

// Runs of text found a byte at a time.
void AppendHtmlAsTextPlain(std::string_view html, std::string& out);
#if defined(__SSE2__)
// Runs of text found sixteen bytes a step; readAhead as for AppendHtmlAsText.
void AppendHtmlAsTextSse2(std::string_view html, std::string& out, bool readAhead);
#endif

} // namespace html_paths
