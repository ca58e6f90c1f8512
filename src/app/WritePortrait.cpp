#include "app/WritePortrait.h"

#include "app/ErrorTexts.h"
#include "app/PortraitApp.h"

#include <wx/intl.h>

void WritePortrait(const wxImage& source, int x, int y, const std::string& path)
{
    const RgbView pixels = source.IsOk() ? RgbView{source.GetData(), source.GetWidth(), source.GetHeight()} : RgbView{};
    if (const char* failure = WriteFailureText(WritePortraitFile(pixels, x, y, path)))
        wxGetApp().ReportError(wxGetTranslation(failure));
}
