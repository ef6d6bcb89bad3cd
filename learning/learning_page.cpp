#include "learning/learning_page.h"

#include "editing/add_entries_dialog.h"
#include "editing/edit_lessons_dialog.h"
#include "learning/page_host.h"
#include "learning/page_status.h"
#include "model/course.h"
#include "model/lesson.h"
#include "platform/controls/combo_box_calls.h"
#include "platform/controls/combo_messages.h"
#include "platform/controls/document_list_records.h"
#include "platform/controls/edit_box_calls.h"
#include "platform/core/colour_query.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/help_viewer.h"
#include "platform/deviceshell/menu_bar.h"
#include "platform/deviceshell/menu_state.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/deviceshell/status_line.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/item_messages.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "session/session.h"

// Becomes 1 in OnExit once the save has succeeded; OnCommand then no longer touches the controls
// or the course.
int32_t ProgramExiting = 0;

namespace {

constexpr char16_t HelpFile[] = u"varnok.htm";
constexpr int HelpCommandLineCapacity = 256;

// Appends text to the buffer, cut at its capacity, and keeps it terminated.
void Append(char16_t* buffer, int capacity, const char16_t* text) {
    // Needs a capacity of at least 1. Both loops stop at capacity - 1, which keeps the last unit
    // for the NUL; a null text appends nothing.
    int length = 0;
    while (length < capacity - 1 && buffer[length] != u'\0')
        ++length;
    for (; text != nullptr && *text != u'\0' && length < capacity - 1; ++text)
        buffer[length++] = *text;
    buffer[length] = u'\0';
}

} // namespace

LearningPage::LearningPage(Session& session, PageHost& host, AddEntriesDialog& addEntries)
    : session(session), course(session.course), host(host), addEntries(addEntries),
      selection(course) {
    pageBrush = platform::MakeSolidBrush(PageColour);
    buttonBrush = platform::MakeSolidBrush(ButtonColour);
}

LearningPage::~LearningPage() {
    platform::DeleteGraphicsObject(buttonBrush);
    platform::DeleteGraphicsObject(pageBrush);
}

// ---- messages ----

bool LearningPage::TakeMessage(const platform::Message& message) {
    // The window's close button is Exit, which stays when the save fails. Taken here, before
    // any dispatch: a dialog's default processing would make the close a cancel and hide the
    // page that the failed save keeps.
    if (message.message == platform::Msg::Close && handle != nullptr && message.window == handle) {
        OnExit();
        return true;
    }
    // PgUp and PgDn scroll a long question and answer a row at a time, wherever the page's
    // focus is: the lesson box, which has it first, would page its lessons with them and keeps
    // its arrows for that. The box's open list is a window of its own and keeps its keys.
    if (message.message != platform::Msg::KeyDown ||
        (message.wParam != platform::VirtualKey::Prior &&
         message.wParam != platform::VirtualKey::Next))
        return false;
    if (handle == nullptr || message.window == nullptr ||
        platform::GetTopLevelWindow(message.window) != handle)
        return false;
    const int notches = message.wParam == platform::VirtualKey::Prior ? 1 : -1;
    for (const platform::WindowHandle field : {questionField, answerField})
        platform::EditTurnWheel(field, notches);
    return true;
}

platform::LResult LearningPage::OnMessage(platform::WindowHandle, uint32_t message,
                                          platform::WParam wParam, platform::LParam,
                                          bool* handled) {
    switch (message) {
    case platform::Msg::InitDialog:
        OnInitPage();
        return 0;
    case platform::Msg::Destroy:
        platform::PostQuit(0);
        *handled = true;
        return 0;
    case platform::Msg::Paint:
        OnPaint();
        *handled = true;
        return 0;
    case platform::Msg::Help: {
        // The section of the page or dialog in use; the page's own otherwise.
        const std::u16string topic = platform::HelpTopic();
        ShowHelp(topic.empty() ? u"learning" : topic.c_str());
        *handled = true;
        return 0;
    }
    case platform::Msg::CtlColorButton:
        // The caption is drawn on the button's own fill.
        *handled = true;
        return platform::FillUnderText(wParam, buttonBrush);
    case platform::Msg::CtlColorStatic:
        *handled = true;
        return platform::FillUnderText(wParam, pageBrush);
    default:
        return 0;
    }
}

void LearningPage::OnInitPage() {
    menuBar = CreateMenuBar(MenuBarId, 0, 0, nullptr);
    FitToDesktop();
    // Must come before RefreshLessons, which already picks the first question from the selection.
    selection.Initialise();
    RefreshLessons();
}

void LearningPage::OnPaint() {
    platform::PaintRecord paint;
    const platform::PaintContext dc = platform::StartPainting(handle, &paint);
    platform::Rect client;
    platform::ClientRect(handle, &client);
    // Rectangle fills with the brush that is selected; the previous one is put back before
    // painting ends, so the context does not keep pageBrush.
    const platform::GraphicsObject previous = platform::SelectGraphicsObject(dc, pageBrush);
    platform::Rectangle(dc, client.left, client.top, client.right, client.bottom);
    platform::SelectGraphicsObject(dc, previous);
    platform::FinishPainting(handle, &paint);
}

