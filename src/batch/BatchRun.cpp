// SPDX-License-Identifier: MIT
#include "batch/BatchRun.h"

#include "batch/BatchOutputPath.h"
#include "errors/ErrorTexts.h"
#include "formats/CornerDecoder.h"
#include "formats/PortraitFile.h"
#include "host/Files.h"

#include <cstdio>

// Converts a picture's corner without the toolkit: opens it, decodes the box's area and writes the
// portrait beside it, sending failures to the reporter. A picture the corner decoder does not
// handle goes back to the caller.
bool IsBatchCommandLine(int argc)
{
    return argc == 2;
}

void OpenErrorLog()
{
    // freopen closes the old stream even when it fails, so standard error is gone then.
    if (!std::freopen("error.log", ERROR_LOG_MODE, stderr))
    {
        // Errors of this run are lost; the conversion itself goes on.
    }
}

CornerConversion ConvertPictureCorner(const std::string& input, const ErrorReporter& reporter)
{
    FilePtr file(OpenForReading(input));
    if (!file)
    {
        reporter.ReportError(Failure(LOAD_FAILED_TEXT));
        // DONE also covers failure: the toolkit is not to try this picture again.
        return CornerConversion::DONE;
    }
    RgbPixels corner;
    switch (DecodePictureCorner(file.get(), BOX_WIDTH, BOX_HEIGHT, corner))
    {
    case CornerResult::DECODED:
        break;
    case CornerResult::FAILED:
        reporter.ReportError(Failure(LOAD_FAILED_TEXT));
        return CornerConversion::DONE;
    case CornerResult::NOT_HANDLED:
        // Nothing has been reported or written yet, so the toolkit can start afresh.
        return CornerConversion::NEEDS_TOOLKIT;
    }
    if (const char* failure = WriteFailureText(WritePortraitFile(corner.View(), 0, 0, BatchOutputPath(input))))
        reporter.ReportError(Failure(failure));
    return CornerConversion::DONE;
}
