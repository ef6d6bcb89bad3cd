// The archive the export makes, read back by libzip (checksums checked): members that deflate
// well and members that would grow (kept stored), and an empty one.

#include <gtest/gtest.h>
#include <zip.h>

#include <random>
#include <string>
#include <vector>

#include "tools/vkc/package_zip_writer.h"

namespace {

// The members of the archive as libzip reads them: name, method, bytes.
struct ReadMember {
    std::string name;
    int method = 0;
    std::string bytes;
};

bool ReadBack(const std::string& archive, std::vector<ReadMember>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source != nullptr ? zip_open_from_source(source, ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr) {
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        ReadMember member{stat.name, stat.comp_method, std::string(size_t(stat.size), '\0')};
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        ok = file != nullptr &&
             zip_fread(file, member.bytes.data(), stat.size) == zip_int64_t(stat.size);
        // A read past the end checks the CRC.
        char more;
        ok = ok && zip_fread(file, &more, 1) == 0;
        if (file != nullptr)
            zip_fclose(file);
        members.push_back(member);
    }
    zip_close(zip);
    return ok;
}

} // namespace

TEST(PackageZip, ReadBackWithChecksums) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "Wort " + std::to_string(i) + "\x1F" + "слово\n";
    std::string noise(100000, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = char(random());
    std::string archive;
    ASSERT_TRUE(MakeZipArchive({{"collection.anki2", text, true},
                                {"noise", noise, true},
                                {"media", "{}", false},
                                {"empty", "", true}},
                               archive));
    std::vector<ReadMember> members;
    ASSERT_TRUE(ReadBack(archive, members));
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].name, "collection.anki2");
    EXPECT_EQ(members[0].method, ZIP_CM_DEFLATE);
    EXPECT_EQ(members[0].bytes, text);
    EXPECT_LT(archive.size(), text.size() / 4 + noise.size() + 400);
    EXPECT_EQ(members[1].method, ZIP_CM_STORE); // deflated it would only grow
    EXPECT_EQ(members[1].bytes, noise);
    EXPECT_EQ(members[2].method, ZIP_CM_STORE);
    EXPECT_EQ(members[2].bytes, "{}");
    EXPECT_EQ(members[3].bytes, "");
}
