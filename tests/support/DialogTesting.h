// SPDX-License-Identifier: MIT
// Answering modal dialogs in tests. A dialog nobody expected fails the test
// at once instead of being shown for real and waiting for a click forever.
#ifndef LUMBRAKE_TESTS_DIALOGTESTING_H
#define LUMBRAKE_TESTS_DIALOGTESTING_H

#include <wx/testing.h>

#include <stdexcept>

class FailingModalHook : public wxTestingModalHook
{
public:
    FailingModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func)
    {
    }

protected:
    void ReportFailure(const wxString& message) override
    {
        throw std::runtime_error(message.utf8_string());
    }
};

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS FailingModalHook

#endif
