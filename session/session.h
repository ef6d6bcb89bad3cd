#pragma once
// The open course with its rules: when it is written and under which name, how another course
// file or a new course replaces it, and the hold on its file. The session owns the one course;
// the course's own Save and Open come here. What must be asked goes through the prompts it is
// handed: the window system's dialogs in the program, a script in the tests.

#include "model/course.h"
#include "platform/system/file_hold.h"

class SessionPrompts;

class Session : public CourseStore {
public:
    // The course with its default lesson, untitled; its Save and Open come here. The string
    // heap must exist.
    explicit Session(SessionPrompts& prompts);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes the course when it must be written (always with askName), asking for a name when
    // it has none or askName says so. True when saved or when nothing needed saving; false
    // when cancelled, refused or failed (then path and modified stay).
    bool Save(bool askName) override;
    // Saves the old course if it must be, then reads the file at path in its place. False when
    // the save failed or was cancelled, or the file cannot be opened; true otherwise, also
    // after a loading error (the course is then untitled).
    bool Open(const char16_t* path) override;
    // Save(false), and only when that succeeds an empty course with one lesson "Lesson1",
    // untitled and unmodified. False when the old course stays.
    bool New();
    // A new course that is to be saved under path, a file that does not exist yet: one empty
    // lesson "Lesson1", unmodified, so that nothing is written before the first save. A file
    // that appears at path meanwhile is not replaced without a question. A path longer than
    // the course holds leaves it untitled.
    void StartNamed(const char16_t* path);
    // Lets the file go when the course's Reset made it untitled.
    void Untitled() override;

    // Its path (empty: untitled) and modified flag are the fields the rules read and change.
    Course course;
    // The course's file while it is open from it or saved to it: tools refuse to replace it
    // meanwhile, and a change made on disk anyway is noticed before a save.
    platform::FileHold hold;

private:
    SessionPrompts& prompts;
};
