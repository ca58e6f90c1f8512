// SPDX-License-Identifier: MIT
// Every input the fuzzers keep (seeds, and any that once broke a reader)
// passes the readers' checks in the ordinary suite too.
#include "FuzzChecks.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace
{

struct CorpusCase
{
    const char* folder;
    std::string (*check)(const uint8_t*, size_t);
};

TEST(FuzzCorpus, EveryFilePassesItsReadersChecks)
{
    const CorpusCase cases[] = {
        {"sprite", CheckSpriteReader},
        {"registry", CheckWineRegistryReader},
        {"corner", CheckCornerDecoder},
        {"batch", CheckBatchPicture},
        {"exif", CheckExifOrientation},
    };
    for (const CorpusCase& c : cases)
    {
        const std::string folder = std::string(LUMBRAKE_FUZZ_CORPUS) + "/" + c.folder;
        const std::vector<std::string> names = ListFolder(folder);
        EXPECT_GE(names.size(), 5u) << folder << " has lost its seeds";
        for (const std::string& name : names)
        {
            const std::vector<unsigned char> bytes = ReadBytes(folder + "/" + name);
            EXPECT_EQ(c.check(bytes.data(), bytes.size()), "") << c.folder << "/" << name;
        }
    }
}

} // namespace
