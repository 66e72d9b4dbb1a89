/*
 * Cuts the raw bytes first and escapes them afterwards, so no escape is split and the result may
 * be longer than the limit.
 */
#include "formula/message_text.h"

namespace {

bool continuesUtf8Sequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void appendEscaped(std::string& out, char c) {
  static const char kHex[] = "0123456789abcdef";
  // Where char is signed, UTF-8 bytes are negative and would pass the test for control characters
  // below.
  const auto byte = static_cast<unsigned char>(c);
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\0': out += "\\0"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  if (byte < 0x20 || byte == 0x7f) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    return;
  }
  out += c;
}

}  // namespace

std::string quotedExcerpt(std::string_view text, std::size_t limit) {
  std::size_t shown = text.size();
  if (shown > limit) {
    // If the limit falls inside the first character, this backs off to 0 and only '...' is shown.
    shown = limit;
    while (shown > 0 && continuesUtf8Sequence(text[shown])) --shown;
  }
  std::string out = "'";
  for (std::size_t i = 0; i < shown; ++i) appendEscaped(out, text[i]);
  if (shown < text.size()) out += "...";
  out += "'";
  return out;
}
