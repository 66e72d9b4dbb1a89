#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A user's text as it appears inside an error message: in single quotes,
// with every control character written as an escape (\n, \t, \r, \0, other
// ones as \xHH, DEL as \x7f) and every backslash doubled, so that the message
// stays one readable line and shows exactly which bytes were given. A text
// longer than `limit` bytes is cut to its first `limit` bytes, backing off to
// the start of a UTF-8 sequence, and "..." marks the cut:
//   quotedExcerpt("F{3}\n[1,0,1]", 40)  ->  'F{3}\n[1,0,1]'
//   quotedExcerpt("abcdef", 3)          ->  'abc...'
std::string quotedExcerpt(std::string_view text, std::size_t limit);

// The excerpt length that the formula parser's messages use.
constexpr std::size_t kExcerptLimit = 40;
