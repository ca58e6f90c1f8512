// SPDX-License-Identifier: MIT
// An error in the window mode: one box with the application name and the
// text, then the process is gone. The report ends the process, so it is made
// in a child run of this same test program.
#include "host/Host.h"
#include "errors/ErrorTexts.h"
#include "saving/FatalErrorBox.h"

#include "DialogTesting.h"
#include "RunProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <fstream>

namespace
{

const char* const RECORD_VARIABLE = "LUMBRAKE_FATAL_RECORD";

// Writes down what the error box says, then closes it.
class RecordErrorBox : public wxExpectModalBase<wxMessageDialog, RecordErrorBox>
{
protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        std::ofstream record(std::getenv(RECORD_VARIABLE), std::ios::binary);
        record << dialog->GetMessage().utf8_string() << "\n"
               << ((dialog->GetMessageDialogStyle() & wxICON_ERROR) ? "error icon" : "no error icon");
        return wxID_OK;
    }
};

// Only run as the child of the test below.
TEST(FatalErrorChild, DISABLED_ReportAndExit)
{
    ASSERT_NE(std::getenv(RECORD_VARIABLE), nullptr);
    wxTEST_DIALOG(FatalErrorBox().ReportAndExit(Failure(OPEN_IMAGE_FAILED_TEXT)), RecordErrorBox());
    ADD_FAILURE() << "ReportAndExit returned";
}

TEST(FatalError, ShowsNameAndTextThenEndsTheProcess)
{
    TempDir dir;
    RunOptions options;
    options.environment[RECORD_VARIABLE] = dir / "record";
    const RunResult child = RunProgram(
        "/proc/self/exe", {"--gtest_also_run_disabled_tests", "--gtest_filter=FatalErrorChild.*"}, options);

    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.exitStatus, FATAL_EXIT_STATUS) << child.out;
    const auto record = ReadBytes(dir / "record");
    EXPECT_EQ(std::string(record.begin(), record.end()),
              "Vultane v2.0: Unable to open image file\nerror icon");
}

} // namespace
