// SPDX-License-Identifier: MIT
#include "formats/JpegErrors.h"

namespace
{

// Turns libjpeg's fatal errors into jumps to failure. The cast needs manager to stay the first
// member of JpegErrors.
void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failure, 1);
}

void IgnoreJpegMessage(j_common_ptr)
{
}

} // namespace

jpeg_error_mgr* JpegErrors::Install()
{
    jpeg_std_error(&manager);
    manager.error_exit = OnJpegError;
    manager.output_message = IgnoreJpegMessage;
    return &manager;
}
