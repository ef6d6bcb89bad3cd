/*
 * Keeps the lesson list and the index of the current lesson, and passes saving and opening on to
 * the attached store. The index is not adjusted when lessons are added, taken or inserted, so
 * CurrentLesson checks it on each call.
 */
#include "model/course.h"

#include "model/entry.h"
#include "model/lesson.h"

Course::Course() {
    Reset(true);
}

Course::~Course() {
    ReleaseLessons();
}

// The array does not own what its slots point to, so the lessons are deleted first and the slots
// dropped after.
void Course::ReleaseLessons() {
    for (int32_t i = 0; i < lessons.size; ++i)
        delete static_cast<Lesson*>(lessons.data[i]);
    lessons.SetSize(0);
}

void Course::Reset(bool withDefaultLesson) {
    ReleaseLessons();
    path[0] = 0;
    if (store != nullptr)
        store->Untitled();
    modified = 0;
    direction = DirectionAToB;
    if (withDefaultLesson) {
        AddLesson(u"Lesson1");
        // The list was emptied above, so the new lesson is at index 0.
        currentLesson = 0;
    } else {
        currentLesson = -1;
    }
}

int32_t Course::AddLesson(const char16_t* name) {
    return lessons.Add(new Lesson(name));
}

// With three lessons and currentLesson 2, removing index 2 makes CurrentLesson return null;
// removing index 0 does so too, as only two remain.
void Course::RemoveLesson(int32_t index) {
    delete TakeLesson(index);
}

Lesson* Course::TakeLesson(int32_t index) {
    auto* taken = static_cast<Lesson*>(lessons.data[index]);
    lessons.RemoveAt(index, 1);
    return taken;
}

void Course::InsertLesson(int32_t index, Lesson* lesson) {
    InsertSlot(lessons, index, lesson);
}

Lesson* Course::CurrentLesson() const {
    if (currentLesson < 0 || currentLesson >= lessons.size)
        return nullptr;
    return LessonAt(currentLesson);
}

const char16_t* Course::QuestionText(int32_t entryIndex) const {
    const Entry* entry = CurrentLesson()->EntryAt(entryIndex);
    return direction != 0 ? entry->textA : entry->textB;
}

const char16_t* Course::AnswerText(int32_t entryIndex) const {
    const Entry* entry = CurrentLesson()->EntryAt(entryIndex);
    return direction != 0 ? entry->textB : entry->textA;
}

bool Course::Save(bool askName) {
    return store != nullptr && store->Save(askName);
}

bool Course::Open(const char16_t* filePath) {
    return store != nullptr && store->Open(filePath);
}
