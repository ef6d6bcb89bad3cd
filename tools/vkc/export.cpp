#include "tools/vkc/export.h"

#include <string>

#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/delimited.h"
#include "tools/vkc/visible_text.h"

void WriteExport(const Course& course, OutBuffer& out) {
    out.Write("#separator:tab\n#html:false\n#columns:Front\tBack\tDeck\tScore\n#deck column:3\n");
    for (int32_t l = 0; l < course.lessons.size; ++l) {
        const auto* lesson = static_cast<const Lesson*>(course.lessons.data[l]);
        if (lesson == nullptr)
            continue;
        for (int32_t e = 0; e < lesson->entries.size; ++e) {
            const Entry* entry = lesson->EntryAt(e);
            if (entry == nullptr)
                continue;
            WriteField(out, entry->textA, '\t', true);
            out.Put('\t');
            WriteField(out, entry->textB, '\t', false);
            out.Put('\t');
            WriteField(out, lesson->name, '\t', false);
            out.Put('\t');
            out.WriteInt(entry->score);
            out.Put('\n');
        }
    }
}

int RunExport(Course& course, std::string_view file, OutBuffer& out, OutBuffer& err) {
    std::string reason;
    LoadOutcome outcome = LoadCourse(course, file, reason);
    if (outcome != LoadOutcome::Loaded) {
        err.Write("vkc: ");
        WriteVisible(file, err);
        err.Write(": " + reason + "; nothing exported\n");
        return outcome == LoadOutcome::Failed ? 1 : 2;
    }
    WriteExport(course, out);
    return 0;
}
