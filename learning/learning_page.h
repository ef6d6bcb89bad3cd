#pragma once
// The program's main window: a full-screen modeless dialog on which the learner picks a lesson,
// reads the question, asks for the answer and marks the entry. Its menu bar carries the course
// commands. The choosing of questions is QuestionSelection's; the page shows its texts.

#include "framework/dialog.h"
#include "learning/question_selection.h"
#include "platform/base/handle.h"
#include "platform/gdi/colour.h"
#include "resources/dialog_ids.h"
#include "resources/menu_ids.h"

#include <cstdint>

class AddEntriesDialog;
class Course;
class PageHost;
class Session;

// Set once Exit may leave the course; from then on no command updates the page or marks the
// course modified.
extern int32_t ProgramExiting;

class LearningPage : public Dialog {
public:
    static constexpr uint16_t TemplateId = DialogId::LearningPage;
    static constexpr uint32_t MenuBarId = MenuId::LearningPage;

    // Dialog items.
    static constexpr int LessonBoxId = PageItem::LessonBox;
    static constexpr int QuestionFieldId = PageItem::QuestionField;
    static constexpr int AnswerFieldId = PageItem::AnswerField;
    static constexpr int ShowAnswerId = PageItem::ShowAnswer;
    static constexpr int BadId = PageItem::Bad;
    static constexpr int AverageId = PageItem::Average;
    static constexpr int ExcellentId = PageItem::Excellent;

    // Commands of the menu bar and of the course browser.
    static constexpr uint16_t DoneCommand = CommandId::Done;
    static constexpr uint16_t AboutCommand = CommandId::About;
    static constexpr uint16_t EditLessonsCommand = CommandId::EditLessons;
    static constexpr uint16_t AToBCommand = CommandId::AToB;
    static constexpr uint16_t BToACommand = CommandId::BToA;
    static constexpr uint16_t AddEntriesCommand = CommandId::AddEntries;
    static constexpr uint16_t NewCommand = CommandId::New;
    static constexpr uint16_t SaveCommand = CommandId::Save;
    static constexpr uint16_t SaveAsCommand = CommandId::SaveAs;
    static constexpr uint16_t ExitCommand = CommandId::Exit;
    static constexpr uint16_t ResetCommand = CommandId::Reset;

    // The page and button colours.
    static constexpr platform::ColorRef PageColour = platform::MakeRgb(204, 204, 255);
    static constexpr platform::ColorRef ButtonColour = platform::MakeRgb(192, 176, 176);

    // The page of the session's course, switching with the host's course list and adding
    // entries through the run's one Add Entries dialog; the brushes are made here.
    LearningPage(Session& session, PageHost& host, AddEntriesDialog& addEntries);
    ~LearningPage() override;

    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                platform::WParam wParam, platform::LParam lParam,
                                bool* handled) override;
    bool TakeMessage(const platform::Message& message) override;
    // The done button saves and gives way to the browser in OnCommand; the page never ends.
    void OnOK() override {}

    // Refills the lesson box from the course, selects the current lesson and picks.
    void RefreshLessons();
    // Enables the answer and mark buttons and sets the direction check marks.
    void UpdateControls();
    // Opens the course file at path in place of the browser, as choosing it from the list does.
    void OpenDocument(const char16_t* path);
    // The same for the course named at start: the page is shown first, with the course's file
    // name and no lessons, and fills in once the file is read (a large course takes a while).
    void OpenDocumentAtStart(const char16_t* path);
    // Starts a new course in place of the browser that is to be saved under path, a file that
    // does not exist yet.
    void StartNamedCourse(const char16_t* path);
    // Starts the help viewer on the help file, at anchor when one is given.
    void ShowHelp(const char16_t* anchor);

    // The learning cycle, shown in the question and answer fields.
    void PickNextQuestion();
    void MarkCurrent(int32_t score);
    void ShowAnswer();
    void ResetLesson();
    void SetDirection(int32_t direction);

    Session& session;
    Course& course; // the session's course
    PageHost& host;
    AddEntriesDialog& addEntries;
    QuestionSelection selection; // holds currentEntry and previousEntry
    platform::WindowHandle questionField = nullptr;
    platform::WindowHandle answerField = nullptr;
    platform::BrushHandle pageBrush = nullptr;
    platform::BrushHandle buttonBrush = nullptr;

private:
    void OnInitPage();
    void OnPaint();
    void OnDone();
    void OnLessonBoxChange();
    void OnNew();
    void OnExit();
    void OnAbout();
    void OnEditLessons();
    void OnAddEntries();
    // Shows the page in place of the course list.
    void TakeOverFromBrowser();
    void ShowQuestion();
    void ShowAnswerText();
};
