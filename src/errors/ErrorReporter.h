// SPDX-License-Identifier: MIT
// The program's one error path. A failure is reported as what went wrong
// (one of the texts of ErrorTexts.h) and what it concerns; the reporter
// words it for whoever reads it: the batch run's log one line each,
// untranslated, the window translated and with each file's path and the
// system's reason. The application owns the reporters and hands them to
// whatever may fail, so nothing below it reaches back up for one.
#ifndef LUMBRAKE_ERRORS_ERRORREPORTER_H
#define LUMBRAKE_ERRORS_ERRORREPORTER_H

#include <string>
#include <utility>
#include <vector>

// A file or folder a failure concerns, and why the system refused it.
struct FailureCause
{
    std::string path;          // a name as host/Files.h describes it
    unsigned long systemError; // errno, or Windows' last error
};

struct Failure
{
    Failure() = default;
    explicit Failure(const char* what) : text(what) {}
    Failure(const char* what, std::string said) : text(what), detail(std::move(said)) {}
    Failure(const char* what, FailureCause cause) : text(what), causes{std::move(cause)} {}

    // One of ErrorTexts.h's; null where nothing failed.
    const char* text = nullptr;
    // Said after the text, on its line, as it is (no catalog has it).
    std::string detail;
    // Each named on a line of its own where the reader can mend it.
    std::vector<FailureCause> causes;
    // A last line of advice, from ErrorTexts.h, where the causes are not enough.
    const char* advice = nullptr;

    explicit operator bool() const { return text != nullptr; }
};

class ErrorReporter
{
public:
    // Reports the failure in this reporter's wording. Holding only this
    // interface, a caller goes on after it as after any failure: the
    // window's reporter never returns (saving/FatalErrorBox.h), the batch
    // run's always does (ErrorLog.h).
    virtual void ReportError(const Failure& failure) const = 0;

protected:
    ~ErrorReporter() = default;
};

#endif
