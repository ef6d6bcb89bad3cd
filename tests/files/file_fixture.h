#pragma once
// A fresh folder per test, the string heap, and helpers to build and compare course bytes.

#include "app/dialog_prompts.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "model/text.h"
#include "platform/system/file_faults.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Hex(std::initializer_list<int> values) {
    return Bytes(values.begin(), values.end());
}

inline std::u16string Text(const char16_t* text) {
    return text != nullptr ? text : u"";
}

class FileTest : public testing::Test {
protected:
    void SetUp() override {
        StringHeap::Create();
        platform::ClearFileFaults();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-files-XXXXXX").string();
        folder = std::filesystem::path(mkdtemp(pattern.data()));
        // Journals of saves written in place go to a folder of the test's own.
        std::string state =
            (std::filesystem::temp_directory_path() / "varnok-state-XXXXXX").string();
        stateFolder = std::filesystem::path(mkdtemp(state.data()));
        setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
    }
    void TearDown() override {
        platform::ClearFileFaults();
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(stateFolder);
        unsetenv("XDG_STATE_HOME");
        StringHeap::Destroy();
    }
    // The journals that saves written in place left.
    size_t Journals() const {
        const std::filesystem::path saving = stateFolder / "varnok/saving";
        if (!std::filesystem::exists(saving))
            return 0;
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(saving),
                                                 std::filesystem::directory_iterator()));
    }

    std::u16string PathOf(const std::string& name) const { return (folder / name).u16string(); }

    void Store(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A file that cannot be opened reads as empty Bytes, so Load alone does not tell an absent
    // file from an empty one.
    Bytes Load(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every name in the folder, to show that no temporary file is left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    std::filesystem::path stateFolder;
};

// The worked example: lesson "L" with entry a/b scored 50, current lesson 0, direction 1.
inline const Bytes& WorkedExample() {
    // A record is a 16-bit tag, a 16-bit size and the data, low byte first. The entry's size 0x10
    // is 6 bytes for each text (count, one unit, closing zero) plus 4 for the score.
    static const Bytes bytes = Hex({
        0x01, 0x00, 0x02, 0x00, 0x01, 0x00,                         // header, value 1
        0x03, 0x00, 0x06, 0x00, 0x01, 0x00, 0x4C, 0x00, 0x00, 0x00, // lesson "L"
        0x04, 0x00, 0x10, 0x00, 0x01, 0x00, 0x61, 0x00, 0x00, 0x00, // entry: "a"
        0x01, 0x00, 0x62, 0x00, 0x00, 0x00,                         //        "b"
        0x32, 0x00, 0x00, 0x00,                                     //        score 50
        0x05, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,             // current lesson 0
        0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00,             // direction 1
        0x02, 0x00, 0x00, 0x00,                                     // end
    });
    return bytes;
}

inline void FillWorkedExample(Course& course) {
    course.Reset(false);
    int32_t index = course.AddLesson(u"L");
    auto* entry = new Entry(u"a", u"b");
    entry->SetScore(50);
    course.LessonAt(index)->AddEntry(entry);
    course.currentLesson = 0;
    course.direction = 1;
}
