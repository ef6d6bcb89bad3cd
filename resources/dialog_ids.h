#pragma once
// The numbers of the program's dialog templates, of their items and of its icon, written once:
// the templates (resources/dialogs.cpp), the dialogs that run them and the tests name them here.

#include <cstdint>

namespace DialogId {
inline constexpr uint16_t About = 105;
inline constexpr uint16_t EditLessons = 107;
inline constexpr uint16_t LearningPage = 108;
inline constexpr uint16_t AddEntries = 109;
inline constexpr uint16_t EditEntry = 112;
} // namespace DialogId

// The card shown in the About box.
inline constexpr uint32_t ProgramIconId = 104;

// The learning page's items.
namespace PageItem {
inline constexpr int LessonBox = 1056;
inline constexpr int QuestionField = 1007;
inline constexpr int AnswerField = 1008;
inline constexpr int ShowAnswer = 1009;
inline constexpr int Bad = 1010;
inline constexpr int Average = 1011;
inline constexpr int ReadLabel = 1012;
inline constexpr int ThinkLabel = 1013;
inline constexpr int StepThreeLabel = 1014;
inline constexpr int MarkLabel = 1015;
inline constexpr int Excellent = 1017;
} // namespace PageItem

namespace EditLessonsItem {
inline constexpr int EntryList = 1002;
inline constexpr int DeleteEntry = 1004;
inline constexpr int RenameLesson = 1010;
inline constexpr int LessonList = 1018;
inline constexpr int NewLesson = 1019;
inline constexpr int DeleteLesson = 1020;
inline constexpr int AddEntries = 1021;
inline constexpr int EditEntry = 1022;
} // namespace EditLessonsItem

namespace AddEntriesItem {
inline constexpr int Hint = 1012;
inline constexpr int TextBox = 1016;
} // namespace AddEntriesItem

namespace EditEntryItem {
inline constexpr int TextA = 1023;
inline constexpr int TextB = 1024;
} // namespace EditEntryItem
