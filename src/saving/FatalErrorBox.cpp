// SPDX-License-Identifier: MIT
#include "saving/FatalErrorBox.h"

#include "host/Files.h"
#include "host/Host.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>

// Words a failure from its parts, leaving out empty ones, and shows the result in a box that ends
// the process.
wxString WindowWording(const Failure& failure)
{
    wxString text = wxGetTranslation(failure.text);
    if (!failure.detail.empty())
        text += ": " + wxString::FromUTF8(failure.detail);
    // Causes keep their order, so the folder tried first is named first.
    for (const FailureCause& cause : failure.causes)
        text += "\n" + PathText(cause.path) + ": " + wxSysErrorMsgStr(cause.systemError);
    if (failure.advice)
        text += "\n" + wxGetTranslation(failure.advice);
    return text;
}

void FatalErrorBox::ReportAndExit(const Failure& failure) const
{
    ShowFatalErrorAndExit(wxString::Format("%s: %s", wxTheApp->GetAppName(), WindowWording(failure)));
}
