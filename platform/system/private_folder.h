#pragma once
// A folder of the system's temporary place that only this user can enter, for files that a
// tool works on and nobody else may see or swap, and a stream that gives bytes already read
// back before the rest of another stream.

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class PrivateFolder {
public:
    PrivateFolder() = default;
    // Removes the folder with everything in it.
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Makes the folder (mode 0700) under $TMPDIR, else /tmp; false when it cannot be made.
    bool Create();
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// A stream that reads prefix, then what is left of rest; null when it cannot be made. Closing
// it leaves rest open.
std::FILE* StreamWithPrefix(std::string prefix, std::FILE* rest);

} // namespace platform
