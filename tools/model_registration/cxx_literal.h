// Text as a C++ string literal that compiles to exactly its bytes, whatever
// they are: quotes, backslashes, line breaks, comment or trigraph-like
// sequences and non-ASCII bytes cannot end the literal or change its meaning.
#pragma once

#include <string>

namespace registration {

std::string cxxLiteral(const std::string& text);

}  // namespace registration
