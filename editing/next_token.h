#pragma once
// Cuts a text into tokens at a delimiter: lines at line feeds, a line into its sides at "|".

#include <cstddef>

// Copies the characters from cursor up to the next delimiter (or the end of the text) into out
// and moves cursor past that delimiter (or onto the text's NUL). Returns false, touching
// nothing, when cursor already stands on the NUL. A delimiter at the cursor gives an empty
// token; a text that ends with a delimiter gives no empty token after it. out must hold the
// longest token it can meet plus its NUL.
bool NextToken(char16_t* out, const char16_t*& cursor, char16_t delimiter);

// The same into a buffer of capacity characters (at least 1): a longer token is cut to its
// first capacity - 1 characters, and the cursor still moves past the whole token.
bool NextToken(char16_t* out, size_t capacity, const char16_t*& cursor, char16_t delimiter);
