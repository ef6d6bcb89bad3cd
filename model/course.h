#pragma once
// The one course in memory: its lessons in list order, its file's path, its direction and the
// lesson being learned. The course owns its lessons, a lesson its entries; every text lives in
// the string heap, which must exist before a course is made. Data only: the rules of saving and
// opening, with their questions, are the session's (session/session.h).

#include "model/ptr_array.h"
#include "platform/system/file.h"

#include <cstddef>
#include <cstdint>

struct Lesson;

constexpr int32_t DirectionAToB = 1;
constexpr int32_t DirectionBToA = 0;

constexpr size_t CoursePathCapacity = 260;

enum class ReadResult { NotOpened, Failed, Loaded };

// Where a course's Save and Open go: the session that has it open.
class CourseStore {
public:
    virtual ~CourseStore() = default;
    virtual bool Save(bool askName) = 0;
    virtual bool Open(const char16_t* path) = 0;
    // Reset made the course untitled: it has no file to hold any more.
    virtual void Untitled() = 0;
};

class Course {
public:
    Course();
    virtual ~Course();
    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    // Releases every lesson; makes the course untitled (telling its store), unmodified,
    // direction A -> B, and either with one empty lesson "Lesson1" (current) or with no lesson
    // (none current).
    void Reset(bool withDefaultLesson);
    // Appends a lesson; returns its index. The current lesson stays.
    int32_t AddLesson(const char16_t* name);
    // Removes and destroys the lesson at index. The current lesson index stays as it is.
    void RemoveLesson(int32_t index);
    // Removes the lesson at index and hands it to the caller; InsertLesson takes it back.
    Lesson* TakeLesson(int32_t index);
    void InsertLesson(int32_t index, Lesson* lesson);

    int32_t LessonCount() const { return lessons.size; }
    Lesson* LessonAt(int32_t index) const { return static_cast<Lesson*>(lessons.data[index]); }
    // The lesson at currentLesson; null when currentLesson is outside the list.
    Lesson* CurrentLesson() const;

    // The asked and the answering side of an entry of the current lesson, by direction. The
    // caller passes a valid entry of a valid current lesson.
    const char16_t* QuestionText(int32_t entryIndex) const;
    const char16_t* AnswerText(int32_t entryIndex) const;

    // Saving and opening: handed to the store (the session, session/course_save.cpp); false
    // without one.
    bool Save(bool askName);
    bool Open(const char16_t* path);
    // The course file itself (files/course_file.cpp). Write replaces the file atomically.
    bool Write(const char16_t* path);
    // With textsCut, texts longer than a course file stores are cut as they are read (so the
    // course can be saved again), and *textsCut tells whether any was.
    ReadResult Read(const char16_t* path, bool* textsCut = nullptr);
    // Reads a course file held in memory into this (emptied) course.
    ReadResult ReadFromMemory(const uint8_t* bytes, size_t size);

    PtrArray lessons;
    char16_t path[CoursePathCapacity] = {};
    int32_t modified = 0;
    platform::FileHandle fileHandle = platform::InvalidFile;
    int32_t direction = DirectionAToB;
    int32_t currentLesson = -1;
    // The session that saves and opens this course; set and cleared by the session.
    CourseStore* store = nullptr;

private:
    void ReleaseLessons();
};
