// SPDX-License-Identifier: MIT
// Entry point of the test programs that need no display: the toolkit is set
// up as a console library, with the program's picture readers registered.
#include "handlers/ImageHandlers.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

// A toolkit assertion is a fault of ours: no reader may ask the toolkit
// for what it does not have.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion in " << func << ": " << cond << " " << message;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The program's application object would bring up the windowing system.
    wxApp::SetInitializerFunction(nullptr);
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 2;
    wxSetAssertHandler(FailOnAssert);
    wxLog::EnableLogging(false);
    RegisterImageHandlers();
    return RUN_ALL_TESTS();
}
