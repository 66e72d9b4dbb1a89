/*
 * Builds the details struct of a set in two steps that must agree: fieldNames lists the fields for
 * creating the struct, and fill sets them for one element. Both take the same Fields value and
 * pick the table-driven fields through detailFields, so a new entry in the core's result table
 * reaches both at once. Fields that are not per formula go into the nested status struct by the
 * same route.
 */
#include "trajverdict/details.h"

#include "core/result_fields.h"

#include <algorithm>
#include <cstddef>


namespace details {
namespace {

// rows x columns of values, column-major (a model without states has a 0 x k trajectory).
host::OwnedArray matrixOf(const std::vector<double>& values, int rows, int columns) {
  // The copy does not check sizes: values must be empty or hold rows x columns numbers. With 2
  // rows and 3 columns, the first two values fill column 1. An empty vector still yields a matrix
  // of the requested shape.
  host::OwnedArray m = host::OwnedArray::doubleMatrix(rows, columns);
  if (!values.empty()) std::copy(values.begin(), values.end(), m.doubles());
  return m;
}

// The fields of the table that these details hold, per formula (beside
// status) or not (inside it).
std::vector<const core::ResultField*> detailFields(Fields fields, bool perFormula) {
  // Keeps the order of the table. A batchOnly field needs fields.refusal and a robustnessOnly
  // field needs fields.robustness; other fields depend on perFormula alone. The result points at
  // table entries and copies none.
  std::vector<const core::ResultField*> chosen;
  for (const core::ResultField& f : core::resultFields()) {
    if (core::isPerFormula(f) == perFormula && (!f.batchOnly || fields.refusal) &&
        (!f.robustnessOnly || fields.robustness)) {
      chosen.push_back(&f);
    }
  }
  return chosen;
}

// Chooses the host type by the kind of the field: a flag becomes a logical, a text a char row,
// per-formula values a 1 x n row.
host::OwnedArray valueOf(const core::ResultField& f, const core::SetResult& r) {
  switch (f.kind) {
    case core::FieldKind::flag: return host::OwnedArray::logical(f.number(r) != 0);
    case core::FieldKind::text: return host::OwnedArray::charRow(f.text(r));
    case core::FieldKind::perFormula: return row(f.perFormula(r));
    case core::FieldKind::perFormulaReal: return realRow(f.perFormulaReals(r));
    // Counts and times share the plain number scalar returned after the switch.
    case core::FieldKind::count:
    case core::FieldKind::time: break;
  }
  return host::OwnedArray::scalar(f.number(r));
}

// The struct is created from the same list that then fills it, so no status field is left unset.
host::OwnedArray status(const core::SetResult& r, Fields fields) {
  const std::vector<const core::ResultField*> inside = detailFields(fields, false);
  std::vector<std::string> names;
  for (const core::ResultField* f : inside) names.emplace_back(f->name);
  host::OwnedArray s = host::OwnedArray::structMatrix(1, 1, names);
  for (const core::ResultField* f : inside) s.setField(0, f->name, valueOf(*f, r));
  return s;
}

host::OwnedArray textRow(const std::vector<std::string>& texts) {
  host::OwnedArray cells = host::OwnedArray::cellRow(static_cast<int>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) cells.setCell(static_cast<int>(i), host::OwnedArray::charRow(texts[i]));
  return cells;
}

}  // namespace

Fields fieldsFor(const models::Model& model, bool trajectory, bool refusal, bool robustness) {
  // The order follows the declaration of Fields, since the members are set by position.
  // Observables need both the trajectory and a model with an observe function: without the
  // trajectory they stay off for every model.
  return {trajectory, refusal, robustness, trajectory && model.observe != nullptr};
}

host::OwnedArray realRow(const std::vector<double>& values) {
  host::OwnedArray out = host::OwnedArray::doubleMatrix(1, static_cast<int>(values.size()));
  if (!values.empty()) std::copy(values.begin(), values.end(), out.doubles());
  return out;
}

// A double holds every int exactly, so a verdict of -1 arrives as exactly -1.
host::OwnedArray row(const std::vector<int>& values) {
  host::OwnedArray out = host::OwnedArray::doubleMatrix(1, static_cast<int>(values.size()));
  double* data = out.doubles();
  for (std::size_t c = 0; c < values.size(); ++c) data[c] = static_cast<double>(values[c]);
  return out;
}

// The order of these calls is the field order the user sees. fill sets fields by name, so a name
// added here needs a matching setField there.
std::vector<std::string> fieldNames(Fields fields) {
  std::vector<std::string> names;
  if (fields.trajectory) {
    names.emplace_back("trajectory");
    names.emplace_back("times");
  }
  if (fields.observables) {
    names.emplace_back("observables");
    names.emplace_back("observableNames");
  }
  for (const core::ResultField* f : detailFields(fields, true)) names.emplace_back(f->name);
  names.emplace_back("status");
  return names;
}

// details must have been created from fieldNames with the same fields, and index must lie within
// it.
void fill(host::OwnedArray& details, std::size_t index, const core::SetResult& result, Fields fields,
          const models::Model& model) {
  // The number of recorded times sets the column count of the trajectory and the observables, so
  // both must hold one column per time.
  const int columns = static_cast<int>(result.times.size());
  if (fields.trajectory) {
    details.setField(index, "trajectory", matrixOf(result.trajectory, model.stateCount, columns));
    details.setField(index, "times", matrixOf(result.times, 1, columns));
  }
  if (fields.observables) {
    details.setField(index, "observables",
                     matrixOf(result.observables, static_cast<int>(model.observableNames.size()), columns));
    details.setField(index, "observableNames", textRow(model.observableNames));
  }
  for (const core::ResultField* f : detailFields(fields, true)) details.setField(index, f->name, valueOf(*f, result));
  details.setField(index, "status", status(result, fields));
}

}  // namespace details
