// The program's string table.

#include "resources/program_module.h"

namespace {

// The numbers from 40003 up are captions that the menu-bar buttons refer to, so both tables must
// change together.
constexpr platform::StringResource ProgramStringTable[] = {
    {100, u"Varnok"},
    {2000, u"Course loading error"},
    {2001, u"Course save error"},
    {40003, u"File"},
    {40017, u"Course"},
    {40018, u"New"},
    {40028, u"Lesson"},
};

} // namespace

std::span<const platform::StringResource> ProgramStrings() {
    return ProgramStringTable;
}
