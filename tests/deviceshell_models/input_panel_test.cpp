/*
 * Tests the InputPanel model by itself, with no window system behind it: showing and hiding, the
 * query record, the dialog flags that keep the panel down, and the window events that apply them
 * again. Window handles are made-up values that serve only to tell one window from another. The
 * last test pins the field offsets of the shell records for both pointer widths, since callers and
 * shell have to agree on them byte for byte.
 */
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/menu_bar_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// What the window framework's fit computes from the query: the visible desktop, less the
// menu bar unless the panel is both on and docked.
Point FitSize(const InputPanelInfo& info, int32_t menuBarHeight) {
    Point size{info.visibleDesktop.Width(), info.visibleDesktop.Height()};
    // With the panel up, the desktop already ends at its top, above the menu bar, so 214 - 26 =
    // 188 stands as it is. With the panel off the desktop reaches down to 320, and the bar comes
    // off: 294 - 26 = 268.
    const uint32_t onAndDocked = InputPanelFlag::On | InputPanelFlag::Docked;
    if ((info.flags & onAndDocked) != onAndDocked)
        size.y -= menuBarHeight;
    return size;
}

TEST(InputPanel, QueryWithThePanelOnAndOff) {
    struct Case {
        const char* name;
        uint32_t show;
        uint32_t flags;
        Rect visible;
        Point fit;
    };
    const Case cases[] = {
        // The space between the two bars: a full-screen page's 240 x 268.
        {"off", InputPanelShow::Off, InputPanelFlag::Docked, {0, 26, 240, 320}, {240, 268}},
        // The panel stands right above the menu bar; the desktop ends at its top.
        {"on",
         InputPanelShow::On,
         InputPanelFlag::On | InputPanelFlag::Docked,
         {0, 26, 240, 214},
         {240, 188}},
    };
    // One panel goes through both cases, so the second also checks the change from off to on.
    InputPanel panel;
    for (const Case& c : cases) {
        ASSERT_TRUE(panel.Show(c.show)) << c.name;
        InputPanelInfo info;
        std::memset(static_cast<void*>(&info), 0xCD, sizeof info); // stale bytes to overwrite
        // The fill has wiped out the size the record was built with, and Query refuses a record
        // with a wrong one.
        info.size = sizeof(InputPanelInfo);
        ASSERT_TRUE(panel.Query(&info)) << c.name;
        EXPECT_EQ(info.size, sizeof(InputPanelInfo)) << c.name;
        EXPECT_EQ(info.flags, c.flags) << c.name;
        EXPECT_EQ(info.visibleDesktop, c.visible) << c.name;
        // The panel's place is reported alike whether it is up or down: 80 high, ending at 294
        // where the menu bar starts.
        EXPECT_EQ(info.panel, (Rect{0, 214, 240, 294})) << c.name;
        EXPECT_EQ(info.imageDataSize, 0u) << c.name;
        EXPECT_EQ(info.imageData, nullptr) << c.name;
        EXPECT_EQ(FitSize(info, 26), c.fit) << c.name;
    }
}

TEST(InputPanel, RefusedCalls) {
    InputPanel panel;
    // With the panel up a query would write nonzero flags, so the zeros found below prove that a
    // refused record was not touched.
    panel.Show(InputPanelShow::On);

    // A record whose size is not this record's is left alone.
    for (uint32_t size : {0u, 48u - 4u, static_cast<uint32_t>(sizeof(InputPanelInfo)) + 4u}) {
        // The sizes tried are zero, 44, and four bytes more than the real record: too short and
        // too long are refused alike.
        InputPanelInfo info{};
        info.size = size;
        EXPECT_FALSE(panel.Query(&info)) << size;
        EXPECT_EQ(info.flags, 0u) << size;
        EXPECT_EQ(info.visibleDesktop, Rect{}) << size;
    }
    EXPECT_FALSE(panel.Query(nullptr));

    // Show takes 1 or 0 only.
    EXPECT_FALSE(panel.Show(2));
    // A refused value must leave the state alone. It is tried once with the panel up and once with
    // it down, so a refusal that forced either state would be noticed.
    EXPECT_TRUE(panel.Shown());
    EXPECT_TRUE(panel.Show(InputPanelShow::Off));
    EXPECT_FALSE(panel.Show(0xFFFFFFFFu));
    EXPECT_FALSE(panel.Shown());
}

