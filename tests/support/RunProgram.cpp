// SPDX-License-Identifier: MIT
#include "RunProgram.h"

#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs with a chosen environment, folder and file size limit, and collects how they
// ended. Both entry points go through Launch, which forks and executes: StartProgram returns the
// process id at once and leaves the waiting to its caller, while RunProgram waits, kills the
// program on a timeout and reads back what it printed. The executable and its runner come from
// environment variables that are read anew on each call.
extern char** environ;

namespace
{

// Inherited variables named in changes are dropped first, then the non-empty ones are added. With
// A=1 and B=1 inherited, changes of A to "" and B to "2" leave only B=2.
std::vector<std::string> BuildEnvironment(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (!changes.count(name))
            env.push_back(text);
    }
    for (const auto& change : changes)
        if (!change.second.empty())
            env.push_back(change.first + "=" + change.second);
    return env;
}

std::string ReadText(const std::string& path)
{
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

namespace
{

std::string FileNameOf(const std::string& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    return path.substr(path.find_last_of('/') + 1);
}

// The program under test, or a copy of it that a test made elsewhere.
bool IsProgramUnderTest(const std::string& program)
{
    return !LumbrakeExecutable().empty() && FileNameOf(program) == FileNameOf(LumbrakeExecutable());
}

// Forks and runs the program with its output going to the two files.
pid_t Launch(const std::string& program, const std::vector<std::string>& args,
             const RunOptions& options, const std::string& outPath, const std::string& errPath)
{
    std::vector<std::string> env = BuildEnvironment(options.environment);
    // These pointers, like those in argv, point into the strings' own storage, so both string
    // vectors must be complete before the pointers are taken and stay unchanged until execve.
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // The program under test may need a runner: the Windows build runs
    // under Wine.
    const std::string runner = ProgramRunner();
    if (!runner.empty() && IsProgramUnderTest(program))
        argStrings.insert(argStrings.begin(), runner);
    std::vector<char*> argv;
    for (auto& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
    {
        // The output files are opened before chdir, so relative paths to them still refer to the
        // caller's folder.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0)
            _exit(126);
        if (options.fileSizeLimit > 0)
        {
            // An ignored signal stays ignored across execve, which is what lets the program see a
            // failed write. The limit covers its redirected output files too.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers that the
        // child copied from the test process.
        _exit(127);
    }
    return pid;
}

} // namespace

// A negative result means that fork failed; a program that cannot be executed shows up later as
// exit status 127. timeoutSeconds has no effect here.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const RunOptions& options, const std::string& errPath)
{
    return Launch(program, args, options, "/dev/null", errPath);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options)
{
    TempDir capture;
    const std::string outPath = capture / "stdout";
    const std::string errPath = capture / "stderr";
    const pid_t pid = Launch(program, args, options, outPath, errPath);

    RunResult result;
    int status = 0;
    if (pid < 0)
        return result;
    pid_t ended = 0;
    // Polls every 10 ms, so a timeout of 2 seconds allows 200 polls. With a timeout of 0 the loop
    // never runs, and the blocking waitpid below does the waiting.
    for (int poll = 0; poll < options.timeoutSeconds * 100 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++poll)
        usleep(10000);
    if (options.timeoutSeconds > 0 && ended == 0)
    {
        result.timedOut = true;
        kill(pid, SIGKILL);
    }
    // A child can be reaped only once, so this is skipped when the polling already did it. After a
    // kill it collects the status, giving exited false, exitStatus -1 and signal SIGKILL.
    if (ended != pid && waitpid(pid, &status, 0) != pid)
        return result;
    result.exited = WIFEXITED(status);
    result.exitStatus = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

std::string LumbrakeExecutable()
{
    const char* path = std::getenv("LUMBRAKE_EXE");
    // getenv returns null for an unset variable, from which no std::string may be built.
    return path ? path : "";
}

std::string ProgramRunner()
{
    const char* runner = std::getenv("LUMBRAKE_RUNNER");
    return runner ? runner : "";
}
