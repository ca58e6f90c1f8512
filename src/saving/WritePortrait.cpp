// SPDX-License-Identifier: MIT
#include "saving/WritePortrait.h"

#include "errors/ErrorTexts.h"

#include <wx/log.h>

// Writes the portrait and turns a failed result into a Failure for reporter.
bool WritePortrait(RgbView source, int x, int y, const std::string& path, const ErrorReporter& reporter)
{
    const PortraitWriteResult result = WritePortraitFile(source, x, y, path);
    // Read straight after the write, before later calls can change it; unused on success.
    const unsigned long error = wxSysErrorCode();
    const char* failure = WriteFailureText(result);
    if (!failure)
        return true;
    reporter.ReportError(Failure(failure, FailureCause{path, error}));
    return false;
}