TEST(InputPanel, KeptDownByTheDialogInitialisation) {
    WindowHandle page = reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(0x100));
    WindowHandle other = reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(0x200));
    using namespace DialogInitFlag;
    struct Case {
        const char* name;
        DialogInitRecord record;
        bool shownAfter;
        bool keptDown;
    };
    // The panel-down flag does two things: it hides the panel at once and it makes the panel
    // remember the window. Both depend on the mask, so the last case, with the flag set but the
    // mask 0, changes nothing.
    const Case cases[] = {
        {"the main page",
         {DialogInitMask::Flags, page, DoneButton | FullScreen | InputPanelDown},
         false,
         true},
        {"another dialog", {DialogInitMask::Flags, page, DoneButton | FullScreen}, true, false},
        {"flags not valid", {0, page, InputPanelDown}, true, false},
    };
    for (const Case& c : cases) {
        // A new panel for each case, since the window remembered in the first would otherwise
        // still be kept down in the others.
        InputPanel panel;
        panel.Show(InputPanelShow::On);
        panel.ApplyDialogInit(c.record);
        EXPECT_EQ(panel.Shown(), c.shownAfter) << c.name;
        EXPECT_EQ(panel.KeptDown(page), c.keptDown) << c.name;
    }

    // Coming back to the page puts the panel down again; another window does not.
    InputPanel panel;
    panel.ApplyDialogInit({DialogInitMask::Flags, page, InputPanelDown});
    // Showing the panel does not make it forget the page; the activation below still brings it
    // down.
    panel.Show(InputPanelShow::On);
    panel.WindowActivated(other);
    EXPECT_TRUE(panel.Shown());
    panel.WindowActivated(page);
    EXPECT_FALSE(panel.Shown());
    // Destroying the window has to drop the memory of it, or a later window with the same handle
    // value would lose its panel for no reason.
    panel.WindowDestroyed(page);
    panel.Show(InputPanelShow::On);
    panel.WindowActivated(page);
    EXPECT_TRUE(panel.Shown());
}

TEST(ShellRecords, FieldOrderAndWidths) {
    const bool wide = sizeof(void*) == 8;
    struct Case {
        const char* field;
        size_t offset;
        size_t on32; // the device's offsets
        size_t on64; // each pointer field widened and aligned
    };
    // The wide offsets follow from 8-byte pointers on 8-byte boundaries. The image data would
    // start at 40 + 4 = 44 but moves to 48, which makes the panel record 56 bytes. In the init
    // record the flags end at 20, and padding rounds the size up to 24.
    const Case cases[] = {
        {"panel size", offsetof(InputPanelInfo, size), 0, 0},
        {"panel flags", offsetof(InputPanelInfo, flags), 4, 4},
        {"panel visible desktop", offsetof(InputPanelInfo, visibleDesktop), 8, 8},
        {"panel rectangle", offsetof(InputPanelInfo, panel), 24, 24},
        {"panel image size", offsetof(InputPanelInfo, imageDataSize), 40, 40},
        {"panel image data", offsetof(InputPanelInfo, imageData), 44, 48},
        {"panel record", sizeof(InputPanelInfo), 48, 56},
        {"bar size", offsetof(MenuBarCreateRecord, size), 0, 0},
        {"bar parent", offsetof(MenuBarCreateRecord, parent), 4, 8},
        {"bar flags", offsetof(MenuBarCreateRecord, flags), 8, 16},
        {"bar resource", offsetof(MenuBarCreateRecord, menuBarId), 12, 20},
        {"bar instance", offsetof(MenuBarCreateRecord, instance), 16, 24},
        {"bar bitmap", offsetof(MenuBarCreateRecord, bitmapId), 20, 32},
        {"bar images", offsetof(MenuBarCreateRecord, imageCount), 24, 36},
        {"bar window", offsetof(MenuBarCreateRecord, menuBar), 28, 40},
        {"bar record", sizeof(MenuBarCreateRecord), 32, 48},
        {"init mask", offsetof(DialogInitRecord, mask), 0, 0},
        {"init dialog", offsetof(DialogInitRecord, dialog), 4, 8},
        {"init flags", offsetof(DialogInitRecord, flags), 8, 16},
        {"init record", sizeof(DialogInitRecord), 12, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, wide ? c.on64 : c.on32) << c.field;
    // A newly built record already carries its own size, so callers need not fill it in.
    EXPECT_EQ(MenuBarCreateRecord{}.size, sizeof(MenuBarCreateRecord));
    EXPECT_EQ(InputPanelInfo{}.size, sizeof(InputPanelInfo));
}

} // namespace
} // namespace platform
