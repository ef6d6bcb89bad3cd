/*
 * Sends an input to RunPackageImport or to RunImport by its first four bytes, not by its name.
 * RunImportFiles walks the inputs; ImportOne opens the file or takes stdinStream, reads those
 * bytes and picks the importer. A package is passed on as a path, so one from standard input is
 * first written to a private folder by Spool. Text is passed on as a stream, which must begin at
 * its first byte again. A nonzero status ends the walk.
 */
#include "tools/vkc/import_files.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/system/private_folder.h"
#include "tools/vkc/import.h"
#include "tools/vkc/package_import.h"

namespace {

using FileCloser = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A ZIP archive starts with a local file header, or with the end record when it is empty.
bool IsZip(std::string_view start) {
    return start.starts_with("PK\x03\x04") || start.starts_with("PK\x05\x06") ||
           start.starts_with("PK\x07\x08");
}

bool NamedAsPackage(std::string_view name) {
    auto endsWith = [&](std::string_view suffix) {
        if (name.size() < suffix.size())
            return false;
        std::string_view tail = name.substr(name.size() - suffix.size());
        for (size_t i = 0; i < tail.size(); ++i) {
            char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] + 32) : tail[i];
            if (c != suffix[i])
                return false;
        }
        return true;
    };
    return endsWith(".apkg") || endsWith(".colpkg");
}

// Copies what is left of stream after start into a file; false when it cannot be written.
bool Spool(std::string_view start, std::FILE* stream, const std::string& path) {
    FileCloser copy(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The bytes in start are already gone from stream, so they go first: of a ten-byte input, four
    // come from start and six from the loop below.
    if (copy == nullptr || std::fwrite(start.data(), 1, start.size(), copy.get()) != start.size())
        return false;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        if (std::fwrite(buffer, 1, got, copy.get()) != got)
            return false;
    // fread returns 0 at the end and on an error alike; ferror tells them apart. The flush makes a
    // failed write of buffered bytes show here, since the closer drops what fclose returns.
    return !std::ferror(stream) && std::fflush(copy.get()) == 0;
}

int ImportOne(Course& course, std::string_view file, std::string_view input,
              const ImportOptions& options, std::FILE* stdinStream, OutBuffer& out,
              OutBuffer& err) {
    bool fromStdin = input == "-";
    std::string shown = fromStdin ? std::string("standard input") : std::string(input);
    // Stays null for standard input, so the caller's stream is not closed through it.
    FileCloser opened(nullptr, &std::fclose);
    std::FILE* stream = stdinStream;
    if (!fromStdin) {
        opened.reset(std::fopen(std::string(input).c_str(), "rb"));
        if (opened == nullptr) {
            err.Write("vkc: " + shown + ": " + std::strerror(errno) + "; nothing imported\n");
            return 2;
        }
        stream = opened.get();
    }
    char head[4];
    size_t got = std::fread(head, 1, sizeof head, stream);
    std::string_view start(head, got);
    if (IsZip(start)) {
        if (!fromStdin) {
            // RunPackageImport gets the path and not this stream, so the file is closed before the
            // call.
            opened.reset();
            return RunPackageImport(course, file, std::string(input), shown, options, out, err);
        }
        platform::PrivateFolder folder;
        std::string copy = folder.Create() ? folder.File("package") : std::string();
        if (copy.empty() || !Spool(start, stream, copy)) {
            err.Write("vkc: standard input: cannot be kept in a temporary file; nothing "
                      "imported\n");
            return 1;
        }
        return RunPackageImport(course, file, copy, shown, options, out, err);
    }
    // A file with a package's name but other content stops here, or its bytes would be imported as
    // text. The input "-" never matches, being shorter than either suffix.
    if (NamedAsPackage(input)) {
        err.Write("vkc: " + shown + ": is not a deck package (no ZIP archive); nothing imported\n");
        return 1;
    }
    // Text: read from its start, which a seekable file gives again; anything else gets the
    // bytes looked at handed back first.
    FileCloser prefixed(nullptr, &std::fclose);
    if (std::fseek(stream, 0, SEEK_SET) != 0) {
        // An input of fewer than four bytes has left the end-of-file mark set on stream; it is
        // cleared before the stream is read further.
        std::clearerr(stream);
        prefixed.reset(platform::StreamWithPrefix(std::string(start), stream));
        if (prefixed == nullptr) {
            err.Write("vkc: " + shown + ": cannot be read; nothing imported\n");
            return 2;
        }
        stream = prefixed.get();
    }
    ImportRequest request{file, options, stream};
    return RunImport(course, request, out, err);
}

} // namespace

int RunImportFiles(Course& course, std::string_view file,
                   const std::vector<std::string_view>& inputs, const ImportOptions& options,
                   std::FILE* stdinStream, OutBuffer& out, OutBuffer& err) {
    std::vector<std::string_view> all = inputs;
    if (all.empty())
        all.push_back("-");
    for (std::string_view input : all) {
        int status;
        if (all.size() == 1) {
            status = ImportOne(course, file, input, options, stdinStream, out, err);
        } else {
            // The summary of each input on a line of its own that names it.
            OutBuffer summary(nullptr);
            status = ImportOne(course, file, input, options, stdinStream, summary, err);
            // A summary is passed on even when the status is nonzero; an input that left none gets
            // no line with its name.
            if (!summary.Pending().empty()) {
                out.Write(input == "-" ? std::string_view("-") : input);
                out.Write(": ");
                out.Write(summary.Pending());
            }
        }
        if (status != 0)
            return status;
    }
    return 0;
}
