// SPDX-License-Identifier: MIT
// Where the dialogs open beside the capture window, and how their
// messages are broken into lines that fit the screen.
#include "capture/DialogPlacement.h"
#include "capture/TextWrapping.h"
#include "handlers/ImagePixels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Every character one unit wide: the widths in the table are lengths.
int Length(const wxString& text)
{
    return int(text.length());
}

// A break at a space uses the space up, while one after a separator leaves it at the end of its
// line. At width 10, "Saved the" is 9 long and the next word would overrun, so the line ends
// there; "/home/p/" is 8 long and keeps its last slash. A width of 0 still puts one character on
// each line.
TEST(DialogLayoutTest, MessagesBreakAtSpacesThenAfterSeparatorsThenAnywhere)
{
    const struct
    {
        const char* name;
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"fits as it is", "Saved portrait", 20, "Saved portrait"},
        {"at spaces", "Saved the portrait as", 10, "Saved the\nportrait\nas"},
        {"its own breaks kept", "one\ntwo three", 5, "one\ntwo\nthree"},
        {"a path after separators", "/home/p/users/id/id.mug", 10, "/home/p/\nusers/id/\nid.mug"},
        {"Windows separators", "C:\\Games\\Caldrith\\users", 10, "C:\\Games\\\nCaldrith\\\nusers"},
        {"a path after words", "Saved as \"/home/player/.wine/x.mug\"", 16,
         "Saved as\n\"/home/player/\n.wine/x.mug\""},
        {"a word with no separator", "abcdefghij", 4, "abcd\nefgh\nij"},
        {"narrower than a character", "ab", 0, "a\nb"},
        {"a separator at the end stays", "abc/", 3, "abc\n/"},
    };
    for (const auto& c : cases)
    {
        const wxString wrapped = WrappedText(c.text, c.width, Length);
        EXPECT_EQ(wrapped, c.expected) << c.name;
        // No line wider than the room, and nothing lost but the spaces
        // that became breaks.
        for (const wxString& line : wxSplit(wrapped, '\n', '\0'))
            EXPECT_LE(Length(line), std::max(1, c.width)) << c.name << ": " << line;
        wxString joined = wrapped;
        joined.Replace("\n", "");
        // The text's own breaks go too, since they are stripped from the wrapped copy. Spaces are
        // dropped from both sides because some became breaks and others stayed; a space lost
        // elsewhere shows only in the exact comparison above.
        wxString text = c.text;
        text.Replace("\n", "");
        text.Replace(" ", "");
        joined.Replace(" ", "");
        EXPECT_EQ(joined, text) << c.name;
    }
}

TEST(DialogLayoutTest, DialogsOpenBesideTheWindowWhereThereIsRoom)
{
    const wxRect screen(0, 0, 1280, 720);
    const wxSize dialog(300, 200);
    // The expected corners follow from a gap of 8: right is 100 + 600 + 8 = 708, left is 900 - 8 -
    // 300 = 592, above is 300 - 8 - 200 = 92. A dialog that would pass the bottom edge moves up to
    // 720 - 200 = 520.
    const struct
    {
        const char* name;
        wxRect area;
        wxRect window;
        wxPoint expected;
    } cases[] = {
        {"to the right, level with its top", screen, {100, 100, 600, 400}, {708, 100}},
        {"to the right, moved up to stay on screen", screen, {100, 600, 600, 100}, {708, 520}},
        {"to the left where the right has no room", screen, {900, 50, 300, 300}, {592, 50}},
        {"below a window as wide as the screen", screen, {0, 0, 1280, 400}, {0, 408}},
        {"above where only the top has room", screen, {0, 300, 1280, 420}, {0, 92}},
        {"over its centre where no side has room", screen, {0, 0, 1280, 720}, {490, 260}},
        {"a work area that does not start at 0", {1280, 32, 1920, 1048}, {1400, 100, 1700, 700}, {1400, 808}},
        {"larger than the area: its top-left corner", {0, 0, 200, 150}, {0, 0, 200, 150}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        const wxPoint at = DialogPosition(c.area, c.window, dialog, 8);
        EXPECT_EQ(at, c.expected) << c.name << ": at " << at.x << "," << at.y;
        // A dialog larger than the area can't lie within it, so the last case checks the corner
        // alone.
        if (dialog.x <= c.area.width && dialog.y <= c.area.height)
        {
            EXPECT_TRUE(c.area.Contains(wxRect(at, dialog))) << c.name;
        }
    }
}

TEST(DialogLayoutTest, EnlargedPortraitIsMadeOfWholeSquares)
{
    // A portrait whose every pixel differs from its neighbours.
    wxImage portrait(48, 56, false);
    // Fills each byte of the uncleared image. Values wrap at 256, yet a channel still differs by
    // 22 from the pixel beside it and by 32 from the one below.
    for (int i = 0; i < 48 * 56 * 3; ++i)
        portrait.GetData()[i] = static_cast<unsigned char>(i * 7 + i / 3);
    for (int times : {1, 2, 3, 5, 6, 7, 9})
    {
        const wxImage enlarged = Magnified(portrait, times);
        // Stops the test on a wrong size, as the loops below index the enlarged data by these
        // dimensions.
        ASSERT_EQ(enlarged.GetSize(), wxSize(48 * times, 56 * times)) << times;
        // Counted so that a bad scale gives one failure, not thousands. Integer division maps each
        // enlarged pixel to its source: at 3 times, columns 0 to 2 all come from column 0.
        int unlike = 0;
        for (int y = 0; y < 56 * times; ++y)
            for (int x = 0; x < 48 * times; ++x)
                unlike += std::memcmp(enlarged.GetData() + (size_t(y) * 48 * times + x) * 3,
                                      portrait.GetData() + (size_t(y / times) * 48 + x / times) * 3, 3) != 0;
        EXPECT_EQ(unlike, 0) << times << " x";
    }
}

} // namespace
