#pragma once
// The ZIP archive around a deck package: its member names checked, and members read whole but
// never past a limit, so that a member far larger than the package (a ZIP bomb) is refused
// instead of filling memory or the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/heap.h"

struct zip;

class PackageArchive {
public:
    PackageArchive() = default;
    ~PackageArchive();
    PackageArchive(const PackageArchive&) = delete;
    PackageArchive& operator=(const PackageArchive&) = delete;

    // Opens the archive at path; false, with problem saying why, when it is no ZIP archive, is
    // damaged, or a member name holds a folder ('/', '\') or is "." or "..".
    bool Open(const std::string& path, std::string& problem);
    bool Has(std::string_view name) const;
    // Reads the member whole into bytes; false, with problem saying why, when it is damaged or
    // would hold more than limit bytes.
    bool Read(std::string_view name, uint64_t limit, std::string& bytes, std::string& problem);

    enum class WholeRead { Read, Failed, NotWhole };
    // A deflated member of known size and checksum inflated in one step into block (its first
    // size bytes); NotWhole for any other member, which Read takes streaming.
    WholeRead ReadWhole(std::string_view name, uint64_t limit, platform::MappedBlock& block,
                        size_t& size, std::string& problem);

private:
    zip* zip_ = nullptr;
    std::vector<std::string> names_;
};
