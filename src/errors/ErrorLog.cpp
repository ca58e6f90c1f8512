// SPDX-License-Identifier: MIT
#include "errors/ErrorLog.h"

#include <cstdio>

std::string OneLineWording(const Failure& failure)
{
    // A null text becomes an empty string, since std::string must not be built from null.
    std::string line = failure.text ? failure.text : "";
    if (!failure.detail.empty())
        line += ": " + failure.detail;
    return line;
}

void ErrorLog::ReportError(const Failure& failure) const
{
    const std::string line = OneLineWording(failure);
    if (m_style == LogStyle::TERMINAL)
        std::fprintf(stderr, "lumbrake: %s\n", line.c_str());
    else
        std::fputs(line.c_str(), stderr);
    // Stderr reopened onto a file may be buffered; this pushes the line out now.
    std::fflush(stderr);
}
