#include "tools/vkc/dump.h"

#include <string>

#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/json.h"

void WriteDump(const Course& course, OutBuffer& out) {
    for (int32_t l = 0; l < course.lessons.size; ++l) {
        const auto* lesson = static_cast<const Lesson*>(course.lessons.data[l]);
        if (lesson == nullptr) {
            continue;
        }
        out.Write("lesson ");
        WriteJsonString(out, lesson->name);
        out.Put('\n');
        for (int32_t e = 0; e < lesson->entries.size; ++e) {
            const Entry* entry = lesson->EntryAt(e);
            if (entry == nullptr) {
                continue;
            }
            out.Write("entry ");
            WriteJsonString(out, entry->textA);
            out.Put(' ');
            WriteJsonString(out, entry->textB);
            out.Put(' ');
            out.WriteInt(entry->score);
            out.Put('\n');
        }
    }
    out.Write("current ");
    out.WriteInt(course.currentLesson);
    out.Write("\ndirection ");
    out.WriteInt(course.direction);
    out.Put('\n');
}

int RunDump(Course& course, std::string_view file, OutBuffer& out, OutBuffer& err) {
    std::string reason;
    LoadOutcome outcome = LoadCourse(course, file, reason);
    if (outcome == LoadOutcome::NotOpened) {
        err.Write("vkc: ");
        err.Write(file);
        err.Write(": " + reason + "\n");
        return 2;
    }
    WriteDump(course, out);
    if (outcome == LoadOutcome::Failed) {
        err.Write("vkc: ");
        err.Write(file);
        err.Write(": " + reason + "; printed what was read\n");
        return 1;
    }
    return 0;
}
