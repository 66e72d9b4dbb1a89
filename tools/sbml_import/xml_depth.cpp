/*
 * Measures element depth with a state machine that takes one byte at a time, and throws Refusal
 * when the depth passes the limit. The refuseDeepXml functions feed it a whole string or a stream
 * in pieces, then refuseIfDeep judges the result. The state lives in the scan object between
 * calls, so a tag or comment may be split across pieces. Scanning ends as soon as the limit is
 * passed, so the rest of such a document is not examined.
 */
#include "xml_depth.h"

#include "ode_system.h"

namespace sbml_import {

namespace {

constexpr char cdataOpening[] = "[CDATA[";
// Leaves out the terminating NUL, which makes it 7.
constexpr std::size_t cdataOpeningLength = sizeof cdataOpening - 1;

void refuseIfDeep(const XmlDepthScan& scan) {
  // A depth of exactly 1000 passes. The scan halts at 1001, so the line reported is the one where
  // the limit was first passed.
  if (scan.deepest() > maxXmlDepth) {
    throw Refusal("the file nests its elements more than " + std::to_string(maxXmlDepth) +
                  " levels deep (line " + std::to_string(scan.deepestLine()) + "); the limit is " +
                  std::to_string(maxXmlDepth) + " levels");
  }
}

}  // namespace

void XmlDepthScan::feed(const char* bytes, std::size_t count) {
  for (std::size_t k = 0; k < count && deepestDepth <= stopAbove; ++k) step(bytes[k]);
}

void XmlDepthScan::step(char c) {
  // Newlines are counted here, before the state is looked at. Where a case hands its byte to
  // step() again, a newline goes on as a space, or the line would be counted twice.
  if (c == '\n') ++line;
  switch (state) {
    case State::text:
      if (c == '<') state = State::afterOpen;
      break;
    case State::afterOpen:
      if (c == '/') {
        state = State::endTag;
      } else if (c == '!') {
        state = State::bang;
      } else if (c == '?') {
        skipTo("?>");
      } else {
        // An element counts from the first byte after its '<', so <a><b/></a> runs through depths
        // 1, 2, 1, 0 and the deepest is 2.
        ++depth;
        if (depth > deepestDepth) {
          deepestDepth = depth;
          lineOfDeepest = line;
        }
        state = State::startTag;
        step(c == '\n' ? ' ' : c);  // the first name character may already be '/' or '>'
      }
      break;
    case State::startTag:
      if (c == '"' || c == '\'') {
        quote = c;
        state = State::quoted;
      } else if (c == '/') {
        state = State::startTagSlash;
      } else if (c == '>') {
        state = State::text;
      }
      break;
    case State::startTagSlash:
      if (c == '>') {
        --depth;  // an empty element closes itself
        state = State::text;
      } else if (c != '/') {
        // The slash did not close the tag, so the byte is read again as part of it: it may open a
        // quoted value.
        state = State::startTag;
        step(c == '\n' ? ' ' : c);
      }
      break;
    case State::quoted:
      // Only the quote that opened the value ends it, so '>', '/' and the other kind of quote
      // inside are passed over.
      if (c == quote) state = State::startTag;
      break;
    case State::endTag:
      if (c == '>') {
        // A stray end tag leaves the depth at 0; the unsigned count would otherwise wrap to a huge
        // value.
        if (depth > 0) --depth;
        state = State::text;
      }
      break;
    case State::bang:
      if (c == '-') {
        state = State::bangDash;
      } else if (c == cdataOpening[0]) {
        matched = 1;
        state = State::cdataOpening;
      } else {
        bracketDepth = 0;
        state = State::declaration;
        step(c == '\n' ? ' ' : c);
      }
      break;
    case State::bangDash:
      if (c == '-') {
        skipTo("-->");
      } else {
        state = State::declaration;
      }
      break;
    case State::cdataOpening:
      if (c != cdataOpening[matched]) {
        state = State::declaration;  // "<![" without CDATA: a conditional section, skipped as a declaration
        // The '[' already consumed counts as one open bracket, so a '>' before its ']' does not
        // end the section.
        bracketDepth = 1;
        step(c == '\n' ? ' ' : c);
      } else if (++matched == cdataOpeningLength) {
        skipTo("]]>");
      }
      break;
    case State::skipping:
      if (c == terminator[matched]) {
        if (terminator[++matched] == '\0') state = State::text;
      } else if (matched == 0 || terminator[matched - 1] != c) {
        // "--->" or "]]]>" still ends: a repeated first character keeps the match.
        matched = c == terminator[0] ? 1 : 0;
      }
      break;
    case State::declaration:
      if (c == '"' || c == '\'') {
        quote = c;
        state = State::declarationQuoted;
      } else if (c == '[') {
        ++bracketDepth;
      } else if (c == ']' && bracketDepth > 0) {
        --bracketDepth;
      } else if (c == '>' && bracketDepth == 0) {
        // A '>' inside brackets belongs to an inner declaration: <!DOCTYPE m [<!ELEMENT a ANY>]>
        // ends at its last '>'.
        state = State::text;
      }
      break;
    case State::declarationQuoted:
      if (c == quote) state = State::declaration;
      break;
  }
}

void XmlDepthScan::skipTo(const char* end) {
  // Keeps the pointer and not a copy, so the argument must outlive the skipping; the callers pass
  // string literals.
  terminator = end;
  matched = 0;
  state = State::skipping;
}

void refuseDeepXml(const std::string& text) {
  XmlDepthScan scan;
  scan.feed(text.data(), text.size());
  refuseIfDeep(scan);
}

void refuseDeepXml(std::istream& in) {
  XmlDepthScan scan;
  char piece[1 << 16];
  while (in && scan.deepest() <= maxXmlDepth) {
    in.read(piece, sizeof piece);
    // The last read usually comes up short and ends the loop, so gcount, not the buffer size, says
    // how many bytes are new. A stream that yields nothing passes as depth 0.
    scan.feed(piece, static_cast<std::size_t>(in.gcount()));
  }
  refuseIfDeep(scan);
}

}  // namespace sbml_import
