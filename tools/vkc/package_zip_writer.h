#pragma once
// A ZIP archive made in memory from whole members: each deflated in one step (libdeflate) or
// stored, with no features beyond what every reader knows (no ZIP64: members and archive
// under 4 GiB).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ZipMember {
    std::string_view name;
    std::string_view bytes;
    bool deflate = true;
};

// The archive of the members, in order; false (out empty) when out of memory or when a member
// or the archive would need ZIP64.
bool MakeZipArchive(const std::vector<ZipMember>& members, std::string& out);

// A member stored as it is and written in parts, for archives too large to make in memory: the
// local header before its bytes, then after the last member the central directory.
struct ZipStoredEntry {
    std::string_view name;
    uint32_t crc = 0;
    uint64_t size = 0;
    uint64_t offset = 0; // of its local header
};
// The time stamp of every member: now, as ZIP records times.
struct ZipStamp {
    uint32_t time = 0, date = 0;
};
ZipStamp ZipStampNow();
// False when the member would need ZIP64.
bool AppendZipLocalHeader(const ZipStoredEntry& entry, ZipStamp stamp, std::string& out);
// The central directory of the entries and the archive's end record, placed at offset.
bool AppendZipDirectory(const std::vector<ZipStoredEntry>& entries, ZipStamp stamp, uint64_t offset,
                        std::string& out);
