/*
 * Writes ZIP archives without ZIP64, in either of two ways. MakeZipArchive builds everything in
 * memory: each member gets a provisional header, its data and then the corrected header, and the
 * directory follows at the end. For archives written in parts, the caller puts the output of
 * AppendZipLocalHeader before the bytes of each member and that of AppendZipDirectory after the
 * last, passing the same entries and the same stamp so that the headers and the directory agree.
 */
#include "tools/vkc/package_zip_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>

namespace {

// The fastest level: several times the speed of the usual one, for a few hundredths more bytes.
constexpr int DeflateLevel = 1;
// One less than 0xFFFFFFFF, which ZIP reserves as the sign that the true value stands in a ZIP64
// record.
constexpr uint64_t MostBytes = 0xFFFFFFFE; // what sizes and places of 32 bits hold

using Deflater = std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>;

// Low byte first, as ZIP wants it on any machine: 0x1234 is written as 34 12.
void Put16(std::string& out, uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8 & 0xFF));
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// What the directory repeats about a member: packed is its length in the archive, size its length
// unpacked, and method is 0 for stored or 8 for deflate.
struct Written {
    uint32_t crc, packed, size, offset, method;
};

// The fields a local header and a central directory entry share, from the version needed on.
void PutCommon(std::string& out, const Written& w, uint32_t time, uint32_t date,
               std::string_view name) {
    // These fields always take 26 bytes, whatever their values. MakeZipArchive relies on that when
    // it writes them a second time over the first.
    Put16(out, 20); // version needed: 2.0, deflate
    Put16(out, 0);  // flags
    Put16(out, w.method);
    Put16(out, time);
    Put16(out, date);
    Put32(out, w.crc);
    Put32(out, w.packed);
    Put32(out, w.size);
    Put16(out, uint32_t(name.size()));
    Put16(out, 0); // extra field
}

void PutDirectoryEntry(std::string& out, const Written& w, uint32_t time, uint32_t date,
                       std::string_view name) {
    Put32(out, 0x02014B50);
    Put16(out, 3 << 8 | 20); // made by: Unix, 2.0
    PutCommon(out, w, time, date, name);
    Put16(out, 0);              // comment
    Put16(out, 0);              // disk
    Put16(out, 0);              // internal attributes
    // The upper 16 bits are read as a Unix file mode because the entry says above that it was made
    // on Unix.
    Put32(out, 0100644u << 16); // a plain file, readable by all
    Put32(out, w.offset);       // its local header
    out.append(name);
}

void PutEnd(std::string& out, size_t members, uint32_t directoryBytes, uint32_t directory) {
    Put32(out, 0x06054B50);
    Put16(out, 0); // this disk
    Put16(out, 0); // the disk of the directory
    // Written twice, for this disk and for the whole archive, which are the same with a single
    // disk.
    Put16(out, uint32_t(members));
    Put16(out, uint32_t(members));
    Put32(out, directoryBytes);
    Put32(out, directory);
    Put16(out, 0); // comment
}

bool Fits(const ZipStoredEntry& entry) {
    return entry.size <= MostBytes && entry.offset <= MostBytes && entry.name.size() <= 0xFFFF;
}

} // namespace

ZipStamp ZipStampNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The time is packed in steps of two seconds: 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 28079.
    // Years count from 1980 while tm_year counts from 1900, so 2024 becomes 124 - 80 = 44; an
    // earlier year is held at 0.
    return {
        uint32_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2),
        uint32_t(std::max(local.tm_year - 80, 0) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday)};
}

bool AppendZipLocalHeader(const ZipStoredEntry& entry, ZipStamp stamp, std::string& out) {
    if (!Fits(entry))
        return false;
    // Stored data has the same size packed and unpacked. The checksum must be known beforehand,
    // since the header goes out ahead of the bytes.
    Written w{entry.crc, uint32_t(entry.size), uint32_t(entry.size), uint32_t(entry.offset), 0};
    Put32(out, 0x04034B50);
    PutCommon(out, w, stamp.time, stamp.date, entry.name);
    out.append(entry.name);
    return true;
}

bool AppendZipDirectory(const std::vector<ZipStoredEntry>& entries, ZipStamp stamp, uint64_t offset,
                        std::string& out) {
    // out may hold other bytes already, so only what is added from here on counts as the
    // directory. When false is returned, entries may already have been appended.
    size_t start = out.size();
    for (const ZipStoredEntry& entry : entries) {
        if (!Fits(entry))
            return false;
        Written w{entry.crc, uint32_t(entry.size), uint32_t(entry.size), uint32_t(entry.offset), 0};
        PutDirectoryEntry(out, w, stamp.time, stamp.date, entry.name);
    }
    uint64_t bytes = out.size() - start;
    // The offset is tested alone first, so the sum cannot wrap around.
    if (offset > MostBytes || offset + bytes > MostBytes)
        return false;
    PutEnd(out, entries.size(), uint32_t(bytes), uint32_t(offset));
    return true;
}

bool MakeZipArchive(const std::vector<ZipMember>& members, std::string& out) {
    out.clear();
    Deflater deflater(libdeflate_alloc_compressor(DeflateLevel), &libdeflate_free_compressor);
    if (deflater == nullptr)
        return false;
    ZipStamp stamp = ZipStampNow();
    uint32_t time = stamp.time, date = stamp.date;
    std::vector<Written> written;
    for (const ZipMember& member : members) {
        if (member.bytes.size() > MostBytes || member.name.size() > 0xFFFF) {
            out.clear();
            return false;
        }
        // The most room the data can need. The output is enlarged to it, filled in place and cut
        // back afterwards, which saves a second buffer.
        size_t bound = member.deflate
                           ? libdeflate_deflate_compress_bound(deflater.get(), member.bytes.size())
                           : member.bytes.size();
        size_t header = out.size();
        Written w{libdeflate_crc32(0, member.bytes.data(), member.bytes.size()), 0,
                  uint32_t(member.bytes.size()), uint32_t(header), 0};
        Put32(out, 0x04034B50);
        PutCommon(out, w, time, date, member.name); // the sizes are set below
        out.append(member.name);
        size_t data = out.size();
        if (data + bound > MostBytes) {
            out.clear();
            return false;
        }
        out.resize(data + bound);
        size_t packed =
            member.deflate
                ? libdeflate_deflate_compress(deflater.get(), member.bytes.data(),
                                              member.bytes.size(), out.data() + data, bound)
                : 0;
        // Data that deflate would not make smaller is stored as it is.
        if (packed == 0 || packed >= member.bytes.size()) {
            // Also reached with packed at 0 for a member that is not to be deflated, and for an
            // empty one. The replacement puts the original bytes where the whole reserved room
            // was, so nothing of it is left over.
            out.replace(data, bound, member.bytes);
            packed = member.bytes.size();
        } else {
            w.method = 8;
            out.resize(data + packed);
        }
        w.packed = uint32_t(packed);
        std::string fixed;
        PutCommon(fixed, w, time, date, member.name);
        // Skips the 4 bytes of the signature and overwrites fields of the same length, so the name
        // and the data after them do not move.
        out.replace(header + 4, fixed.size(), fixed);
        written.push_back(w);
    }
    size_t directory = out.size();
    for (size_t i = 0; i < members.size(); ++i)
        PutDirectoryEntry(out, written[i], time, date, members[i].name);
    size_t directoryBytes = out.size() - directory;
    // Checked before the directory's size and place are narrowed to 32 bits for the end record.
    if (out.size() > MostBytes) {
        out.clear();
        return false;
    }
    PutEnd(out, members.size(), uint32_t(directoryBytes), uint32_t(directory));
    return true;
}
