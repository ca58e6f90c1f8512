#include "app/WritePortrait.h"

#include "app/ErrorTexts.h"
#include "app/PortraitApp.h"

#include <wx/intl.h>

void WritePortrait(RgbView source, int x, int y, const std::string& path)
{
    if (const char* failure = WriteFailureText(WritePortraitFile(source, x, y, path)))
        wxGetApp().ReportError(wxGetTranslation(failure));
}
