#pragma once
// The ZIP archive around a deck package: its member names checked, and members read whole but
// never past a limit, so that a member far larger than the package (a ZIP bomb) is refused
// instead of filling memory or the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_stat;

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

private:
    // A deflated member of known size and checksum, inflated in one step: true when it was
    // read so (problem empty) or found damaged (problem says why); false to read it streaming.
    bool ReadWhole(const std::string& member, const zip_stat& stat, std::string& bytes,
                   std::string& problem);

    zip* zip_ = nullptr;
    std::vector<std::string> names_;
};
