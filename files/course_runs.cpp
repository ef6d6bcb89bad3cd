/*
 * Cuts the bytes of a course file into runs of whole records and hands a run's records to a sink,
 * so that finding the boundaries is separate from keeping the texts. RecordCutter::Take walks on
 * from a known boundary and reports the current lesson and direction itself; PassRun then passes
 * on the run's lessons and entries. FollowRecords can walk the same bytes beforehand from a
 * guessed start, and Take uses its trail only after arriving at one of the trail's starts. Between
 * runs the cutter remembers the header, the bytes it wants and the last lesson.
 */
#include "files/course_runs.h"

#include "files/byte_input.h"
#include "files/course_format.h"

#include <cstring>

namespace {

// The size of the record at record, of which held bytes are there; 0 when they do not show it
// whole, or for the end record.
size_t RecordBytes(const uint8_t* record, size_t held) {
    if (held < 4)
        return 0;
    const uint16_t tag = U16At(record);
    size_t need;
    if (tag == TagEntry) {
        if (held < 6)
            return 0;
        // Sizes come from the stored text lengths, not from the record's size field. With lengths
        // 3 and 2, the second length stands at 6 + 4 * 2 = 14 and the record takes 14 + 2 + 3 * 2
        // + 4 = 26 bytes.
        const size_t atB = 6 + (size_t(U16At(record + 4)) + 1) * 2;
        if (held < atB + 2)
            return 0;
        need = atB + 2 + (size_t(U16At(record + atB)) + 1) * 2 + 4;
    } else if (tag == TagLesson) {
        if (held < 6)
            return 0;
        need = 6 + (size_t(U16At(record + 4)) + 1) * 2;
    } else if (tag == TagEnd) {
        return 0;
    } else if (tag == TagCurrentLesson || tag == TagDirection) {
        need = 8;
    } else {
        need = 4 + size_t(U16At(record + 2));
    }
    return held < need ? 0 : need;
}

// Relies on the tags from TagEnd to TagDirection being consecutive; the header's tag is left out,
// as it comes only once, before the records.
bool KnownTag(uint16_t tag) {
    return tag >= TagEnd && tag <= TagDirection;
}

// A place where records seem to start: the first even one (records are of even size) from
// which a few records in a row are of the kinds a course file holds. Only a guess: texts can
// look like records.
size_t GuessStart(const uint8_t* bytes, size_t limit, size_t size) {
    constexpr int Seen = 4;
    for (size_t at = 0; at < limit && at + 4 <= size; at += 2) {
        size_t next = at;
        int seen = 0;
        for (; seen < Seen && next + 4 <= size && KnownTag(U16At(bytes + next)); ++seen) {
            size_t bytesOf = RecordBytes(bytes + next, size - next);
            if (bytesOf == 0)
                break;
            next += bytesOf;
        }
        // Four whole records in a row are enough, or fewer, but at least one, when the end record
        // follows them. RecordBytes gives 0 for the end record, so the loop above stops with next
        // on it.
        if (seen == Seen || (next + 4 <= size && U16At(bytes + next) == TagEnd && seen > 0))
            return at;
    }
    return 0;
}

} // namespace

// The trail's offsets count from bytes, so Take must be given the same bytes. They are stored in
// 32 bits, which bounds how far limit may reach. The walk stops at the first record at or past
// limit, at the end record or at one not held whole.
void FollowRecords(const uint8_t* bytes, size_t limit, size_t size, RecordTrail& trail) {
    trail.starts.clear();
    trail.marks.clear();
    size_t at = GuessStart(bytes, limit, size);
    while (at < limit) {
        const size_t need = RecordBytes(bytes + at, size - at);
        if (need == 0)
            break;
        trail.starts.push_back(uint32_t(at));
        if (U16At(bytes + at) != TagEntry && KnownTag(U16At(bytes + at)))
            trail.marks.push_back(uint32_t(at));
        at += need;
    }
    trail.stop = at;
}

