// SPDX-License-Identifier: MIT
#include "handlers/ReaderMessages.h"

#include <wx/log.h>

#include <cstdio>

namespace
{

class StandardErrorLog : public wxLog
{
protected:
    // The message as the reader worded it: no time, no level.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        std::fprintf(stderr, "lumbrake: %s\n", static_cast<const char*>(message.mb_str()));
        std::fflush(stderr);
    }
};

} // namespace

ReaderMessagesToStandardError::ReaderMessagesToStandardError()
    : m_ours(new StandardErrorLog), m_before(wxLog::SetActiveTarget(m_ours))
{
}

ReaderMessagesToStandardError::~ReaderMessagesToStandardError()
{
    wxLog::SetActiveTarget(m_before);
    delete m_ours;
}
