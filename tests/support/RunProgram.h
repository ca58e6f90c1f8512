// SPDX-License-Identifier: MIT
// Runs a program as a user would start it, and reports how it ended.
#ifndef LUMBRAKE_TESTS_RUNPROGRAM_H
#define LUMBRAKE_TESTS_RUNPROGRAM_H

#include <map>
#include <string>
#include <vector>

struct RunOptions
{
    std::string workingDir;
    // Variables to set; an empty value removes the variable.
    std::map<std::string, std::string> environment;
    // Largest file the program may write, in bytes (0: no limit). Writes past
    // it fail with EFBIG instead of killing the process.
    long fileSizeLimit = 0;
    // RunProgram kills the program after this many seconds (0: waits for ever).
    int timeoutSeconds = 0;
};

struct RunResult
{
    bool exited = false;
    int exitStatus = -1;
    int signal = 0;
    bool timedOut = false; // killed after RunOptions::timeoutSeconds
    std::string out; // what it printed on standard output
    std::string err; // and on standard error
};

// Starts the program with standard input from /dev/null, its standard
// output thrown away and its standard error into errPath; the caller waits
// for it.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const RunOptions& options, const std::string& errPath);

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options);

// The program under test, as the build names it (LUMBRAKE_EXE). When
// LUMBRAKE_RUNNER names a program (such as wine), the program under test,
// and any copy of it under the same file name, is started through it.
std::string LumbrakeExecutable();
// What the program under test is started through (LUMBRAKE_RUNNER), or "".
std::string ProgramRunner();

#endif
