/*
 * Opens a ZIP archive with libzip and reads its members under a size limit set by the caller. Open
 * comes first: it keeps the archive handle that the other methods use and lists the names that Has
 * searches. ReadWhole is the quick way, taking the raw bytes of a member and inflating them with
 * libdeflate in one step. When it answers NotWhole it has left problem alone, and the caller turns
 * to Read, which streams the member through libzip and words the error if there is one.
 */
#include "tools/vkc/package_zip.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <memory>

namespace {

bool SafeName(std::string_view name) {
    // The length 3 is given because the set ends in a zero byte, which a view made from the bare
    // literal would leave out.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string ArchiveError(zip_error_t& error) {
    // The text belongs to the error object, so it must be copied before zip_error_fini releases
    // it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

using Inflater = std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>;

} // namespace

PackageArchive::~PackageArchive() {
    // Closes the archive without writing anything. This also covers an Open that failed over a
    // member name, since the handle was already kept by then.
    if (zip_ != nullptr)
        zip_discard(zip_);
}

bool PackageArchive::Open(const std::string& path, std::string& problem) {
    int code = 0;
    zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip_ == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        problem = code == ZIP_ER_NOZIP ? "is not a complete ZIP archive (cut short?)"
                                       : "is a damaged ZIP archive (" + ArchiveError(error) + ")";
        // ArchiveError has already released the error in the other case, so it is released here
        // only when that was not called.
        if (code == ZIP_ER_NOZIP)
            zip_error_fini(&error);
        return false;
    }
    zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        // A name that cannot be had becomes the empty string, which SafeName refuses.
        std::string_view text = name != nullptr ? name : "";
        if (!SafeName(text)) {
            problem = "holds a member named \"" + std::string(text) +
                      "\", which points into a folder; the package is refused";
            return false;
        }
        names_.emplace_back(text);
    }
    return true;
}

bool PackageArchive::Has(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

bool PackageArchive::Read(std::string_view name, uint64_t limit, std::string& bytes,
                          std::string& problem) {
    std::string member(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_, member.c_str(), 0, &stat) != 0) {
        problem = "has no member \"" + member + "\"";
        return false;
    }
    std::string tooLarge = "holds a member \"" + member +
                           "\" far larger than the package (a ZIP bomb?); the package is refused";
    // A declared size over the limit is refused before anything is unpacked, which also bounds the
    // reserve below.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit) {
        problem = tooLarge;
        return false;
    }
    zip_file_t* file = zip_fopen(zip_, member.c_str(), 0);
    if (file == nullptr) {
        problem = "cannot read its member \"" + member + "\" (" +
                  std::string(zip_error_strerror(zip_get_error(zip_))) + ")";
        return false;
    }
    bytes.clear();
    if ((stat.valid & ZIP_STAT_SIZE) != 0)
        bytes.reserve(size_t(stat.size));
    // The declared size is the writer's word only: the limit holds for what comes out.
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        // The error text hangs on the open file, so it is fetched before zip_fclose.
        if (got < 0) {
            problem = "has a damaged member \"" + member + "\" (" +
                      std::string(zip_error_strerror(zip_file_get_error(file))) + ")";
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Tested before the append, so bytes never holds more than limit. After a failure it may
        // hold the part read so far.
        if (bytes.size() + uint64_t(got) > limit) {
            problem = tooLarge;
            ok = false;
            break;
        }
        bytes.append(buffer, size_t(got));
    }
    zip_fclose(file);
    return ok;
}

