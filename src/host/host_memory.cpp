/*
 * Ties one zero-filled mxCalloc block to an object's lifetime through mxFree.
 */
#include "host/host_memory.h"

#include "host/mex_api.h"

namespace host {

HostBlock::HostBlock(std::size_t count) : data_(static_cast<double*>(mxCalloc(count, sizeof(double)))) {}

HostBlock::~HostBlock() { mxFree(data_); }

}  // namespace host
