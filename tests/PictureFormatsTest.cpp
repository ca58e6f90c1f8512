// SPDX-License-Identifier: MIT
// One table of picture formats: the toolkit's readers, the batch run's
// recognition, the file selector and the README all follow it.
#include "formats/DecoderPart.h"
#include "formats/PictureFormats.h"
#include "handlers/ImageHandlers.h"

#include "LibraryFixtures.h"
#include "TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace
{

// Holds the table of picture formats against what has to agree with it: the handlers registered
// with wxImage, the file selector's filter string, recognition from a file's first bytes, and the
// README. Handlers are compared by name with fresh ones made from the table's reader values. Order
// matters as well as content, because the first handler that accepts a file gets it. The tests
// read wxImage's handler list without filling it, so the handlers must be registered before they
// run.
std::set<wxString> ListedExtensions()
{
    std::set<wxString> listed;
    // The NUL as escape character switches off wxSplit's escaping, which would otherwise treat a
    // backslash specially.
    for (const wxString& pattern : wxSplit(wxString(PictureFilePatterns()), ';', '\0'))
    {
        EXPECT_TRUE(pattern.StartsWith("*.")) << pattern;
        // Drops the "*." so that "*.png" is kept as "png", the form in which handlers give their
        // extensions. The set folds repeated patterns into one.
        listed.insert(pattern.Mid(2));
    }
    return listed;
}

// The handler the toolkit picks for bytes it is given without a type: the
// first registered one that can read them.
wxString ToolkitReaderOf(const Bytes& file)
{
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext())
    {
        wxImageHandler* handler = static_cast<wxImageHandler*>(node->GetData());
        // A new stream for each handler, so that each one looks at the file from its first byte
        // whatever the one before has read.
        wxMemoryInputStream stream(file.data(), file.size());
        if (handler->CanRead(stream))
            return handler->GetName();
    }
    return "none";
}

TEST(PictureFormats, TheToolkitHasOneReaderPerRowInTheTablesOrder)
{
    const wxList& handlers = wxImage::GetHandlers();
    ASSERT_EQ(handlers.GetCount(), PICTURE_FORMAT_COUNT);
    const std::set<wxString> listed = ListedExtensions();
    size_t row = 0;
    for (wxList::compatibility_iterator node = handlers.GetFirst(); node; node = node->GetNext(), ++row)
    {
        const wxImageHandler* handler = static_cast<wxImageHandler*>(node->GetData());
        const std::unique_ptr<wxImageHandler> expected(NewImageHandler(PICTURE_FORMATS[row]));
        EXPECT_EQ(handler->GetName(), expected->GetName()) << PICTURE_FORMATS[row].name;
        // Every name the toolkit's reader answers to is offered by the
        // file selector.
        EXPECT_EQ(listed.count(handler->GetExtension()), 1u) << handler->GetExtension();
        for (const wxString& extension : handler->GetAltExtensions())
            EXPECT_EQ(listed.count(extension), 1u) << extension;
    }
}

TEST(PictureFormats, TheSelectorOffersEveryFormatThenAllFiles)
{
    // A wxWidgets filter string alternates description and patterns, separated by bars; two
    // filters therefore give four fields.
    const wxArrayString fields = wxSplit(PictureFileFilters(), '|', '\0');
    ASSERT_EQ(fields.size(), 4u) << PictureFileFilters();
    EXPECT_EQ(fields[0], "Image files");
    EXPECT_EQ(fields[1], wxString(PictureFilePatterns()));
    EXPECT_EQ(fields[2], "All files");
    // The toolkit's wildcard for all files differs by platform, "*.*" on Windows and "*"
    // elsewhere, so its constant is compared instead of a literal.
    EXPECT_EQ(fields[3], wxFileSelectorDefaultWildcardStr);
    const std::set<wxString> listed = ListedExtensions();
    for (const char* extension : {"bmp", "png", "jpg", "jpeg", "jpe", "jfif", "tif", "tiff", "gif", "pnm", "ppm",
                                  "pgm", "pbm", "pcx", "xpm", "webp", "heic", "heif", "avif", "kzt"})
        EXPECT_EQ(listed.count(extension), 1u) << extension;
    // Each pattern has one star, while the set holds an extension once. A second "*.png" would
    // raise the stars by one and leave the set's size as it was.
    EXPECT_EQ(listed.size(), std::count(fields[1].begin(), fields[1].end(), '*')) << "an extension twice";
}

