// SPDX-License-Identifier: MIT
// Entry point of the test programs that open windows: the program's own
// application object, brought up with the windowing system but without its
// start-up dialogs.
#include "app/PortraitApp.h"
#include "handlers/ImageHandlers.h"

#include "ToolkitAssertions.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Keeps GTK from looking for a desktop session's settings and
    // accessibility services, which a test display does not have.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    wxApp::SetInitializerFunction(wxCreateApp);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(toolkitArgc, toolkitArgv))
    {
        std::fprintf(stderr, "These tests need a display (see README).\n");
        return 2;
    }
    wxSetAssertHandler(FailOnToolkitAssertion);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    RegisterImageHandlers();
    wxTheApp->SetAppName("Vultane v2.0");
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