// Returns the whole records found from from on, which must be a record boundary (or the header,
// the first time). A record that starts before limit is taken even when it reaches past it, so the
// next run has to begin at run.end and not at limit.
RecordCutter::Run RecordCutter::Take(CourseRecordSink& sink, const uint8_t* bytes, size_t from,
                                     size_t limit, size_t size, bool atEnd, Cut& cut,
                                     const RecordTrail* trail) {
    Run run{from, from};
    cut = Cut::More;
    if (!headerTaken_) {
        const size_t held = size - from;
        if (held < 6 || U16At(bytes + from) != TagHeader) {
            wanted_ = 6;
            // A wrong tag fails as soon as its 2 bytes are there; a header that is merely short
            // fails only when no more input will come.
            if (atEnd || (held >= 2 && U16At(bytes + from) != TagHeader))
                cut = Cut::Failed;
            return run;
        }
        headerTaken_ = true;
        run.begin = run.end = from + 6;
    }
    size_t at = run.begin;
    size_t lastLesson = SIZE_MAX;
    // Counts from run.end: how many bytes must be held there before the next record can be judged.
    // It can grow in steps: an entry whose first text has 3 units asks for 6, then 16, then its
    // full size.
    wanted_ = 4;
    size_t onTrail = 0;
    while (at < limit) {
        if (trail != nullptr) {
            // at only grows, so onTrail never has to go back and the trail is searched once in
            // all.
            while (onTrail < trail->starts.size() && trail->starts[onTrail] < at)
                ++onTrail;
            // Equal positions are proof enough: the same bytes read from the same boundary give
            // the same records, however the trail's start was guessed.
            if (onTrail < trail->starts.size() && trail->starts[onTrail] == at) {
                // From here on the records are the trail's: their kinds and sizes are known.
                for (uint32_t mark : trail->marks) {
                    // Marks before the meeting point may come from a wrong guess and are not used.
                    if (mark < at)
                        continue;
                    const uint16_t tag = U16At(bytes + mark);
                    if (tag == TagLesson)
                        lastLesson = mark;
                    else if (tag == TagCurrentLesson)
                        sink.OnCurrentLesson(I32At(bytes + mark + 4));
                    else
                        sink.OnDirection(I32At(bytes + mark + 4));
                }
                // The record at stop, if it starts before limit, is judged by the ordinary steps
                // below, which find the end record or set wanted_.
                at = trail->stop;
                trail = nullptr;
                continue;
            }
        }
        const size_t held = size - at;
        if (held < 4) {
            wanted_ = 4;
            break;
        }
        const uint8_t* record = bytes + at;
        const uint16_t tag = U16At(record);
        size_t need;
        if (tag == TagEntry) {
            if (held < 6) {
                wanted_ = 6;
                break;
            }
            const size_t atB = 6 + (size_t(U16At(record + 4)) + 1) * 2;
            if (held < atB + 2) {
                wanted_ = atB + 2;
                break;
            }
            need = atB + 2 + (size_t(U16At(record + atB)) + 1) * 2 + 4;
        } else if (tag == TagLesson) {
            if (held < 6) {
                wanted_ = 6;
                break;
            }
            need = 6 + (size_t(U16At(record + 4)) + 1) * 2;
        } else if (tag == TagEnd) {
            // The end record stays outside the run, as at is not moved past it.
            cut = Cut::Loaded;
            break;
        } else if (tag == TagCurrentLesson || tag == TagDirection) {
            need = 8;
        } else {
            need = 4 + size_t(U16At(record + 2));
        }
        if (held < need) {
            wanted_ = need;
            break;
        }
        if (tag == TagLesson)
            lastLesson = at;
        else if (tag == TagCurrentLesson)
            sink.OnCurrentLesson(I32At(record + 4));
        else if (tag == TagDirection)
            sink.OnDirection(I32At(record + 4));
        at += need;
    }
    // A record that starts before limit and is not held whole is cut off when nothing follows.
    if (cut == Cut::More && atEnd && at < limit)
        cut = Cut::Failed;
    run.end = at;
    if (lastLesson != SIZE_MAX) {
        // Kept for the runs to come, whose first entries are this lesson's.
        haveLesson_ = true;
        lessonLength_ = U16At(bytes + lastLesson + 4);
        // The name is copied because bytes need not outlive this run, and the added room lets it
        // be read in blocks like any StoredText. It replaces the lesson of the run before, to
        // which entries at the head of this run still belong.
        lesson_.assign(bytes + lastLesson + 6, bytes + lastLesson + 6 + lessonLength_ * 2);
        lesson_.resize(lesson_.size() + StoredText::ReadAhead);
    }
    return run;
}

// Checks no bounds: bytes must hold whole records, as in a run from Take, with
// StoredText::ReadAhead readable bytes after each text. haveLesson tells whether a lesson came
// before this run; without one, entries are passed over until the first lesson.
void PassRun(CourseRecordSink& sink, const uint8_t* bytes, size_t size, bool haveLesson) {
    size_t at = 0;
    while (at < size) {
        const uint8_t* record = bytes + at;
        const uint16_t tag = U16At(record);
        if (tag == TagEntry) {
            StoredText a{record + 6, U16At(record + 4)};
            const uint8_t* atB = a.units + (a.length + 1) * 2;
            StoredText b{atB + 2, U16At(atB)};
            const uint8_t* score = b.units + (b.length + 1) * 2;
            if (haveLesson)
                sink.OnEntry(a, b, I32At(score));
            at = size_t(score + 4 - bytes);
        } else if (tag == TagLesson) {
            StoredText name{record + 6, U16At(record + 4)};
            sink.OnLesson(name);
            haveLesson = true;
            at += 6 + (name.length + 1) * 2;
        } else if (tag == TagCurrentLesson || tag == TagDirection) {
            // Take has already reported these values to its sink.
            at += 8;
        } else {
            at += 4 + size_t(U16At(record + 2));
        }
    }
}
