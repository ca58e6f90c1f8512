// SPDX-License-Identifier: MIT
// libFuzzer entry for one reader: FUZZ_CHECK names its check.
#include "FuzzChecks.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

namespace
{

// A toolkit assertion is a finding like any crash: a reader asked the
// toolkit for what it does not have.
void AbortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& message)
{
    std::fprintf(stderr, "toolkit assertion at %s:%d in %s: %s %s\n", file.utf8_string().c_str(), line,
                 func.utf8_string().c_str(), cond.utf8_string().c_str(), message.utf8_string().c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxSetAssertHandler(AbortOnAssert);
    return 0;
}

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
