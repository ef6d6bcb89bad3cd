#pragma once
// A ZIP archive made in memory from whole members: each deflated in one step (libdeflate) or
// stored, with no features beyond what every reader knows (no ZIP64: members and archive
// under 4 GiB).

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
