// Replacing a file's whole content in one step: readers see the old file or
// the new one, never half of it, and a failed write keeps the old content.
#ifndef LUMBRAKE_HOST_FILEREPLACEMENT_H
#define LUMBRAKE_HOST_FILEREPLACEMENT_H

#include <cstddef>
#include <string>

enum class ReplaceResult
{
    OK,
    OPEN_FAILED, // nothing could be created where the file goes
    WRITE_FAILED // the new content could not be written completely
};

// path is the file system's own bytes for the name. The new content goes
// into a short-named temporary file beside the target and is renamed over
// it: the target keeps its permission bits, and a symbolic link is
// replaced through (its target gets the content, the link stays a link).
// Other hard links to the old file keep the old content.
ReplaceResult ReplaceFileContent(const std::string& path, const void* data, size_t size);

#endif
