#pragma once
// SHA-1, which deck packages use for note checksums. Two ways, which give the same digests: Plain
// for any processor, Extensions with the processor's SHA instructions (found at run time).

#include <cstdint>
#include <string>
#include <string_view>

enum class Sha1Way { Plain, Extensions };
bool Sha1WayAvailable(Sha1Way way);
void Sha1On(Sha1Way way, std::string_view bytes, uint8_t digest[20]);

// The 20-byte digest of bytes, the best way available.
void Sha1(std::string_view bytes, uint8_t digest[20]);
std::string Sha1(std::string_view bytes);
