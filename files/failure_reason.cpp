#include "files/failure_reason.h"

#include "platform/system/file.h"
#include "platform/system/system_error.h"

#include <cstdint>

namespace {

// A course file starts with its header record, tag 1; a file that starts so but fails later
// was cut off or damaged.
bool StartsWithHeaderRecord(const char16_t* path) {
    platform::FileHandle file = platform::OpenFileForReading(path);
    if (file == platform::InvalidFile)
        return false;
    uint8_t bytes[4] = {};
    size_t done = 0;
    const bool header = platform::ReadFile(file, bytes, sizeof bytes, &done) &&
                        done == sizeof bytes && bytes[0] == 1 && bytes[1] == 0;
    platform::CloseFile(file);
    return header;
}

std::u16string SystemReasonOr(const char16_t* otherwise) {
    std::u16string reason = platform::SystemErrorText();
    return reason.empty() ? otherwise : reason;
}

} // namespace

std::u16string OpenFailureReason() {
    return SystemReasonOr(u"the file cannot be opened");
}

std::u16string LoadFailureReason(const char16_t* path) {
    std::u16string reason = platform::SystemErrorText(); // a read that the system refused
    if (!reason.empty())
        return reason;
    return StartsWithHeaderRecord(path) ? u"the file is cut off or damaged" : u"not a course file";
}

std::u16string CutTextsReason() {
    return u"texts longer than a course file holds were cut to fit";
}

std::u16string SaveFailureReason() {
    return SystemReasonOr(u"the file cannot be written");
}
