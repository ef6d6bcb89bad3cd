#pragma once
// SHA-1, which deck packages use for note checksums.

#include <string>
#include <string_view>

// The 20-byte digest of bytes.
std::string Sha1(std::string_view bytes);
