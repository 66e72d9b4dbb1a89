// The signal temporal logic dialect's syntax. Grammar, loosest binding
// first (spaces, tabs and line breaks allowed between any two tokens):
//
//   formula     := disjunction [ 'implies' formula ]            groups to the right
//   disjunction := conjunction { 'or' conjunction }
//   conjunction := untilled { 'and' untilled }
//   untilled    := prefixed [ ('until' | 'since') [interval] prefixed ]
//                                                               no chains: a until b since c
//                                                               needs parentheses
//   prefixed    := 'not' prefixed
//                | ('always' | 'eventually' | 'once' | 'historically') [interval] prefixed
//                | comparison
//   comparison  := sum [ ('<' | '<=' | '>' | '>=') sum ]        no chains: 1 < x < 2 is refused
//   sum         := product { ('+' | '-') product }
//   product     := signed { ('*' | '/') signed }
//   signed      := ('-' | '+') signed | primary
//   primary     := number | name | 'x' '[' index ']' | 'abs' '(' sum ')'
//                | '(' formula ')'
//   interval    := '[' time ',' (time | 'inf') ']'              directly after its keyword
//
// A name is a state's name from the model's table, or an observable's (a
// value the model computes from the state and the parameters, such as a
// compartment size or a reaction rate); an index is a state's 1-based
// position, and x[i] reads state i whatever the names are. A number
// is decimal, with an optional fraction and exponent (2, 0.5, 1e-3). The
// keywords (not and or implies always eventually once historically until
// since abs inf, and x before '[') cannot be used as names; x[i] reaches such
// a state. A parenthesised
// part is a number or a formula, whichever it holds: (A + B) > 2 and
// (A > 1) and (B < 2) both read as meant.
//
// An interval [a, b] is in model time, relative to the sample the formula
// is read at: ahead of it for always, eventually and until ([t+a, t+b]),
// back from it for once, historically and since ([t-b, t-a], cut at time 0).
// a and b must be whole multiples of dt (within 1e-9 of one) and
// 0 <= a <= b. Without an interval an operator reaches from now to the last
// sample, or back to the first ([0, inf]).
//
// `not` and the window operators apply to the smallest formula after
// them: `always[0,5] x[1] > 1 and x[2] > 0` is (always[0,5] x[1] > 1) and x[2] > 0.
//
// Examples:   always[0,50](ERK_PP >= 0.5)
//             eventually[10,20](PX > 2*PY)
//             (A > 1) until[0,30] (B < 0.2)
//             always(abs(x[1] - x[2]) <= 0.1 implies eventually[0,5] x[3] > 1)
//             always(x[3] > 1 implies once[0,5](x[1] > 2))    a cause within 5 before
#pragma once

#include <string>

#include "formula/state_names.h"
#include "formula/stl/stl_formula.h"

namespace stl {

// Deepest nesting of operators and parentheses a text may have.
constexpr int kMaxNesting = 1000;

// Compiles `text` for a model with `stateCount` states sampled every `dt`
// time units; `names`, when given, lets the text name states, and
// `observables` the model's observableCount observables (1-based, a name
// that is also a state's reads the state). Never throws for any text, only
// on lack of memory: a refused text gives a formula with no nodes and the
// reason, with its position, in `refusal`.
CompiledFormula compileStl(const std::string& text, const StateNames* names, int stateCount, double dt,
                           const StateNames* observables = nullptr, int observableCount = 0);

}  // namespace stl
