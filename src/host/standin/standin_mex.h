/* The MEX operations our stand-in host offers a plug-in.
 *
 * Written for this project from the list of operations the plug-ins use.
 * Dimensions and indexes are 32-bit signed integers; array creation and cell
 * access go by their "_700" export names. */
#pragma once

#include <stddef.h>

/* Default visibility keeps each symbol exportable even when the build hides symbols by default, so
   a separately loaded plug-in can bind to it. */
#define STANDIN_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Left incomplete here: plug-ins hold only pointers and reach the contents through the functions
   below, so they do not depend on the layout. */
typedef struct mxArray_tag mxArray;
/* Narrower than the size_t that mxGetM and mxGetN return on 64-bit platforms: a count above
   2147483647 does not fit when passed back to a create function. */
typedef int mwSize;
typedef int mwIndex;
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;
/* Enumerator values are compiled into each plug-in as plain integers, so renumbering one breaks
   plug-ins that are already built. */
typedef enum { mxDOUBLE_CLASS = 6 } mxClassID;
typedef char mxChar;
typedef unsigned char mxLogical;

STANDIN_API double* mxGetPr(const mxArray* a);
STANDIN_API size_t mxGetM(const mxArray* a);
STANDIN_API size_t mxGetN(const mxArray* a);
STANDIN_API size_t mxGetNumberOfElements(const mxArray* a);
STANDIN_API double mxGetScalar(const mxArray* a);
STANDIN_API bool mxIsDouble(const mxArray* a);
STANDIN_API bool mxIsComplex(const mxArray* a);
STANDIN_API bool mxIsSparse(const mxArray* a);
STANDIN_API bool mxIsChar(const mxArray* a);
STANDIN_API bool mxIsCell(const mxArray* a);
STANDIN_API mxArray* mxGetCell_700(const mxArray* a, mwIndex i);
STANDIN_API bool mxIsStruct(const mxArray* a);
STANDIN_API bool mxIsLogical(const mxArray* a);
STANDIN_API mxLogical* mxGetLogicals(const mxArray* a);
STANDIN_API mxChar* mxGetChars(const mxArray* a);
STANDIN_API mwSize mxGetNumberOfDimensions_700(const mxArray* a);
STANDIN_API const mwSize* mxGetDimensions_700(const mxArray* a);
STANDIN_API int mxGetNumberOfFields(const mxArray* a);
STANDIN_API const char* mxGetFieldNameByNumber(const mxArray* a, int n);
STANDIN_API mxArray* mxGetField_700(const mxArray* a, mwIndex i, const char* name);
STANDIN_API void mxSetField_700(mxArray* a, mwIndex i, const char* name, mxArray* value);
/* dims points to ndim extents: ndim 3 with {2, 3, 4} asks for 24 elements. */
STANDIN_API mxArray* mxCreateNumericArray_700(mwSize ndim, const mwSize* dims, mxClassID classid,
                                              mxComplexity complexity);
STANDIN_API mxArray* mxCreateStructMatrix_700(mwSize m, mwSize n, int nfields, const char** names);
STANDIN_API mxArray* mxCreateLogicalScalar(mxLogical value);
STANDIN_API char* mxArrayToString(const mxArray* a);
STANDIN_API mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity);
STANDIN_API mxArray* mxCreateString(const char* s);
STANDIN_API void mxDestroyArray(mxArray* a);
STANDIN_API void* mxCalloc(size_t count, size_t size);
STANDIN_API void mxFree(void* p);
STANDIN_API int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                              const char* name);
/* Because of noreturn the compiler may drop whatever follows a call, so an implementation must
   leave by unwinding or jumping, never by returning. */
STANDIN_API __attribute__((noreturn)) void mexErrMsgTxt(const char* text);
/* The format string is parameter 2 and its arguments start at 3; text that may contain a percent
   sign goes through "%s", as host::warn does. */
STANDIN_API __attribute__((noreturn, format(printf, 2, 3))) void mexErrMsgIdAndTxt(
    const char* id, const char* format, ...);
STANDIN_API __attribute__((format(printf, 1, 2))) int mexPrintf(const char* format, ...);
STANDIN_API __attribute__((format(printf, 2, 3))) void mexWarnMsgIdAndTxt(const char* id, const char* format,
                                                                       ...);
/* Whether the user asked to interrupt the call in progress (Ctrl-C). */
STANDIN_API bool utIsInterruptPending(void);

/* These macros rewrite the plain names in plug-in source, so mxCreateDoubleMatrix(2, 3, mxREAL)
   links against mxCreateDoubleMatrix_700. */
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_700
#define mxGetCell mxGetCell_700
#define mxGetNumberOfDimensions mxGetNumberOfDimensions_700
#define mxGetDimensions mxGetDimensions_700
#define mxGetField mxGetField_700
#define mxSetField mxSetField_700
#define mxCreateNumericArray mxCreateNumericArray_700
#define mxCreateStructMatrix mxCreateStructMatrix_700

#ifdef __cplusplus
}
#endif