// ---- commands ----

platform::LResult LearningPage::OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle,
                                          bool* handled) {
    bool done = true;
    switch (id) {
    case DoneCommand:
        OnDone();
        break;
    case ShowAnswerId:
        ShowAnswer();
        break;
    case BadId:
        MarkCurrent(ScoreBad);
        break;
    case AverageId:
        MarkCurrent(ScoreAverage);
        break;
    case ExcellentId:
        MarkCurrent(ScoreExcellent);
        break;
    case LessonBoxId:
        if (notifyCode == platform::ComboNotify::SelectionChanged)
            OnLessonBoxChange();
        else
            done = false;
        break;
    case AboutCommand:
        OnAbout();
        break;
    case EditLessonsCommand:
        OnEditLessons();
        break;
    case AToBCommand:
        SetDirection(DirectionAToB);
        break;
    case BToACommand:
        SetDirection(DirectionBToA);
        break;
    case AddEntriesCommand:
        OnAddEntries();
        break;
    case NewCommand:
        OnNew();
        break;
    case SaveCommand:
        ReportSave(course, session.Save(false));
        break;
    case SaveAsCommand:
        ReportSave(course, session.Save(true));
        break;
    case ExitCommand:
        OnExit();
        break;
    case ResetCommand:
        ResetLesson();
        break;
    default:
        done = false;
        break;
    }
    if (!done)
        return 0;
    *handled = true;
    // Every command but the done button counts as a change, saves included, so the next OK,
    // New, Exit or open writes the course again.
    if (id != DoneCommand && ProgramExiting == 0) {
        UpdateControls();
        course.modified = 1;
        ShowCourseProgress(handle, course);
    }
    return 0;
}

void LearningPage::OnDone() {
    if (!session.Save(false)) {
        ReportSave(course, false);
        return;
    }
    // Said on the course list's bottom row: the learner sees where the marks went.
    if (course.path[0] != 0)
        ReportSave(course, true);
    host.SetCourseListVisible(true);
    platform::ShowWindow(handle, platform::ShowCommand::Hide);
    host.BringCourseListForward();
}

void LearningPage::OnLessonBoxChange() {
    const int32_t position = platform::ComboSelectedItem(platform::DialogItem(handle, LessonBoxId));
    if (position == -1)
        return;
    course.currentLesson = position;
    // The entry asked last belongs to the other lesson: nothing to avoid in this one.
    selection.Initialise();
    RefreshLessons();
}

void LearningPage::TakeOverFromBrowser() {
    platform::ShowWindow(handle, platform::ShowCommand::Show);
    host.SetCourseListVisible(false);
    platform::BringToForeground(handle);
}

void LearningPage::OnNew() {
    TakeOverFromBrowser();
    session.New();
    // A fresh course has asked nothing yet (an entry index of the old one would make its only
    // entry look exhausted).
    selection.Initialise();
    RefreshLessons();
}

void LearningPage::OnExit() {
    if (!session.Save(false))
        return;
    ProgramExiting = 1;
    if (platform::DestroyWindow(handle))
        handle = nullptr;
}

void LearningPage::OnAbout() {
    Dialog about;
    about.DoModal(DialogId::About, nullptr);
}

void LearningPage::OnEditLessons() {
    const Lesson* before = course.CurrentLesson();
    const int32_t indexBefore = course.currentLesson;
    EditLessonsDialog editLessons;
    editLessons.course = &course;
    editLessons.addEntries = &addEntries;
    editLessons.DoModal(DialogId::EditLessons, handle);
    // A lesson chosen there starts afresh, as one chosen in the lesson box does.
    if (course.CurrentLesson() != before || course.currentLesson != indexBefore)
        selection.Initialise();
    RefreshLessons();
}

void LearningPage::OnAddEntries() {
    addEntries.course = &course;
    const int32_t lessonsBefore = course.LessonCount();
    const int32_t entriesBefore = CourseEntryCount(course);
    addEntries.DoModal(DialogId::AddEntries, handle);
    ReportAdded(CourseEntryCount(course) - entriesBefore, addEntries.skipped);
    platform::ShowInputPanel(0);
    // The dialog makes a lesson for entries typed into a course without one; the lesson box
    // then lists it. Otherwise the box is unchanged and only a new question is picked.
    if (course.LessonCount() != lessonsBefore)
        RefreshLessons();
    else
        PickNextQuestion();
}

// ---- the document chosen in the browser ----

platform::LResult LearningPage::OnNotify(int32_t code, void* header, bool* handled) {
    if (code != platform::DocListNotify::DocumentChosen)
        return 0;
    // The header may be taken for a DocChosenRecord only because the code was tested above.
    OpenDocument(static_cast<const platform::DocChosenRecord*>(header)->path);
    *handled = true;
    return 0;
}

