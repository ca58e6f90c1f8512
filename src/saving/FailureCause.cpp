// SPDX-License-Identifier: MIT
#include "saving/FailureCause.h"

#include <wx/log.h>

// Joins text, path and reason; for a systemError of 0, wxSysErrorMsgStr describes the last system
// error instead.
wxString WithCause(const wxString& text, const wxString& path, unsigned long systemError)
{
    return text + "\n" + path + ": " + wxSysErrorMsgStr(systemError);
}
