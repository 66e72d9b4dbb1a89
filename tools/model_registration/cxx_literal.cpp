#include "cxx_literal.h"

namespace registration {
namespace {

// Letters, digits and punctuation that mean nothing special inside a literal.
bool standsAsItIs(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case ' ': case '_': case '-': case '+': case '.': case ',': case ':': case ';': case '(': case ')':
    case '[': case ']': case '{': case '}': case '<': case '>': case '=': case '!': case '&': case '|':
    case '~': case '^': case '%': case '#': case '@': case '$': case '\'':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string cxxLiteral(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (standsAsItIs(c)) {
      out += ch;
    } else {
      // Three octal digits always end the escape, so no following character
      // joins it.
      out += '\\';
      out += static_cast<char>('0' + ((c >> 6) & 7));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
    }
  }
  return out + "\"";
}

}  // namespace registration
