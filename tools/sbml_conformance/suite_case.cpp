/*
 * Locates the files of a case below the suite folder and parses them into plain structs. Paths
 * start from caseDir(); readEntries() splits the settings and description files into keys and
 * values, while readResults() takes its table line by line. A text file that cannot be opened or a
 * malformed number ends in a CaseError, but a missing model file just gives an empty path. No
 * state is kept between calls, so the readers can be used in any order.
 */
#include "suite_case.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace conformance {

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Blank items are dropped, so "S1, ,S2" gives two items and an empty value gives an empty list.
std::vector<std::string> splitList(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, separator)) {
    item = trimmed(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::ifstream openCaseFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw CaseError("cannot read " + path);
  return in;
}

double number(const std::string& text, const std::string& where) {
  const std::string t = trimmed(text);
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it can't use, so the whole text is a number only if it
  // stopped at the terminator: "1.5x" is refused, while "INF" and "NaN" are accepted.
  if (t.empty() || *end != '\0') throw CaseError(where + ": '" + t + "' is not a number");
  return value;
}

// Calls entry(key, value) for every "key: value" line of the file.
template <typename Entry>
void readEntries(const std::string& path, const Entry& entry) {
  std::ifstream in = openCaseFile(path);
  std::string line;
  while (std::getline(in, line)) {
    // The split is at the first colon, so a value may hold further colons. Lines without one are
    // skipped.
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) entry(trimmed(line.substr(0, colon)), line.substr(colon + 1));
  }
}

}  // namespace

std::vector<std::string> caseIds(const std::string& suiteDir) {
  std::vector<std::string> ids;
  const std::filesystem::path dir = std::filesystem::path(suiteDir) / "cases" / "semantic";
  std::error_code error;
  // With an error code given, a folder that cannot be opened yields an empty range instead of an
  // exception; the check after the loop then reports it.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.size() == 5 && std::all_of(name.begin(), name.end(), ::isdigit)) {
      ids.push_back(name);
    }
  }
  if (error) throw CaseError("cannot list " + dir.string() + ": " + error.message());
  // Directory order is unspecified. Sorting as text is also numeric order, because every id kept
  // has exactly five digits.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string caseDir(const std::string& suiteDir, const std::string& id) {
  return (std::filesystem::path(suiteDir) / "cases" / "semantic" / id).string();
}

std::string modelFile(const std::string& suiteDir, const std::string& id) {
  // Ordered from the highest Level/Version down, and the first file that exists wins: a case with
  // l3v1 and l2v4 files gives the l3v1 one.
  for (const char* version : {"l3v2", "l3v1", "l2v5", "l2v4", "l2v3", "l2v2", "l2v1"}) {
    const std::string path = caseDir(suiteDir, id) + "/" + id + "-sbml-" + version + ".xml";
    if (std::filesystem::is_regular_file(path)) return path;
  }
  return "";
}

Settings readSettings(const std::string& suiteDir, const std::string& id) {
  const std::string path = caseDir(suiteDir, id) + "/" + id + "-settings.txt";
  Settings s;
  readEntries(path, [&](const std::string& key, const std::string& value) {
    const std::string where = path + ": " + key;
    // Keys not named here are ignored, and a key the file lacks leaves the default from Settings
    // in place.
    if (key == "start") s.start = number(value, where);
    else if (key == "duration") s.duration = number(value, where);
    else if (key == "steps") s.steps = static_cast<int>(number(value, where));
    else if (key == "variables") s.variables = splitList(value, ',');
    else if (key == "absolute") s.absolute = number(value, where);
    else if (key == "relative") s.relative = number(value, where);
    else if (key == "amount") s.amount = splitList(value, ',');
    else if (key == "concentration") s.concentration = splitList(value, ',');
  });
  return s;
}

Description readDescription(const std::string& suiteDir, const std::string& id) {
  Description d;
  readEntries(caseDir(suiteDir, id) + "/" + id + "-model.m", [&](const std::string& key, const std::string& value) {
    // A key that appears again replaces the earlier value rather than adding to it.
    if (key == "componentTags") d.componentTags = splitList(value, ',');
    else if (key == "testTags") d.testTags = splitList(value, ',');
    else if (key == "testType") d.testType = trimmed(value);
  });
  return d;
}

Results readResults(const std::string& suiteDir, const std::string& id) {
  const std::string path = caseDir(suiteDir, id) + "/" + id + "-results.csv";
  std::ifstream in = openCaseFile(path);
  Results r;
  std::string line;
  if (!std::getline(in, line)) throw CaseError(path + " is empty");
  r.columns = splitList(line, ',');
  int lineNumber = 1;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (trimmed(line).empty()) continue;
    std::vector<double> row;
    for (const std::string& cell : splitList(line, ',')) row.push_back(number(cell, path + ":" + std::to_string(lineNumber)));
    // splitList() drops empty cells, which would move later values into the wrong columns; the
    // shortened row is refused here instead.
    if (row.size() != r.columns.size()) throw CaseError(path + ":" + std::to_string(lineNumber) + ": wrong number of values");
    r.rows.push_back(std::move(row));
  }
  return r;
}

}  // namespace conformance
