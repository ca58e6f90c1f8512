#include "app/WritePortrait.h"

#include "app/PortraitApp.h"
#include "formats/PortraitFile.h"

#include <wx/intl.h>

void WritePortrait(const wxImage& source, int x, int y, const std::string& path)
{
    switch (WritePortraitFile(source, x, y, path))
    {
    case PortraitWriteResult::OK:
        break;
    case PortraitWriteResult::OPEN_FAILED:
        wxGetApp().ReportError(_("Couldn't open output file"));
        break;
    case PortraitWriteResult::WRITE_FAILED:
        // TRANSLATORS: the portrait file was created but could not be
        // written completely (a full disk, for example); any older portrait
        // of that player is kept.
        wxGetApp().ReportError(_("Couldn't write output file"));
        break;
    }
}
