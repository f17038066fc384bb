// The C workload, as both the host and the ARM call it.
#pragma once

#include <stdint.h>

enum { WorkloadResults = 4 };

void workload(uint32_t seed, uint32_t results[WorkloadResults]);
