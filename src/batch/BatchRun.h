// SPDX-License-Identifier: MIT
// The batch run as far as it goes without the window toolkit: the error
// log, and the portrait of a JPEG or PNG picture whose corner libjpeg and
// libpng decode on their own. People convert folders with a process per
// picture, so a run that never loads the toolkit's libraries saves most of
// its time. Pictures only the toolkit reads go on to BatchConversion.cpp.
#ifndef LUMBRAKE_BATCH_BATCHRUN_H
#define LUMBRAKE_BATCH_BATCHRUN_H

#include "errors/ErrorReporter.h"

#include <string>

// The status the toolkit ends a start-up with when it does not go on to a
// window; a batch run ends with it whatever happened, success showing only
// in the files it leaves.
const int STARTUP_FAILURE_STATUS = 255;

// Exactly one argument after the program's path asks for a batch run.
bool IsBatchCommandLine(int argc);

// Reopens standard error onto "error.log" in the working folder, created
// afresh. When it cannot be created the run's error texts are lost and the
// conversion goes on.
void OpenErrorLog();

enum class CornerConversion
{
    DONE,         // the portrait is written, or the failure reported
    NEEDS_TOOLKIT // only the toolkit's readers can load this picture
};

// Converts the picture whose name is input (as host/Files.h describes it)
// if libjpeg and libpng read it alone; failures go to reporter.
CornerConversion ConvertPictureCorner(const std::string& input, const ErrorReporter& reporter);

#endif
