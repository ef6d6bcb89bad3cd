#include "framework_support.h"

#include "platform/core/focus.h"
#include "platform/core/styles.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/exit_report.h"
#include "platform/system/last_error.h"
#include "platform/system/named_mutex.h"
#include "platform/system/runtime_folder.h"

#include <cstdlib>
#include <filesystem>

using namespace platform;
using fwtest::Events;

namespace {

using Log = std::vector<std::string>;

// Each test takes the start mutex in a runtime folder of its own, so no copy of the program
// and no other test shares it.
class AppBaseTest : public fwtest::FrameworkTest {
protected:
    AppBaseTest() {
        // mkdtemp, not a name from an address: tests run in parallel processes whose fixtures
        // may sit at the same address.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "framework-app-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            folder_ = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        oldRuntime_ = old ? old : "";
        hadRuntime_ = old != nullptr;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    ~AppBaseTest() override {
        if (hadRuntime_)
            setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;

private:
    std::string oldRuntime_;
    bool hadRuntime_ = false;
};

TEST_F(AppBaseTest, ConstructionSetsTheApplication) {
    EXPECT_EQ(TheApp, &app);
    EXPECT_EQ(app.accelerators, nullptr);
    EXPECT_EQ(app.mainWindow, nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppBaseTest, StartsAsTheOnlyCopy) {
    fwtest::LoggingWindow page("page");
    page.Create(0, nullptr, u"untitled", Style::Popup, 0, 26, 240, 268, nullptr, nullptr);
    app.toCreate = &page;
    Events().clear();
    EXPECT_TRUE(app.InitInstance(nullptr, u"course.vkc", 5));
    EXPECT_EQ(Events(), Log{"CreateMainWindow"});
    // The main window carries the program's name, and stays hidden whatever the show command.
    char16_t title[32];
    GetWindowText(page.GetHandle(), title, 32);
    EXPECT_EQ(std::u16string(title), u"Varnok");
    EXPECT_FALSE(IsWindowVisible(page.GetHandle()));
}

TEST_F(AppBaseTest, NoMainWindowRefusesTheStart) {
    EXPECT_FALSE(app.InitInstance(nullptr, nullptr, 0));
    EXPECT_EQ(Events(), Log{"CreateMainWindow"});
}

TEST_F(AppBaseTest, ASecondCopyBringsTheFirstForward) {
    // The running copy: its mutex and its window titled with the program's name.
    ASSERT_NE(CreateNamedMutex(StartMutexName), nullptr);
    ASSERT_EQ(GetLastError(), ErrorCode::Success);
    const WindowHandle running =
        MakeWindow(0, fwtest::PlainClass, u"Varnok", Style::Popup | Style::Visible, 0, 26, 240, 268,
                   nullptr, nullptr, nullptr, nullptr);
    const WindowHandle other =
        MakeWindow(0, fwtest::PlainClass, u"Other", Style::Popup | Style::Visible, 0, 26, 240, 268,
                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(ForegroundWindow(), other);
    fwtest::LoggingWindow page("page");
    app.toCreate = &page;

    EXPECT_FALSE(app.InitInstance(nullptr, nullptr, 5));
    EXPECT_EQ(ForegroundWindow(), running);
    EXPECT_TRUE(Events().empty()); // no main window was made
    EXPECT_EQ(app.mainWindow, nullptr);

    // Without a window of that title the start is refused all the same.
    DestroyWindow(running);
    EXPECT_FALSE(app.InitInstance(nullptr, nullptr, 5));
    EXPECT_EQ(ForegroundWindow(), other);
}

TEST_F(AppBaseTest, RunOffersMessagesToModelessDialogs) {
    fwtest::LoggingDialog gone("gone");
    ASSERT_TRUE(gone.CreateModeless(fwtest::VisibleDialog, nullptr, nullptr));
    DestroyWindow(gone.GetHandle()); // its handle stays listed and is offered in vain
    fwtest::LoggingDialog page("page");
    ASSERT_TRUE(page.CreateModeless(fwtest::VisibleDialog, nullptr, nullptr));
    ASSERT_EQ(ModelessList.size, 2);
    const WindowHandle plain = MakeWindow(0, fwtest::PlainClass, u"", Style::Popup, 0, 0, 1, 1,
                                          nullptr, nullptr, nullptr, nullptr);
    Events().clear();

    // Enter on the page's focused OK button is a dialog key: the dialog message step takes it.
    frontend.QueueKey(Key::Enter);
    frontend.QueueStep([&] {
        PostMessage(plain, Msg::User, 3, 0);
        PostQuit(7);
    });
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(Events(), (Log{"page OnOK", "page OnCommand 1 0 handled", "plain 3"}));
}

// A copy that cannot take the lock (here its name is a folder) would let a second one run: it
// refuses to start and says why once the terminal is back.
TEST_F(AppBaseTest, NoLockForTheOnlyCopyRefusesTheStartWithTheReason) {
    std::filesystem::create_directory(folder_ / (RuntimeFileName(StartMutexName) + ".lock"));
    (void)TakeExitReport();
    fwtest::LoggingWindow page("page");
    app.toCreate = &page;
    EXPECT_FALSE(app.InitInstance(nullptr, nullptr, 5));
    EXPECT_TRUE(Events().empty());
    const std::vector<std::string> report = TakeExitReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].find("not started: the lock that keeps a second copy from running"),
              std::string::npos)
        << report[0];
    EXPECT_NE(report[0].find(folder_.string()), std::string::npos) << report[0];
}

} // namespace