PackageArchive::WholeRead PackageArchive::ReadWhole(std::string_view name, uint64_t limit,
                                                    platform::MappedBlock& block, size_t& size,
                                                    std::string& problem) {
    std::string member(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // All four are needed: the sizes give the two buffers, the method picks the branch and the
    // checksum proves the result. The packed size is bounded as well, since memory is taken for
    // it: a member of 6400 bytes may have at most 6400 + 100 + 1024 = 7524 packed.
    constexpr zip_uint64_t Known =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    // Deflate never grows data by more than a few bytes a block.
    if (zip_stat(zip_, member.c_str(), 0, &stat) != 0 || (stat.valid & Known) != Known ||
        (stat.comp_method != ZIP_CM_DEFLATE && stat.comp_method != ZIP_CM_STORE) ||
        ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) ||
        stat.size > limit || stat.size == 0 || stat.comp_size > stat.size + stat.size / 64 + 1024)
        return WholeRead::NotWhole;
    std::string damaged = "has a damaged member \"" + member + "\"";
    if (stat.comp_method == ZIP_CM_STORE) {
        // Stored as it is: read straight into its place, and checked.
        if (stat.comp_size != stat.size)
            return WholeRead::NotWhole; // the streaming read says why
        // ZIP_FL_COMPRESSED hands over the bytes as they lie in the archive, without libzip
        // checking them, so the checksum is compared here.
        zip_file_t* file = zip_fopen(zip_, member.c_str(), ZIP_FL_COMPRESSED);
        platform::MappedBlock out(size_t(stat.size));
        zip_int64_t got =
            file != nullptr && out.Data() != nullptr ? zip_fread(file, out.Data(), out.Size()) : -1;
        if (file != nullptr)
            zip_fclose(file);
        // Failing to open the member or to get memory says nothing about the data, so it is not
        // reported as damage.
        if (file == nullptr || out.Data() == nullptr)
            return WholeRead::NotWhole;
        if (got < 0 || zip_uint64_t(got) != stat.size ||
            libdeflate_crc32(0, out.Data(), size_t(stat.size)) != stat.crc) {
            problem = damaged + (got < 0 || zip_uint64_t(got) != stat.size
                                     ? " (cut short)"
                                     : " (its data does not match its checksum)");
            return WholeRead::Failed;
        }
        // The caller's size and block are set only once the length and the checksum have matched.
        size = size_t(stat.size);
        block = std::move(out);
        return WholeRead::Read;
    }
    zip_file_t* file = zip_fopen(zip_, member.c_str(), ZIP_FL_COMPRESSED);
    if (file == nullptr)
        return WholeRead::NotWhole; // the streaming read says why
    // Fresh pages straight from the system, on huge pages when large: fewer faults to fill.
    platform::MappedBlock packed(size_t(stat.comp_size));
    zip_int64_t got = packed.Data() != nullptr ? zip_fread(file, packed.Data(), packed.Size()) : -1;
    zip_fclose(file);
    // Fewer raw bytes than the archive declares would give the inflater a broken stream, so it
    // stops here.
    if (got < 0 || zip_uint64_t(got) != stat.comp_size) {
        problem = damaged + " (cut short)";
        return WholeRead::Failed;
    }
    Inflater inflater(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    platform::MappedBlock out(size_t(stat.size));
    if (inflater == nullptr || out.Data() == nullptr)
        return WholeRead::NotWhole;
    // The output may be no longer than the size the archive declares, which is checked against
    // the limit already; a member that inflates to another size or checksum is damaged.
    size = 0;
    // Because size is passed to receive the length, libdeflate also reports success for output
    // shorter than the buffer. The comparison with stat.size below is what catches that; output
    // that is too long comes back as LIBDEFLATE_INSUFFICIENT_SPACE.
    libdeflate_result result = libdeflate_deflate_decompress(
        inflater.get(), packed.Data(), packed.Size(), out.Data(), out.Size(), &size);
    if (result != LIBDEFLATE_SUCCESS || size != stat.size ||
        libdeflate_crc32(0, out.Data(), size) != stat.crc) {
        problem = damaged + (result == LIBDEFLATE_INSUFFICIENT_SPACE
                                 ? " (it holds more than it declares)"
                                 : " (its data does not inflate to what it declares)");
        // The inflater may have set size already, and a failed read must not leave a length
        // behind.
        size = 0;
        return WholeRead::Failed;
    }
    block = std::move(out);
    return WholeRead::Read;
}
