// SPDX-License-Identifier: MIT
// One failure, two wordings: the batch run's log keeps a line of the
// program's own English, the window adds each path with the system's reason
// and the advice.
#include "errors/ErrorLog.h"
#include "errors/ErrorTexts.h"
#include "saving/FatalErrorBox.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <cerrno>

namespace
{

// The fullest failure the test below words: two causes and advice. The constructor takes one
// cause, so the second is appended, and the window lists them in that order.
Failure BothFoldersRefused()
{
    Failure failure(CREATE_FOLDER_FAILED_TEXT, FailureCause{"/game/users", EACCES});
    failure.causes.push_back({"/store/users", ENOSPC});
    failure.advice = NEITHER_USERS_FOLDER_ADVICE;
    return failure;
}

TEST(ErrorReporting, TheLogKeepsOneLineTheWindowNamesEachCause)
{
    // A detail follows the text after a colon in both wordings. Causes and advice show up in the
    // window's alone, each on a line of its own, with the advice last.
    const struct
    {
        const char* name;
        Failure failure;
        std::string line;
        // Built with wxSysErrorMsgStr when the test runs, because the system's reason can differ
        // with platform and language.
        wxString window;
    } cases[] = {
        {"a text alone", Failure(OPEN_IMAGE_FAILED_TEXT), "Unable to open image file", "Unable to open image file"},
        {"with a detail", Failure(TOOLKIT_PART_MISSING_TEXT, "no liblumbrake-toolkit.so"),
         "Couldn't load the program's window and picture readers: no liblumbrake-toolkit.so",
         "Couldn't load the program's window and picture readers: no liblumbrake-toolkit.so"},
        {"one cause", Failure(WriteFailureText(PortraitWriteResult::WRITE_FAILED), FailureCause{"/p/a.mug", ENOSPC}),
         "Couldn't write output file", "Couldn't write output file\n/p/a.mug: " + wxSysErrorMsgStr(ENOSPC)},
        {"two causes and advice", BothFoldersRefused(), "Couldn't create directory",
         "Couldn't create directory\n/game/users: " + wxSysErrorMsgStr(EACCES) + "\n/store/users: " +
             wxSysErrorMsgStr(ENOSPC) + "\n" + NEITHER_USERS_FOLDER_ADVICE},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(OneLineWording(c.failure), c.line) << c.name;
        EXPECT_EQ(WindowWording(c.failure), c.window) << c.name;
    }
    // A Failure doubles as a yes or no: a text alone, without cause or advice, makes it true.
    EXPECT_FALSE(Failure()) << "no text: nothing failed";
    EXPECT_TRUE(Failure(LOAD_FAILED_TEXT));
}

} // namespace
