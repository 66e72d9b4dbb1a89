// How deeply an XML text nests its elements, found by one streaming pass
// that builds nothing, so that a reader recursing once per level (libSBML's
// MathML reader does) is never handed a document deeper than it can take.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace sbml_import {

// Deeper documents are refused: far beyond any model's MathML, far within
// what the reader's recursion survives on a default stack.
constexpr std::size_t maxXmlDepth = 1000;

// Feeds bytes in any pieces; tracks the element depth through comments,
// CDATA sections, processing instructions, declarations and quoted
// attribute values.
class XmlDepthScan {
 public:
  void feed(const char* bytes, std::size_t count);
  std::size_t deepest() const { return deepestDepth; }
  // The 1-based line on which the deepest depth was first reached.
  std::size_t deepestLine() const { return lineOfDeepest; }
  // Stops counting once depth passes `limit` (the rest is not needed).
  explicit XmlDepthScan(std::size_t limit = maxXmlDepth) : stopAbove(limit) {}

 private:
  enum class State {
    text, afterOpen, startTag, startTagSlash, quoted, endTag, bang, bangDash, cdataOpening, skipping,
    declaration, declarationQuoted
  };
  void step(char c);
  void skipTo(const char* end);

  State state = State::text;
  char quote = 0;
  const char* terminator = "";   // what ends the comment, CDATA section or instruction being skipped
  std::size_t matched = 0;       // of "[CDATA[" after "<!", or of the terminator
  std::size_t bracketDepth = 0;  // inside a declaration's internal subset
  std::size_t depth = 0;
  std::size_t deepestDepth = 0;
  std::size_t line = 1;
  std::size_t lineOfDeepest = 1;
  std::size_t stopAbove;
};

// Throws Refusal when the text (a file's contents, or read from `in`) nests
// deeper than maxXmlDepth, saying how deep and on which line.
void refuseDeepXml(const std::string& text);
void refuseDeepXml(std::istream& in);

}  // namespace sbml_import
