// SPDX-License-Identifier: MIT
// Entry point of the test programs that need no display: the toolkit is set
// up as a console library, with the program's picture readers registered.
#include "app/PortraitApp.h"

#include <gtest/gtest.h>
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
    wxLog::EnableLogging(false);
    RegisterImageHandlers();
    return RUN_ALL_TESTS();
}