void LearningPage::OpenDocument(const char16_t* path) {
    TakeOverFromBrowser();
    session.Open(path);
    selection.Initialise(); // as for New: no entry of the previous course is avoided
    RefreshLessons();
    UpdateControls();
}

void LearningPage::OpenDocumentAtStart(const char16_t* path) {
    TakeOverFromBrowser();
    // Nothing is saved at start, so emptying the course first is what the open does anyway.
    course.Reset(false);
    selection.Initialise();
    RefreshLessons();
    UpdateControls();
    // No hint for an empty course: the course is not read yet.
    platform::SetWindowText(questionField, u"");
    std::u16string_view name(path);
    if (const size_t slash = name.find_last_of(u'/'); slash != name.npos)
        name.remove_prefix(slash + 1);
    platform::SetWindowNote(handle, name);
    platform::SetDesktopTitle(std::u16string(name) + u" - Varnok");
    platform::ShowScreenNow();
    OpenDocument(path);
}

void LearningPage::StartNamedCourse(const char16_t* path) {
    TakeOverFromBrowser();
    session.StartNamed(path);
    selection.Initialise();
    RefreshLessons();
    UpdateControls();
}

// ---- the lesson box, the buttons and the check marks ----

void LearningPage::RefreshLessons() {
    const platform::WindowHandle lessonBox = platform::DialogItem(handle, LessonBoxId);
    platform::ComboClear(lessonBox);
    for (int32_t i = 0; i < course.LessonCount(); ++i) {
        const char16_t* name = course.LessonAt(i)->name;
        platform::ComboAddItem(lessonBox, name ? name : u"");
    }
    // A current lesson outside the list is no lesson: the box shows no selection.
    const int32_t selected = course.CurrentLesson() != nullptr ? course.currentLesson : -1;
    platform::ComboSelectItem(lessonBox, selected);
    questionField = platform::DialogItem(handle, QuestionFieldId);
    answerField = platform::DialogItem(handle, AnswerFieldId);
    PickNextQuestion();
}

void LearningPage::UpdateControls() {
    const bool enabled = selection.ButtonsEnabled();
    for (int id : {ShowAnswerId, ExcellentId, AverageId, BadId})
        platform::EnableWindow(platform::DialogItem(handle, id), enabled);
    // Exactly one of the two commands is checked: a direction other than 0 counts as A to B.
    platform::MarkMenuCommand(GetMenuBarMenu(), AToBCommand,
                              course.direction != 0 ? platform::MenuCheck::Checked
                                                    : platform::MenuCheck::Unchecked);
    platform::MarkMenuCommand(GetMenuBarMenu(), BToACommand,
                              course.direction == 0 ? platform::MenuCheck::Checked
                                                    : platform::MenuCheck::Unchecked);
}

// ---- help ----

void LearningPage::ShowHelp(const char16_t* anchor) {
    // Zeroed, because Append looks for the end of the text already there. With the anchor "add"
    // the line becomes "varnok.htm#add"; a line that is too long is cut.
    char16_t commandLine[HelpCommandLineCapacity] = {};
    Append(commandLine, HelpCommandLineCapacity, HelpFile);
    if (anchor != nullptr) {
        Append(commandLine, HelpCommandLineCapacity, u"#");
        Append(commandLine, HelpCommandLineCapacity, anchor);
    }
    platform::StartHelpViewer(commandLine);
}

// ---- the learning cycle ----

void LearningPage::ShowQuestion() {
    // The window keeps its own text, so a change in the selection is seen only after this method
    // or ShowAnswerText has run.
    platform::SetWindowText(questionField, selection.questionText.c_str());
    ShowAnswerText();
    ShowCourseProgress(handle, course);
}

void LearningPage::ShowAnswerText() {
    platform::SetWindowText(answerField, selection.answerText.c_str());
    // The legend names the scroll keys while a field holds more than it shows.
    bool longText = false;
    for (const platform::WindowHandle field : {questionField, answerField})
        longText = longText || platform::EditHidesRows(field);
    platform::SetLegendKeys(handle, longText ? u"PgUp PgDn:scroll" : u"");
}

void LearningPage::PickNextQuestion() {
    selection.PickNextQuestion();
    ShowQuestion();
}

void LearningPage::MarkCurrent(int32_t score) {
    selection.MarkCurrent(score);
    ShowQuestion();
}

void LearningPage::ShowAnswer() {
    selection.ShowAnswer();
    // Writes the answer field alone; the question and the progress stay as they are.
    ShowAnswerText();
}

void LearningPage::ResetLesson() {
    selection.ResetLesson();
    ShowQuestion();
    ReportReset(course);
}

void LearningPage::SetDirection(int32_t direction) {
    // The menu's check marks follow when OnCommand calls UpdateControls after this method.
    selection.SetDirection(direction);
    ShowQuestion();
}
