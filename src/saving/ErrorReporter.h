// SPDX-License-Identifier: MIT
// The program's one error path. The application owns one and hands it to
// whatever may fail, so that nothing below the application reaches back up
// for it.
#ifndef LUMBRAKE_SAVING_ERRORREPORTER_H
#define LUMBRAKE_SAVING_ERRORREPORTER_H

#include <wx/string.h>

class ErrorReporter
{
public:
    // From the moment a batch run begins, reports go to the error log.
    void StartBatchMode() { m_batchMode = true; }

    // Whether reports go to the error log, which keeps the program's own
    // texts as they are: untranslated, one line each, without the path and
    // the system's reason the window adds.
    bool ReportsToLog() const { return m_batchMode; }

    // A batch run appends the text to "error.log" and the caller goes on;
    // the window shows it with the application's name and the process ends
    // before this returns.
    void ReportError(const wxString& message) const;

private:
    bool m_batchMode = false;
};

#endif