// A batch run recognises a picture as the toolkit's readers, asked in
// their order, would take it: the corner it decodes without them is the
// corner they would load.
TEST(PictureFormats, RecognisedAsTheToolkitsReadersTakeThem)
{
    const wxImage picture = MakeGradient(20, 10);
    const struct
    {
        const char* format; // its name in the table
        Bytes file;
    } cases[] = {
        {"BMP", EncodeWithToolkit(picture, wxBITMAP_TYPE_BMP)},
        {"PNG", EncodeWithToolkit(picture, wxBITMAP_TYPE_PNG)},
        {"JPEG", EncodeWithToolkit(picture, wxBITMAP_TYPE_JPEG)},
        {"TIFF", EncodeWithToolkit(picture, wxBITMAP_TYPE_TIFF)},
        {"GIF", EncodeWithToolkit(picture, wxBITMAP_TYPE_GIF)},
        {"PNM (PPM, PGM, PBM)", EncodeWithToolkit(picture, wxBITMAP_TYPE_PNM)},
        {"PCX", EncodeWithToolkit(picture, wxBITMAP_TYPE_PCX)},
        {"XPM", EncodeWithToolkit(picture, wxBITMAP_TYPE_XPM)},
        {"WebP", ReadBytes(PictureFixture("small.webp"))},
        {"HEIF (HEIC, AVIF)", ReadBytes(PictureFixture("odd.heic"))},
        {"HEIF (HEIC, AVIF)", ReadBytes(PictureFixture("odd.avif"))},
        {"KZT (the game's sprites)", MakeSprite(SpriteLayout{})},
    };
    for (const auto& c : cases)
    {
        ASSERT_FALSE(c.file.empty());
        const PictureFormat* format =
            RecognisePictureFormat(c.file.data(), std::min(c.file.size(), PICTURE_HEAD_BYTES));
        ASSERT_NE(format, nullptr) << c.format;
        EXPECT_STREQ(format->name, c.format);
        const std::unique_ptr<wxImageHandler> expected(NewImageHandler(*format));
        EXPECT_EQ(ToolkitReaderOf(c.file), expected->GetName()) << format->name;
    }
    const unsigned char text[] = "plain text";
    EXPECT_EQ(RecognisePictureFormat(text, sizeof text - 1), nullptr);
}

// Every decoder library the table names is there, with what its rows need:
// a whole picture from bytes where the toolkit reads the format through
// it, and a batch run's corner by some way.
TEST(PictureFormats, EveryDecoderLibraryTheTableNamesIsThere)
{
    for (size_t i = 0; i < PICTURE_FORMAT_COUNT; ++i)
    {
        const PictureFormat& format = PICTURE_FORMATS[i];
        if (!format.decoder)
            continue;
        SCOPED_TRACE(format.name);
        std::string why;
        const PictureDecoder* decoder = FindPictureDecoder(format.decoder, why);
        ASSERT_NE(decoder, nullptr) << why;
        EXPECT_TRUE(decoder->decode || decoder->decodeFileCorner);
        if (format.reader == PictureReader::DECODER)
        {
            EXPECT_NE(decoder->decode, nullptr);
        }
        // The window holds a picture in parts with all three or none.
        EXPECT_EQ(!decoder->size, !decoder->decodeScaled);
        EXPECT_EQ(!decoder->size, !decoder->decodeArea);
    }
    std::string why;
    EXPECT_EQ(FindPictureDecoder("nonesuch", why), nullptr);
    EXPECT_NE(why.find("nonesuch"), std::string::npos) << why;
}

// The README's list of formats is the table, row for row.
TEST(PictureFormats, TheReadmeListsEveryRow)
{
    std::ifstream readme(LUMBRAKE_README, std::ios::binary);
    ASSERT_TRUE(readme) << LUMBRAKE_README;
    std::set<std::string> rows;
    for (std::string line; std::getline(readme, line);)
    {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a test for the prefix. Header rows and rows of other tables get into the set too,
        // but it is only used for lookups.
        if (line.rfind("| ", 0) == 0)
            rows.insert(line);
    }
    for (size_t i = 0; i < PICTURE_FORMAT_COUNT; ++i)
    {
        const PictureFormat& format = PICTURE_FORMATS[i];
        std::string extensions;
        // The first extension gets no comma before it: "jpg;jpeg" becomes .jpg and .jpeg, each in
        // backquotes, with a comma and a space between.
        for (const wxString& extension : wxSplit(format.extensions, ';', '\0'))
            extensions += (extensions.empty() ? "`." : ", `.") + extension.ToStdString() + "`";
        // Compared as a whole line, so padding a column in the README or changing its wording
        // breaks the match just as a missing extension does.
        const std::string row = "| " + std::string(format.name) + " | " + extensions + " | " + format.recognition + " |";
        EXPECT_EQ(rows.count(row), 1u) << "README.md lacks the row\n" << row;
    }
}

} // namespace
