// The strict reading of the sound dialect: a formula text is accepted only
// when it reads one way. Grammar (spaces allowed between any two tokens):
//   formula  := operand { op operand }     all ops of one level alike,
//                                          grouping to the right
//   op       := '&' | '|' | '~' | 'U' [window]
//   operand  := '(' formula ')' | proposition | '!' operand | 'X' operand
//             | ('F' | 'G') [window] operand | 'I' '{' step '}' operand
//   window   := '{' step '}' | '{' step ',' step '}'   (directly after the letter)
//   proposition := '[' (index | name) ',' real ',' real ']'
// Every operand before an operator must be in parentheses: the specified
// dialect reads "!f&g" as !(f&g) and "[1,0,1]&[2,0,1]" as [1,0,1] alone, so
// the strict reading refuses both rather than guess.
#pragma once

#include <string>

#include "formula/sound/sound_formula.h"
#include "formula/state_names.h"

namespace sound {

// Deepest nesting of operands a text may have.
constexpr int kMaxNesting = 1000;

// With `names`, a proposition may name its state instead of giving its index
// ([ERK_PP,0.9,inf]); an unknown name is refused with its position and the
// nearest known names. Never throws for any text, only on lack of memory.
Formula parseStrict(const std::string& text, const StateNames* names = nullptr);

}  // namespace sound
