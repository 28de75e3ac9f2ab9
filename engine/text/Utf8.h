#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 text, the one way the program reads it: a character is a well-formed sequence, or else a single
// byte of a malformed one (decoded as U+FFFD): overlong forms, surrogates, values past U+10FFFF and
// stray or missing continuation bytes.

// The code points of the text.
std::u32string decode_utf8(std::string_view text);
// How many characters the text holds.
std::size_t utf8_count(std::string_view text);
// The byte offset just after the first n characters (the text's size when it has fewer).
std::size_t utf8_offset(std::string_view text, std::size_t n);
// The longest prefix of at most max_bytes bytes that does not end inside a character.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace engine
