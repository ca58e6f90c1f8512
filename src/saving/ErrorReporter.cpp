// SPDX-License-Identifier: MIT
#include "saving/ErrorReporter.h"

#include "batch/BatchRun.h"
#include "host/Host.h"

#include <wx/app.h>

// Chooses where a message goes by m_batchMode; the early return keeps a batch run from the box
// that ends the process.
void ErrorReporter::ReportError(const wxString& message) const
{
    if (m_batchMode)
    {
        ReportBatchError(message.mb_str());
        return;
    }
    ShowFatalErrorAndExit(wxString::Format("%s: %s", wxTheApp->GetAppName(), message));
}
