// The program's string table.

#include "resources/program_module.h"
#include "resources/string_ids.h"

namespace {

// Entries pair a number from StringId with UTF-16 text, and the table is fixed at compile time.
constexpr platform::StringResource ProgramStringTable[] = {
    {StringId::ProgramName, u"Varnok"},
    {StringId::CourseLoadingError, u"Course loading error"},
    {StringId::CourseSaveError, u"Course save error"},
    {StringId::FileMenu, u"File"},
    {StringId::CourseMenu, u"Course"},
    {StringId::NewButton, u"New"},
    {StringId::LessonMenu, u"Lesson"},
};

} // namespace

std::span<const platform::StringResource> ProgramStrings() {
    // The span points into the table without copying it; static storage keeps it valid.
    return ProgramStringTable;
}
