// SPDX-License-Identifier: MIT
// Entry point of the test programs that need no display: the toolkit is set
// up as a console library, with the program's picture readers registered.
#include "handlers/ImageHandlers.h"

#include "ToolkitAssertions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The program's application object would bring up the windowing system.
    wxApp::SetInitializerFunction(nullptr);
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 2;
    wxSetAssertHandler(FailOnToolkitAssertion);
    wxLog::EnableLogging(false);
    RegisterImageHandlers();
    return RUN_ALL_TESTS();
}
