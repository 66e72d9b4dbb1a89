// The compiled-in model: an autonomous ODE system over STATE_COUNT states
// driven by PARAM_COUNT rate parameters.
//
// Each model unit (registered with add_model) defines odefun, STATE_COUNT
// and PARAM_COUNT; add_model generates MODEL_NAME, MODEL_DESCRIPTION and the
// name tables beside them. A build links exactly one model, so all of them
// always agree.
#pragma once

#include <nvector/nvector_serial.h>
#include <sundials/sundials_types.h>

extern const int STATE_COUNT;  // states, the length of y and ydot
extern const int PARAM_COUNT;  // parameters odefun reads from user_data
extern const char* const MODEL_NAME;         // as registered, e.g. "model32"
extern const char* const MODEL_DESCRIPTION;  // a few words for help texts
// The model's name table, each list ending in a null pointer:
// STATE_NAMES[i - 1] names state i (an identifier formulas may use),
// PARAM_NAMES[j - 1] parameter j.
extern const char* const STATE_NAMES[];
extern const char* const PARAM_NAMES[];

// The solver's right-hand-side function: writes every derivative of the
// state y into ydot. user_data is the parameter array, at least PARAM_COUNT
// doubles, read only. t is ignored; the result is always 0.
int odefun(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data);
