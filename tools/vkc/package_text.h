#pragma once
// The texts of a course as fields of the packages `vkc export` writes, and back.

#include <string>
#include <string_view>

// The note type the export writes; an import knows its notes by it and takes their texts back
// exactly as they were.
constexpr std::string_view ExportNoteTypeName = "Varnok Front/Back";

// A text of a course as a field: HTML-escaped, line breaks as <br>.
std::string ExportField(std::u16string_view text);
// The same for the text in UTF-8, appended to out.
void AppendExportField(std::string_view utf8, std::string& out);
// The inverse of ExportField; false when html holds anything ExportField does not write.
bool ExactFieldText(std::string_view html, std::string& text);
