#include "app/WritePortrait.h"

#include "app/ErrorTexts.h"
#include "app/PortraitApp.h"
#include "formats/ImagePixels.h"

#include <wx/intl.h>

void WritePortrait(const wxImage& source, int x, int y, const std::string& path)
{
    if (const char* failure = WriteFailureText(WritePortraitFile(ViewOf(source), x, y, path)))
        wxGetApp().ReportError(wxGetTranslation(failure));
}
