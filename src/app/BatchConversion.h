// Converting one picture's top-left corner without any window.
#ifndef LUMBRAKE_APP_BATCHCONVERSION_H
#define LUMBRAKE_APP_BATCHCONVERSION_H

#include <wx/string.h>

// "{folder}/{base name}.mug" beside the picture: the folder is "." when the
// input names none, and only the file name's last "." ends the base name.
wxString BatchOutputPath(const wxString& input);

#endif
