#include "platform/system/private_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// The folder holds only plain files that this program put there.
void RemoveFolder(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
        std::vector<std::string> names;
        while (dirent* item = readdir(dir))
            if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
                names.emplace_back(item->d_name);
        closedir(dir);
        for (const std::string& name : names)
            unlink((path + "/" + name).c_str());
    }
    rmdir(path.c_str());
}

struct PrefixCookie {
    std::string prefix;
    size_t used = 0;
    std::FILE* rest;
};

ssize_t ReadPrefixed(void* cookie, char* buffer, size_t size) {
    auto* state = static_cast<PrefixCookie*>(cookie);
    if (state->used < state->prefix.size()) {
        size_t n = std::min(size, state->prefix.size() - state->used);
        std::memcpy(buffer, state->prefix.data() + state->used, n);
        state->used += n;
        return ssize_t(n);
    }
    // A terminal's end of input is one Ctrl+D: once seen, it is not read for again (a large
    // fread past the stream's buffer would wait for a second one).
    if (std::feof(state->rest))
        return 0;
    size_t n = std::fread(buffer, 1, size, state->rest);
    if (n == 0 && std::ferror(state->rest))
        return -1;
    return ssize_t(n);
}

int ClosePrefixed(void* cookie) {
    delete static_cast<PrefixCookie*>(cookie);
    return 0;
}

} // namespace

PrivateFolder::~PrivateFolder() {
    if (!path_.empty())
        RemoveFolder(path_);
}

bool PrivateFolder::Create() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/vkc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr)
        return false;
    path_ = name.data();
    return true;
}

std::FILE* StreamWithPrefix(std::string prefix, std::FILE* rest) {
    auto cookie = std::make_unique<PrefixCookie>();
    cookie->prefix = std::move(prefix);
    cookie->rest = rest;
    cookie_io_functions_t functions{};
    functions.read = ReadPrefixed;
    functions.close = ClosePrefixed;
    std::FILE* stream = fopencookie(cookie.get(), "r", functions);
    if (stream != nullptr)
        cookie.release(); // owned by the stream now, freed when it closes
    return stream;
}

} // namespace platform
