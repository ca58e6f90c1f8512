// SPDX-License-Identifier: MIT
#include "saving/WritePortrait.h"

#include "batch/ErrorTexts.h"
#include "saving/FailureCause.h"

#include <wx/intl.h>
#include <wx/log.h>

bool WritePortrait(RgbView source, int x, int y, const std::string& path, const ErrorReporter& reporter)
{
    const PortraitWriteResult result = WritePortraitFile(source, x, y, path);
    const unsigned long error = wxSysErrorCode();
    const char* failure = WriteFailureText(result);
    if (!failure)
        return true;
    // error.log keeps one line per error, as it always has.
    if (reporter.ReportsToLog())
        reporter.ReportError(failure);
    else
        reporter.ReportError(WithCause(wxGetTranslation(failure), wxString(path.c_str(), *wxConvFileName), error));
    return false;
}
