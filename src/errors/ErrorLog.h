// SPDX-License-Identifier: MIT
// The reporter of runs without a window: a line of English per failure on
// standard error, which a batch run has reopened onto "error.log".
#ifndef LUMBRAKE_ERRORS_ERRORLOG_H
#define LUMBRAKE_ERRORS_ERRORLOG_H

#include "errors/ErrorReporter.h"

#include <string>

enum class LogStyle
{
    ERROR_LOG, // the text as it is, with no line break: "error.log" has always been so
    TERMINAL   // "lumbrake: text" and a line break, for someone at a terminal
};

class ErrorLog final : public ErrorReporter
{
public:
    explicit ErrorLog(LogStyle style) : m_style(style) {}

    // Writes the failure's one-line wording; the caller goes on.
    void ReportError(const Failure& failure) const override;

private:
    LogStyle m_style;
};

// The text, then ": " and the detail where there is one; no paths, no
// system's reason, no advice.
std::string OneLineWording(const Failure& failure);

#endif
