// SPDX-License-Identifier: MIT
// The command line's two requests for information, answered without the
// window toolkit and without a conversion: "--help" (or "-h") and
// "--version", each as the only argument. A picture of such a name is still
// converted when named as a path ("./--help").
#ifndef LUMBRAKE_BATCH_COMMANDLINEHELP_H
#define LUMBRAKE_BATCH_COMMANDLINEHELP_H

#include <string>
#include <vector>

// The text answering the command line (program path first), or "" when it
// asks for none.
std::string CommandLineHelpText(const std::vector<std::string>& arguments);

#endif
