// The 105-state model's facts: the rows whose every bit is fixed, written
// out term by term, what every row reads, the zero rows, the accumulators
// and the conserved totals.
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model_facts.h"

namespace {

using modeltest::Values;

// Rows written out term by term, products left to right.

double X(const Values& x, int i) { return x[static_cast<std::size_t>(i - 1)]; }
// j counts from 1, as it does in designedReads, so p(32) is element 31. operator[] does not check
// its index, so j must lie between 1 and the vector's length.
double P(const Values& p, int j) { return p[static_cast<std::size_t>(j - 1)]; }

// x and p are also the lambdas' parameter names. A function-like macro expands only in front of an
// opening parenthesis, so the parameter lists and the bare x inside X(x, i) stay as they are. Both
// macros are undefined right after the table, which keeps them out of the code below.
#define x(i) X(x, i)
#define p(j) P(p, j)
// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// ReferenceRow. Rounding depends on grouping, so the brackets are part of each fact: a regrouping
// that is equal on paper can change the last bits.
const modeltest::ReferenceRow listedRows[] = {
    {2, [](const Values& x, const Values& p) { return p(32) * x(4); }},
    {4, [](const Values& x, const Values& p) {
       // With p1 = 2, p2 = 3, p3 = 1, p32 = 0.5, x1 = 1, x4 = 2 and x5 = 4 the quotient is 24 / 2
       // = 12, the next term takes off 6 and the last takes off 1, which leaves 5. Row 5 then
       // gives -6 and row 2 gives 1, so the three cancel, as the RTK total requires.
       return ((p(3) + 1) * p(2) * x(5) * x(1)) / p(1) - p(2) * p(3) * x(4) - x(4) * p(32);
     }},
    {5, [](const Values& x, const Values& p) {
       // The minus stays outside the bracket. Where the two terms are equal, -(a - b) is -0 while
       // b - a is +0, and a comparison of bits tells these apart.
       return -(((p(3) + 1) * p(2) * x(5) * x(1)) / p(1) - p(2) * p(3) * x(4));
     }},
    {9, [](const Values& x, const Values& p) { return p(5) * x(10) + p(36) * x(6); }},
    {15, [](const Values& x, const Values& p) {
       // The same net rate as row 16, negated as a whole, so x15 loses what x16 gains and their
       // sum stays constant.
       return -((x(21) * x(21) * x(21)) * (p(56) * x(15)) - p(57) * x(16));
     }},
    {16, [](const Values& x, const Values& p) {
       return (x(21) * x(21) * x(21)) * (p(56) * x(15)) - p(57) * x(16);
     }},
    {21, [](const Values& x, const Values& p) {
       // The bracket is the net rate of row 16, taken three times to match the cube of x21: a net
       // rate of 2 contributes -6 here. The two bracketed factors stand in the other order than in
       // row 16, which leaves the product's bits alone; regrouping the factors inside them would
       // not.
       return ((p(56) * x(15)) * (x(21) * x(21) * x(21)) - p(57) * x(16)) * (-3) + p(52) * x(101) +
              p(53) * x(100) - x(21) * p(55);
     }},
    {23, [](const Values& x, const Values& p) {
       // The outer bracket takes the x19 binding rate from the x66 rate before the result joins
       // p25 * x27. Dropping that bracket would add the terms in another order and could round
       // differently.
       return p(25) * x(27) +
              (p(18) * x(26) * x(66) / (p(17) + x(23)) -
               (((p(24) + 1) * p(23) * x(19) * x(23)) / p(22) - p(23) * p(24) * x(22))) -
              x(23) * p(29) - (p(30) * x(18) * x(23) - p(31) * x(29));
     }},
    {26, [](const Values& x, const Values& p) {
       // Two terms of row 23 return with the opposite sign: x23 * p29, lost there and gained here,
       // and the x66 rate, gained there and lost here. A change to either term has to be made in
       // both rows, or the Ras total drifts.
       return x(23) * p(29) + p(26) * x(22) - x(26) * p(18) * x(66) / (p(17) + x(23)) -
              (((p(21) + 1) * p(20) * x(17) * x(26)) / p(19) - p(20) * p(21) * x(27));
     }},
    {63, [](const Values& x, const Values& p) {
       return x(74) * p(59) - ((p(85) * x(63)) * (x(58) * x(58)) - p(86) * x(74));
     }},
    {74, [](const Values& x, const Values& p) {
       // Mirrors row 63. If binding is 18, unbinding 2 and x74 * p59 is 1, this row is 18 - 2 - 1
       // = 15 and row 63 is 1 - 16 = -15.
       return ((p(85) * x(63)) * (x(58) * x(58)) - p(86) * x(74)) - x(74) * p(59);
     }},
    {105, [](const Values& x, const Values& p) {
       // The factors 20 and -10 belong with the weight 0.1 that x105 has in the Ca total. If p59 *
       // x74 is 1, row 74 loses 1 at weight 2, and this row gains 20 at weight 0.1, so -2 and +2
       // cancel. The two difference terms lower x105 while it exceeds x58 and raise it when it is
       // below.
       return (p(59) * x(74)) * 20 + ((-10 * p(58)) * x(16)) * (x(105) - x(58)) +
              ((p(197) * (-10)) * x(96)) * (x(105) - x(58));
     }},
};
#undef x
#undef p

// These are the rows whose designedReads entry is "x | p", and the two lists must agree. A
// constant state can still drive others: row 4 reads x1 and row 59 reads x3.
const int zeroRows[] = {1, 3, 12, 14, 24, 28, 95, 96};
// The states that appear in no designedReads entry: the seven accumulators, plus x14 and x28,
// whose own rows are also zero.
const std::set<int> readByNoRow = {2, 8, 9, 14, 25, 28, 44, 45, 46};
// No row reads these states, so nothing drains them, and with positive inputs their derivatives
// are positive. Row 2, for example, is just p32 * x4. Some still count in a total: x2 closes RTK,
// x45 closes SOS and x8 closes GPCR.
const int accumulators[] = {2, 8, 9, 25, 44, 45, 46};

// What each row reads, by design: "x <states> | p <parameters>".
const char* const designedReads[] = {
    "x | p",  // row 1
    "x 4 | p 32",  // row 2
    "x | p",  // row 3
    "x 1 4 5 | p 1 2 3 32",  // row 4
    "x 1 4 5 | p 1 2 3",  // row 5
    "x 6 20 49 51 88 | p 36 49 50 51 129 134 186",  // row 6
    "x 4 7 17 53 | p 4 15 27 162",  // row 7
    "x 59 61 | p 139 164",  // row 8
    "x 6 10 | p 5 36",  // row 9
    "x 10 20 49 88 94 97 | p 5 87 88 89 135 175 187",  // row 10
    "x 11 13 49 52 68 | p 60 61 62 131 189 193",  // row 11
    "x | p",  // row 12
    "x 11 13 52 68 | p 130 131 189 193",  // row 13
    "x | p",  // row 14
    "x 15 16 21 | p 56 57",  // row 15
    "x 15 16 21 | p 56 57",  // row 16
    "x 4 7 17 26 27 40 54 | p 4 15 19 20 21 25 63 64 65 162",  // row 17
    "x 18 23 29 35 40 79 81 102 | p 30 31 81 82 83 126 172 181",  // row 18
    "x 19 22 23 35 70 93 98 | p 22 23 24 26 78 79 80 117 188",  // row 19
    "x 12 13 20 97 | p 132 133 174 176",  // row 20
    "x 15 16 21 100 101 | p 52 53 55 56 57",  // row 21
    "x 19 22 23 | p 22 23 24 26",  // row 22
    "x 18 19 22 23 26 27 29 66 | p 17 18 22 23 24 25 29 30 31",  // row 23
    "x | p",  // row 24
    "x 20 | p 133",  // row 25
    "x 17 22 23 26 27 66 | p 17 18 19 20 21 26 29",  // row 26
    "x 17 26 27 | p 19 20 21 25",  // row 27
    "x | p",  // row 28
    "x 18 23 29 30 31 33 34 | p 6 7 8 30 31 33 34 35 118 119",  // row 29
    "x 29 30 31 33 37 | p 33 34 35 121 167 191",  // row 30
    "x 29 30 31 32 33 34 35 36 37 | p 6 7 8 12 13 14 118 120 167 168 191",  // row 31
    "x 32 34 35 36 38 39 41 42 | p 9 10 11 37 38 39 40 41 42 119 122 123 168",  // row 32
    "x 29 30 33 | p 33 34 35 118",  // row 33
    "x 29 31 34 | p 6 7 8 119",  // row 34
    "x 31 32 35 36 37 79 80 | p 9 10 11 12 13 14 99 100 101 120 121 153",  // row 35
    "x 32 35 36 | p 9 10 11 120",  // row 36
    "x 31 35 37 | p 12 13 14 121",  // row 37
    "x 32 38 39 41 48 50 95 | p 37 38 39 125 128 169 192",  // row 38
    "x 32 38 39 40 41 42 43 47 48 | p 40 41 42 46 47 48 122 124 169 170 192",  // row 39
    "x 17 40 42 43 47 49 54 95 | p 16 43 44 45 63 64 65 123 127 170",  // row 40
    "x 32 38 41 | p 37 38 39 122",  // row 41
    "x 32 39 42 | p 40 41 42 123",  // row 42
    "x 39 40 43 47 48 | p 43 44 45 46 47 48 124 125",  // row 43
    "x 21 | p 55",  // row 44
    "x 53 | p 28",  // row 45
    "x 97 | p 137",  // row 46
    "x 40 43 47 | p 43 44 45 124",  // row 47
    "x 39 43 48 | p 46 47 48 125",  // row 48
    "x 6 10 11 40 49 51 52 94 95 | p 49 50 51 60 61 62 87 88 89 127 130 136 171",  // row 49
    "x 38 49 50 51 95 | p 128 129 171",  // row 50
    "x 6 49 51 | p 49 50 51 129",  // row 51
    "x 11 49 52 | p 60 61 62 130",  // row 52
    "x 53 54 | p 16 27 28",  // row 53
    "x 17 40 54 | p 16 63 64 65",  // row 54
    "x 4 23 55 56 60 103 | p 147 148 160 177 184 185",  // row 55
    "x 4 23 55 56 60 91 103 | p 111 112 113 147 148 177 184 185",  // row 56
    "x 24 56 57 71 72 73 75 78 | p 90 91 92 93 94 95 149 152 178",  // row 57
    "x 16 58 63 65 66 67 68 74 96 105 | p 58 72 73 74 85 86 145 146 197",  // row 58
    "x 3 59 60 61 | p 66 67 68 163 164",  // row 59
    "x 3 59 60 | p 66 67 68 138",  // row 60
    "x 60 61 | p 138 139 163",  // row 61
    "x 60 62 64 100 | p 140 141 142 165",  // row 62
    "x 58 63 74 | p 59 85 86",  // row 63
    "x 60 62 64 99 100 | p 69 70 71 140 141 165",  // row 64
    "x 58 65 66 | p 145 146",  // row 65
    "x 58 65 66 | p 145 146",  // row 66
    "x 58 67 68 | p 72 73 74",  // row 67
    "x 58 67 68 69 70 | p 72 73 74 75 76 77",  // row 68
    "x 68 69 70 | p 75 76 77",  // row 69
    "x 19 68 69 70 93 | p 54 75 76 77 78 79 80",  // row 70
    "x 57 71 72 | p 90 91 92 150",  // row 71
    "x 57 71 72 | p 90 91 92 150",  // row 72
    "x 57 73 75 79 80 | p 93 94 95 153 179 196",  // row 73
    "x 58 63 74 | p 59 85 86",  // row 74
    "x 35 57 73 75 76 77 78 | p 93 94 95 96 97 98 190",  // row 75
    "x 75 76 77 89 104 | p 96 97 98 114 115 116 151 161",  // row 76
    "x 75 76 77 | p 96 97 98 151",  // row 77
    "x 35 77 78 | p 151 152 190",  // row 78
    "x 18 35 73 78 79 80 82 83 102 | p 81 82 83 84 99 100 101 102 103 104 152 154 179 196",  // row 79
    "x 35 79 80 | p 99 100 101 153",  // row 80
    "x 18 35 40 81 102 | p 84 126 172 181",  // row 81
    "x 35 40 79 82 83 84 | p 102 103 104 155 173 183 195",  // row 82
    "x 79 82 83 | p 102 103 104 154",  // row 83
    "x 35 40 82 83 84 | p 154 155 173 183 195",  // row 84
    "x 82 85 86 87 88 | p 105 106 107 156 157 180",  // row 85
    "x 82 85 86 | p 156 157 180",  // row 86
    "x 85 87 88 | p 105 106 107",  // row 87
    "x 85 87 88 89 90 | p 105 106 107 108 109 110 158",  // row 88
    "x 35 76 88 89 90 91 104 | p 108 109 110 114 115 116 159 182 194",  // row 89
    "x 88 89 90 | p 108 109 110 158",  // row 90
    "x 35 56 89 90 91 103 104 | p 111 112 113 158 159 160 161 182 194",  // row 91
    "x 4 92 101 | p 143 144 166",  // row 92
    "x 19 70 93 | p 54 78 79 80",  // row 93
    "x 10 49 94 | p 87 88 89 136",  // row 94
    "x | p",  // row 95
    "x | p",  // row 96
    "x 94 97 | p 136 137 175",  // row 97
    "x 35 93 98 | p 54 117 188",  // row 98
    "x 64 99 100 | p 69 70 71 142",  // row 99
    "x 64 99 100 | p 69 70 71 142",  // row 100
    "x 4 92 101 | p 143 144 166",  // row 101
    "x 18 79 102 | p 81 82 83 84",  // row 102
    "x 56 91 103 | p 111 112 113 160",  // row 103
    "x 76 89 104 | p 114 115 116 161",  // row 104
    "x 16 58 74 96 105 | p 58 59 197",  // row 105
};

// The protein totals, the receptors with their internalised forms, and Ca
// counted in cytosol units (the store holds a tenth of the cytosol's volume).
std::vector<odetest::Law> conservationLaws() {
  using odetest::Law;
  // Builds a total in which each listed state has weight 1: {5, 4, 2} becomes the terms (5, 1),
  // (4, 1), (2, 1). The order given here is also the order in which total() adds them.
  const auto sumOf = [](std::string name, std::vector<int> states) {
    Law law{std::move(name), {}};
    for (int s : states) law.terms.push_back({s, 1.0});
    return law;
  };
  // A state that stands for a complex is listed under each protein it contains: x33 counts in Ras,
  // Raf and MEK, and x90 in Rheb, mTORC1 and S6K. Leaving it out of one list would make that total
  // change whenever the complex forms or breaks up.
  std::vector<Law> laws = {
      sumOf("RTK", {5, 4, 2}),
      sumOf("SOS", {7, 17, 27, 53, 54, 45}),
      sumOf("Ras", {22, 23, 26, 27, 29, 33, 34}),
      sumOf("RasGAP", {19, 22, 93, 98}),
      sumOf("RasGRP", {65, 66}),
      sumOf("Raf", {18, 29, 33, 34, 81, 102}),
      sumOf("MEK", {30, 31, 32, 33, 34, 36, 37, 41, 42}),
      sumOf("ERK", {38, 39, 40, 41, 42, 47, 48, 49, 50, 51, 52, 54, 94}),
      sumOf("PP2A", {35, 36, 37, 80}),
      sumOf("MKP3", {43, 47, 48}),
      sumOf("Elk1", {11, 13, 52}),
      sumOf("GPCR", {59, 60, 61, 8}),
      sumOf("Gq", {62, 64, 100}),
      sumOf("PLCb", {99, 100}),
      sumOf("PLCg", {92, 101}),
      sumOf("IP3 receptor", {15, 16}),
      sumOf("pump", {63, 74}),
      sumOf("calmodulin", {67, 68, 70, 93}),
      sumOf("CaMKII", {69, 70, 93}),
      sumOf("PI3K", {55, 56, 103}),
      sumOf("PTEN", {71, 72}),
      sumOf("Akt", {73, 75, 77, 78, 79, 80, 83, 102}),
      sumOf("PDK1", {76, 77, 104}),
      sumOf("TSC2", {82, 83, 84}),
      sumOf("Rheb", {85, 86, 88, 90}),
      sumOf("mTORC1", {87, 88, 90}),
      sumOf("S6K", {89, 90, 91, 103, 104}),
  };
  // The weights differ, so sumOf does not fit. x66 and x74 count double, and x105 counts a tenth
  // because its amounts refer to the smaller store volume.
  laws.push_back({"Ca", {{58, 1.0}, {74, 2.0}, {66, 2.0}, {68, 1.0}, {70, 1.0}, {93, 1.0}, {105, 0.1}}});
  return laws;
}

}  // namespace

const modeltest::ModelFacts& modeltest::modelFacts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The opposite rows, equal rows and non-finite points are not set here and stay empty.
  static const ModelFacts facts = [] {
    ModelFacts f;
    f.sampleSeeds = {11u, 12u, 13u, 14u, 15u, 16u};
    f.referenceRows.assign(std::begin(listedRows), std::end(listedRows));
    f.zeroRows.assign(std::begin(zeroRows), std::end(zeroRows));
    // An entry's position is its row number, row i at index i - 1, so an inserted or dropped line
    // would shift every later row.
    f.designedReads.assign(std::begin(designedReads), std::end(designedReads));
    f.readByNoRow = readByNoRow;
    f.accumulators.assign(std::begin(accumulators), std::end(accumulators));
    f.conservationLaws = conservationLaws();
    return f;
  }();
  return facts;
}
