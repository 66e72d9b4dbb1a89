// Owning handles for the SUNDIALS objects of one integration: each frees its
// object, when one was created, as it goes out of scope.
#pragma once

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sundials/sundials_linearsolver.h>
#include <sundials/sundials_matrix.h>

#include <memory>
#include <type_traits>

namespace solver {

template <typename Handle, void (*release)(Handle)>
struct Release {
  void operator()(Handle handle) const { release(handle); }
};

template <typename Handle, void (*release)(Handle)>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Release<Handle, release>>;

inline void freeContext(SUNContext context) { SUNContext_Free(&context); }
inline void freeSolverMemory(void* memory) { CVodeFree(&memory); }
inline void freeLinearSolver(SUNLinearSolver solver) { SUNLinSolFree(solver); }

using Context = Owned<SUNContext, freeContext>;
using Vector = Owned<N_Vector, N_VDestroy_Serial>;  // never frees the data it was made over
using SolverMemory = Owned<void*, freeSolverMemory>;
using Matrix = Owned<SUNMatrix, SUNMatDestroy>;
using LinearSolver = Owned<SUNLinearSolver, freeLinearSolver>;

// A fresh context, or null when none could be made (every later creation
// then answers null, and the first call that needs it fails).
inline Context makeContext() {
  SUNContext context = nullptr;
  if (SUNContext_Create(nullptr, &context) != 0) return Context();
  return Context(context);
}

}  // namespace solver
