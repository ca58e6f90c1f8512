// SPDX-License-Identifier: MIT
// A toolkit assertion is a fault of ours: no code of the program may ask
// the toolkit for what it does not have. The test programs' entry points
// make each one a test failure at the place that asserted.
#ifndef LUMBRAKE_TESTS_TOOLKITASSERTIONS_H
#define LUMBRAKE_TESTS_TOOLKITASSERTIONS_H

#include <gtest/gtest.h>
#include <wx/string.h>

inline void FailOnToolkitAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                                   const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion in " << func << ": " << cond << " " << message;
}

#endif
