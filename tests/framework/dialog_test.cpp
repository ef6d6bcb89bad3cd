#include "framework_support.h"

#include "platform/core/focus.h"
#include "platform/dialogs/dialogs.h"

using namespace platform;
using fwtest::Events;

namespace {

using Log = std::vector<std::string>;

class DialogTest : public fwtest::FrameworkTest {
protected:
    // A modeless dialog from the visible template, attached to object.
    WindowHandle Open(Dialog& object) {
        EXPECT_TRUE(object.CreateModeless(fwtest::VisibleDialog, nullptr, nullptr));
        // Creating a logging dialog already records its OnInitDialog and OnMessage 272 entries.
        // Dropping them here leaves only what the test itself sends.
        Events().clear();
        return object.GetHandle();
    }
};

// OnOK / OnCancel run first, and only for the button codes 0 and 4096; OnCommand then sees the
// handled flag they set.
TEST_F(DialogTest, CommandsOneAndTwo) {
    const struct {
        uint16_t id;
        uint16_t code;
        Log expected;
        // Expected message-result slot: 1 where OnOK or OnCancel ran, 0 elsewhere. LoggingDialog's
        // OnCommand never sets the flag itself, so a 1 can't come from there.
        LParam stored;
    } cases[] = {
        {1, 0, {"dialog OnOK", "dialog OnCommand 1 0 handled"}, 1},
        {1, 4096, {"dialog OnOK", "dialog OnCommand 1 4096 handled"}, 1},
        {1, 1, {"dialog OnCommand 1 1"}, 0},
        {2, 0, {"dialog OnCancel", "dialog OnCommand 2 0 handled"}, 1},
        {2, 4096, {"dialog OnCancel", "dialog OnCommand 2 4096 handled"}, 1},
        {2, 768, {"dialog OnCommand 2 768"}, 0},
        {10, 0, {"dialog OnCommand 10 0"}, 0},
        {10, 4096, {"dialog OnCommand 10 4096"}, 0},
    };
    // endOnOkCancel stays false, so OnOK and OnCancel only log and this one dialog survives all
    // the rows.
    fwtest::LoggingDialog object;
    const WindowHandle dialog = Open(object);
    for (const auto& c : cases) {
        Events().clear();
        SendMessage(dialog, Msg::Command, MakeWParam(c.id, c.code), 0);
        EXPECT_EQ(Events(), c.expected) << c.id << " " << c.code;
        // Row {1, 1} follows rows that stored 1 and expects 0, so a value left over from the
        // previous command would show.
        EXPECT_EQ(GetWindowSlot(dialog, DialogLong::MessageResult), c.stored);
    }
}

TEST_F(DialogTest, DefaultOkAndCancelEndTheDialog) {
    const struct {
        uint16_t id;
        uint16_t code;
        LResult end;
    } cases[] = {{1, 0, 1}, {2, 0, 2}, {1, 4096, 1}, {2, 4096, 2}};
    for (const auto& c : cases) {
        // A plain Dialog, because LoggingDialog's overrides would swallow the default ending.
        Dialog object;
        // Queued before DoModal, which returns only once the dialog has ended. The handle is read
        // inside the step, when the window exists.
        frontend.QueueStep(
            [&] { SendMessage(object.GetHandle(), Msg::Command, MakeWParam(c.id, c.code), 0); });
        // The command id becomes the result: {2, 4096} makes DoModal return 2.
        EXPECT_EQ(object.DoModal(fwtest::VisibleDialog, nullptr), c.end);
        EXPECT_EQ(object.modal, 1);
        EXPECT_EQ(object.templateId, fwtest::VisibleDialog);
        EXPECT_EQ(object.handle, nullptr); // detached when the window went
    }
    // No step is queued: 299 names no template in the test module, so the call has to return -1 by
    // itself.
    Dialog missing;
    EXPECT_EQ(missing.DoModal(fwtest::MissingDialog, nullptr), -1);
}

TEST_F(DialogTest, MessageResults) {
    fwtest::LoggingDialog object;
    // CtlColorEdit and Msg::User + 8 are left out on purpose, as the unhandled counterparts
    // checked below.
    object.handles = {Msg::CtlColorStatic, Msg::CtlColorButton, Msg::User + 7};
    object.messageAnswer = 4242;
    const WindowHandle dialog = Open(object);

    // A colour query answered by OnMessage reaches the platform as the answer.
    EXPECT_EQ(SendMessage(dialog, Msg::CtlColorStatic, 0, 0), 4242);
    EXPECT_EQ(SendMessage(dialog, Msg::CtlColorButton, 0, 0), 4242);
    // One that is left alone gets the default colour, not a stale answer.
    EXPECT_NE(SendMessage(dialog, Msg::CtlColorEdit, 0, 0), 4242);

    // Outside the direct set the procedure answers 0 and stores whether it was handled.
    EXPECT_EQ(DialogProc(dialog, Msg::User + 7, 0, 0), 0);
    // The 4242 from OnMessage is dropped for this message; only the fact that it was handled
    // survives, as 1.
    EXPECT_EQ(GetWindowSlot(dialog, DialogLong::MessageResult), 1);
    // Not in handles, so the slot has to fall from 1 back to 0.
    EXPECT_EQ(DialogProc(dialog, Msg::User + 8, 0, 0), 0);
    EXPECT_EQ(GetWindowSlot(dialog, DialogLong::MessageResult), 0);
}

// In the rows, full follows fullScreen, while mainPage moves kept and panel in opposite
// directions: 0 gives kept=0 panel=1, and 1 gives kept=1 panel=0. The count bars=1 holds even with
// an own bar, because the handler logs before it makes that bar.
TEST_F(DialogTest, InitialisationOrderAndResult) {
    const struct {
        int32_t fullScreen;
        int32_t mainPage;
        bool initAnswer;
        uint32_t ownBar;
        Log expected;
    } cases[] = {
        {1, 0, true, 0, {"dialog OnInitDialog bars=1 done=1 full=1 kept=0 panel=1"}},
        {1,
         1,
         true,
         fwtest::TestMenuBar,
         {"dialog OnInitDialog bars=1 done=1 full=1 kept=1 panel=0"}},
        {0, 0, false, 0, {"dialog OnInitDialog bars=1 done=1 full=0 kept=0 panel=1"}},
        {0, 1, true, 0, {"dialog OnInitDialog bars=1 done=1 full=0 kept=1 panel=0"}},
    };
    for (const auto& c : cases) {
        fwtest::LoggingDialog object;
        // These fields must be set before CreateModeless, since OnInitDialog reads or reports
        // their effect during that call.
        object.fullScreen = c.fullScreen;
        object.mainPage = c.mainPage;
        object.initAnswer = c.initAnswer;
        object.ownMenuBar = c.ownBar;
        // Whatever OnMessage answers for 272, the result is OnInitDialog's.
        object.handles = {Msg::InitDialog};
        object.messageAnswer = 99;
        Events().clear();
        ASSERT_TRUE(object.CreateModeless(fwtest::HiddenDialog, nullptr, nullptr));
        const WindowHandle dialog = object.GetHandle();
        Log expected = c.expected;
        // OnMessage still receives 272, but after OnInitDialog.
        expected.push_back("dialog OnMessage 272");
        EXPECT_EQ(Events(), expected);
        // The empty bar is made for every dialog and not kept; a dialog's own bar is.
        const std::vector<size_t> bars =
            c.ownBar ? std::vector<size_t>{0, 1} : std::vector<size_t>{0};
        // Bars are counted by buttons and sorted, so {0, 1} means the empty bar plus the dialog's
        // own one-button bar.
        EXPECT_EQ(fwtest::ShellView::MenuBarsOf(dialog), bars);
        EXPECT_EQ(object.menuBar != nullptr, c.ownBar != 0);
        // Calling the procedure directly exposes the raw answer, which creation hides: the row
        // with initAnswer false gives 0, not 99. This comes after the bar checks because it runs
        // OnInitDialog again, which would ask for another own bar.
        EXPECT_EQ(DialogProc(dialog, Msg::InitDialog, 0, reinterpret_cast<LParam>(&object)),
                  c.initAnswer ? 1 : 0);
    }
}

TEST_F(DialogTest, NothingReachesHandlersBeforeInitialisationOrAfterDestruction) {
    fwtest::LoggingDialog object;
    object.handles = {Msg::User};
    const WindowHandle dialog = Open(object);
    // While the window lives, its user slot leads back to the object.
    EXPECT_EQ(reinterpret_cast<Dialog*>(GetWindowSlot(dialog, DialogLong::User)), &object);

    DestroyWindow(dialog);
    EXPECT_EQ(object.handle, nullptr);
    EXPECT_EQ(object.GetHandle(), nullptr);
    // The object can be run again; a stray message to another dialog window reaches nothing.
    const WindowHandle other = CreateDialogFromTemplate(
        fwtest::TestModule(), FindDialogTemplate(fwtest::TestModule(), fwtest::HiddenDialog),
        nullptr, DialogProc, 0);
    ASSERT_NE(other, nullptr);
    Events().clear();
    // This window was created with parameter 0 and so has no object. Command 1 would otherwise log
    // OnOK, but here the answer is 0 and the log stays empty.
    EXPECT_EQ(DialogProc(other, Msg::Command, MakeWParam(1, 0), 0), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(object.CreateModeless(fwtest::VisibleDialog, nullptr, nullptr));
    EXPECT_NE(object.GetHandle(), dialog);
}

TEST_F(DialogTest, NotificationRouting) {
    fwtest::LoggingDialog object;
    const WindowHandle dialog = Open(object);
    fwtest::LoggingWindow attached("control");
    const WindowHandle withObject = DialogItem(dialog, 10);
    // The slot holds a plain integer, so the pointer must become a Wnd* before the cast; the type
    // can't be adjusted afterwards.
    SetWindowSlot(withObject, WindowLong::UserData,
                  reinterpret_cast<LParam>(static_cast<Wnd*>(&attached)));
    const WindowHandle plain = DialogItem(dialog, 1);

    // The source decides who hears the notification: its own object if it has one, otherwise the
    // dialog. With a null source nobody does, not even the dialog.
    const struct {
        WindowHandle source;
        Log expected;
    } cases[] = {
        {withObject, {"control OnNotify -101"}},
        {plain, {"dialog OnNotify -101"}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        Events().clear();
        Notify(dialog, c.source, -101);
        EXPECT_EQ(Events(), c.expected);
    }
    // A handled notification is stored as handled.
    object.markNotifyHandled = true;
    NotifyHeader header{plain, 1, 5};
    // The procedure is called directly to see its own return of 0 apart from the stored flag.
    EXPECT_EQ(DialogProc(dialog, Msg::Notify, 1, reinterpret_cast<LParam>(&header)), 0);
    EXPECT_EQ(GetWindowSlot(dialog, DialogLong::MessageResult), 1);
}

TEST_F(DialogTest, DoModalWithoutOwnerUsesTheMainWindow) {
    fwtest::LoggingDialog page("page");
    ASSERT_TRUE(page.CreateModeless(fwtest::VisibleDialog, nullptr, nullptr));
    // Stands in as owner when DoModal is given none.
    app.mainWindow = &page;

    fwtest::LoggingDialog box("box");
    // Without this, OnCancel would only log and the modal loop would never end.
    box.endOnOkCancel = true;
    WindowHandle owner = nullptr;
    bool pageDisabled = false;
    // Owner and disabled state exist only during the run, so they are sampled inside the step and
    // checked afterwards.
    frontend.QueueStep([&] {
        owner = GetParent(box.GetHandle());
        pageDisabled = !IsWindowEnabled(page.GetHandle());
        SendMessage(box.GetHandle(), Msg::Command, MakeWParam(2, 0), 0);
    });
    EXPECT_EQ(box.DoModal(fwtest::VisibleDialog, nullptr), 2);
    EXPECT_EQ(owner, page.GetHandle());
    EXPECT_TRUE(pageDisabled);
    EXPECT_TRUE(IsWindowEnabled(page.GetHandle()));
}

// The objects are held by pointer so that each can be destroyed at a chosen moment, before or
// after its window.
TEST_F(DialogTest, ModelessDialogsAreListedUntilTheirObjectGoes) {
    auto first = std::make_unique<fwtest::LoggingDialog>("first");
    auto second = std::make_unique<fwtest::LoggingDialog>("second");
    ASSERT_TRUE(first->CreateModeless(fwtest::VisibleDialog, nullptr, nullptr));
    // An explicit module here and a null one above both lead to the test module's templates.
    ASSERT_TRUE(second->CreateModeless(fwtest::HiddenDialog, nullptr, fwtest::TestModule()));
    EXPECT_EQ(second->modal, 0);
    EXPECT_EQ(second->templateId, fwtest::HiddenDialog);
    EXPECT_FALSE(IsWindowVisible(second->GetHandle())); // the template decides
    const WindowHandle firstWindow = first->GetHandle();
    const WindowHandle secondWindow = second->GetHandle();
    ASSERT_EQ(ModelessList.size, 2);
    EXPECT_EQ(ModelessList.data[0], firstWindow);
    EXPECT_EQ(ModelessList.data[1], secondWindow);

    // The destructor takes the handle out of the list and destroys the window.
    first.reset();
    EXPECT_FALSE(IsWindow(firstWindow));
    // The remaining entry moves down to index 0. The size is asserted first because the next line
    // reads that element.
    ASSERT_EQ(ModelessList.size, 1);
    EXPECT_EQ(ModelessList.data[0], secondWindow);

    // A window destroyed first has detached its object: its handle stays listed.
    DestroyWindow(secondWindow);
    // The object's handle is already null, so its destructor has no way to find secondWindow in
    // the list.
    second.reset();
    ASSERT_EQ(ModelessList.size, 1);
    EXPECT_EQ(ModelessList.data[0], secondWindow);

    // A modal run leaves the list alone, and so does its object's destructor.
    {
        Dialog modal;
        // OnOK is called straight on the object, with no command message, and still yields result
        // 1.
        frontend.QueueStep([&] { modal.OnOK(); });
        EXPECT_EQ(modal.DoModal(fwtest::VisibleDialog, nullptr), 1);
    }
    // The one entry is still the stale secondWindow.
    EXPECT_EQ(ModelessList.size, 1);

    // No dialog: false, and the null handle is listed as the loop would see it.
    fwtest::LoggingDialog missing;
    EXPECT_FALSE(missing.CreateModeless(fwtest::MissingDialog, nullptr, nullptr));
    // The failed call returns false yet grows the list from 1 to 2.
    ASSERT_EQ(ModelessList.size, 2);
    EXPECT_EQ(ModelessList.data[1], nullptr);
}

} // namespace
