// SPDX-License-Identifier: MIT
// Files as the host names and keeps them. The program holds a file's name
// as the bytes that name it exactly: the file system's own bytes on Linux,
// where a name need not be text in any character set, and UTF-8 on Windows,
// whose names are UTF-16. posix/FilesPosix.cpp and msw/FilesMsw.cpp implement
// these without the window toolkit; unix/ToolkitFileNameUnix.cpp and
// msw/ToolkitFileNameMsw.cpp the conversions to and from the toolkit's text.
#ifndef LUMBRAKE_HOST_FILES_H
#define LUMBRAKE_HOST_FILES_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class wxString;

// The command line's arguments, program path first, exactly as the user
// gave them, before anything converts them with the locale.
std::vector<std::string> CommandLineNames(int argc, char** argv);

// A name the toolkit holds as text, as the program holds names; empty when
// the name cannot be expressed so.
std::string FileName(const wxString& path);

// The other way: a name as the program holds it, as the toolkit's text, for
// showing it.
wxString PathText(const std::string& name);

// The name of the file as the player knows its place: on Linux through
// the folders it really is in, not the links it was reached by (a Wine
// prefix's drive, dosdevices/c:); on Windows as it stands. The name as
// given where it cannot be followed.
std::string RealName(const std::string& name);

// Opens the named file for reading its bytes; null when it cannot.
FILE* OpenForReading(const std::string& name);

// Closes an open file when it goes out of scope.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The mode "error.log" is opened in: text, as the host writes text.
extern const char* const ERROR_LOG_MODE;

// How a host's paths split into folder and name: at the last of its
// separators, and, where paths may start with a drive ("C:name"), after
// the drive.
struct PathRules
{
    const char* separators;
    bool drives;
};
const PathRules POSIX_PATHS = {"/", false};
const PathRules WINDOWS_PATHS = {"/\\", true};
extern const PathRules HOST_PATHS;

enum class ReplaceResult
{
    OK,
    OPEN_FAILED, // nothing could be created where the file goes
    WRITE_FAILED // the new content could not be written completely
};

// Replaces the file's whole content in one step: readers see the old file
// or the new one, never half of it, and a failed write keeps the old
// content. The new content goes into a short-named temporary file beside
// the target and is renamed over it: the target keeps its permission bits, and a symbolic link is
// replaced through (its target gets the content, the link stays a link).
// Other hard links to the old file keep the old content. After a failure
// the system's error code (errno, or Windows' last error) is that of the
// step that failed, for the caller to say why.
ReplaceResult ReplaceFileContent(const std::string& path, const void* data, size_t size);

// Creates the folder (not its parents): 0, or the system's error code.
unsigned long MakeFolder(const std::string& path);

// Whether a file can be created in the folder, found by creating one and
// removing it again: 0, or the system's error code.
unsigned long FolderWriteError(const std::string& folder);

#endif
