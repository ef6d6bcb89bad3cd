#pragma once
// The program's main window: a full-screen modeless dialog on which the learner picks a lesson,
// reads the question, asks for the answer and marks the entry. Its menu bar carries the course
// commands. The choosing of questions is QuestionSelection's; the page shows its texts.

#include "framework/dialog.h"
#include "learning/question_selection.h"
#include "platform/base/handle.h"
#include "platform/gdi/colour.h"

#include <cstdint>

class Course;

// Set once Exit may leave the course; from then on no command updates the page or marks the
// course modified.
extern int32_t ProgramExiting;

class LearningPage : public Dialog {
public:
    static constexpr uint16_t TemplateId = 108;
    static constexpr uint32_t MenuBarId = 106;

    // Dialog items.
    static constexpr int LessonBoxId = 1056;
    static constexpr int QuestionFieldId = 1007;
    static constexpr int AnswerFieldId = 1008;
    static constexpr int ShowAnswerId = 1009;
    static constexpr int BadId = 1010;
    static constexpr int AverageId = 1011;
    static constexpr int ExcellentId = 1017;

    // Commands of the menu bar and of the course browser.
    static constexpr uint16_t DoneCommand = 1;
    static constexpr uint16_t AboutCommand = 40004;
    static constexpr uint16_t EditLessonsCommand = 40007;
    static constexpr uint16_t AToBCommand = 40008;
    static constexpr uint16_t BToACommand = 40009;
    static constexpr uint16_t AddEntriesCommand = 40014;
    static constexpr uint16_t NewCommand = 40015;
    static constexpr uint16_t SaveCommand = 40022;
    static constexpr uint16_t SaveAsCommand = 40023;
    static constexpr uint16_t ExitCommand = 40024;
    static constexpr uint16_t ResetCommand = 40029;

    static constexpr uint16_t AboutTemplateId = 105;
    static constexpr uint16_t EditLessonsTemplateId = 107;
    static constexpr uint16_t AddEntriesTemplateId = 109;

    // The page and button colours.
    static constexpr platform::ColorRef PageColour = platform::MakeRgb(204, 204, 255);
    static constexpr platform::ColorRef ButtonColour = platform::MakeRgb(192, 176, 176);

    // Reaches the application's course; the brushes are made here.
    LearningPage();
    ~LearningPage() override;

    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                platform::WParam wParam, platform::LParam lParam,
                                bool* handled) override;
    // The done button saves and gives way to the browser in OnCommand; the page never ends.
    void OnOK() override {}

    // Refills the lesson box from the course, selects the current lesson and picks.
    void RefreshLessons();
    // Enables the answer and mark buttons and sets the direction check marks.
    void UpdateControls();
    // Opens the course file at path in place of the browser, as choosing it from the list does.
    void OpenDocument(const char16_t* path);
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

    Course& course;              // the application's one course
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
    // Shows the page in place of the browser.
    void TakeOverFromBrowser();
    void ShowQuestion();
    void ShowAnswerText();
};
