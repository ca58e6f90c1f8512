// SPDX-License-Identifier: MIT
// libFuzzer entry for one reader: FUZZ_CHECK names its check.
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fault = FUZZ_CHECK(data, size);
    if (!fault.empty())
    {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
