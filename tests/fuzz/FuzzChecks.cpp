#include "FuzzChecks.h"

#include "app/HostSettings.h"
#include "app/WineRegistry.h"
#include "formats/PortraitFile.h"
#include "formats/SpriteImageHandler.h"

#include <wx/mstream.h>

namespace
{

const char* const GAME_KEY = "Software\\Brelund\\Caldrith";

} // namespace

std::string CheckSpriteReader(const uint8_t* data, size_t size)
{
    SpriteImageHandler handler;
    wxMemoryInputStream stream(data, size);
    const bool recognised = handler.CanRead(stream);
    if (stream.TellI() != 0)
        return "asking moved the stream";
    if (recognised != (size >= 2 && data[0] == 1 && data[1] == 0))
        return "recognised by something other than the entry count";

    // Loaded whether recognised or not: the handler must survive any bytes.
    wxImage image;
    if (!handler.LoadFile(&image, stream))
        return image.IsOk() ? "a failed load left a picture" : "";
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return "a successful load gave no picture";
    if (static_cast<unsigned long>(image.GetWidth()) * static_cast<unsigned long>(image.GetHeight()) >
        MAX_SPRITE_PIXELS)
        return "a frame larger than the limit was loaded";
    const wxImage corner = CropPortrait(image, 0, 0);
    if (!corner.IsOk() || corner.GetWidth() != BOX_WIDTH || corner.GetHeight() != BOX_HEIGHT)
        return "the corner of a loaded sprite is not a portrait";
    return "";
}

std::string CheckWineRegistryReader(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto values = ReadWineRegistryKey(text, GAME_KEY);
    for (const auto& entry : values)
    {
        if (entry.first != entry.first.Lower())
            return "a value name is not in lower case";
    }

    const auto location = values.find("location");
    wxString folder;
    if (location != values.end() && GameFolderFromValue(location->second, folder) &&
        folder.mb_str(wxConvLibc).length() + 1 > 260)
        return "a game folder longer than its buffer was taken";

    const auto logData = values.find("logdata");
    wxString login;
    if (logData != values.end() && LastLoginFromValue(logData->second, login))
    {
        const wxScopedCharBuffer narrow = login.mb_str(wxConvLibc);
        if (narrow.length() > 259)
            return "a login longer than its buffer was taken";
        if (login.find(wxUniChar(0)) != wxString::npos)
            return "a login holds a NUL";
    }
    return "";
}
