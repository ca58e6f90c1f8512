// SPDX-License-Identifier: MIT
#include "app/WritePortrait.h"

#include "app/ErrorTexts.h"
#include "app/FailureCause.h"
#include "app/PortraitApp.h"

#include <wx/intl.h>
#include <wx/log.h>

// Writes the portrait file and reports a failure: the bare text in a batch run, otherwise the
// translated text with the path and the system's reason.
void WritePortrait(RgbView source, int x, int y, const std::string& path)
{
    const PortraitWriteResult result = WritePortraitFile(source, x, y, path);
    // Read straight after the write, before another system call can replace it.
    const unsigned long error = wxSysErrorCode();
    const char* failure = WriteFailureText(result);
    if (!failure)
        return;
    PortraitApp& app = wxGetApp();
    // error.log keeps one line per error, as it always has.
    if (app.m_batchMode)
        app.ReportError(failure);
    else
        app.ReportError(WithCause(wxGetTranslation(failure), wxString(path.c_str(), *wxConvFileName), error));
}
