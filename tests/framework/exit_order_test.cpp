#include "framework/modeless_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* const Marker = reinterpret_cast<void*>(uintptr_t{0x5e1f});
bool report = false;

// Registered during static initialisation, as the application's own exit handlers are: the
// list must still be alive when it runs.
void UseTheListAtExit() {
    ModelessList.Remove(Marker);
    if (report)
        std::fprintf(stderr, "list holds %d\n", ModelessList.size);
}
const bool registered = (std::atexit(UseTheListAtExit), true);

TEST(ModelessListTest, OutlivesTheExitHandlersOfStaticObjects) {
    ASSERT_TRUE(registered);
    EXPECT_EXIT(
        {
            report = true;
            ModelessList.Add(Marker);
            ModelessList.Add(nullptr);
            ModelessList.Add(Marker);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "list holds 1");
}

} // namespace
