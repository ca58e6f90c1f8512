// SPDX-License-Identifier: MIT
// Numbers read from bytes in either order, never past the end.
#include "formats/ByteReader.h"

#include <gtest/gtest.h>

namespace
{

// Each byte's value is its offset plus one, so an expected number shows which bytes were read and
// in which order.
const unsigned char BYTES[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

TEST(ByteReader, ReadsEitherOrderAndMovesOn)
{
    ByteReader reader(BYTES, sizeof BYTES);
    EXPECT_EQ(reader.BE16(), 0x0102u);
    EXPECT_EQ(reader.LE16(), 0x0403u);
    EXPECT_EQ(reader.BE32(), 0x05060708u);
    // Two reads of 2 bytes and one of 4 leave a single byte unread.
    EXPECT_EQ(reader.Offset(), 8u);
    EXPECT_TRUE(reader.Ok());

    reader.Seek(1);
    EXPECT_EQ(reader.LE32(), 0x05040302u);
    reader.Seek(0);
    EXPECT_EQ(reader.BigEndian(8), 0x0102030405060708u);
    reader.Seek(0);
    EXPECT_EQ(reader.LittleEndian(3), 0x030201u);
    EXPECT_EQ(reader.BigEndian(0), 0u);
    // Of more than 8 bytes, the last 8.
    reader.Seek(0);
    // The leading 0x01 is shifted out of the 64 bits; the read ends exactly at the end, so the
    // reader stays good.
    EXPECT_EQ(reader.BigEndian(9), 0x0203040506070809u);
    EXPECT_TRUE(reader.Ok());
}

TEST(ByteReader, AReadPastTheEndGivesZeroAndFailsForGood)
{
    const struct
    {
        const char* name;
        size_t start;
        // Lambdas without captures convert to this plain pointer, and the casts give them one
        // return type.
        uint64_t (*read)(ByteReader&);
    } cases[] = {
        {"16 bits at the last byte", 8, [](ByteReader& r) { return uint64_t(r.BE16()); }},
        {"32 bits with three left", 6, [](ByteReader& r) { return uint64_t(r.LE32()); }},
        {"32 bits at the end", 9, [](ByteReader& r) { return uint64_t(r.BE32()); }},
        {"a long number", 0, [](ByteReader& r) { return r.LittleEndian(10); }},
    };
    for (const auto& c : cases)
    {
        // A failure sticks, so each case needs a fresh reader.
        ByteReader reader(BYTES, sizeof BYTES);
        // Offset 9, just past the last byte, is a valid place to seek to; only reading there
        // fails.
        ASSERT_TRUE(reader.Seek(c.start)) << c.name;
        EXPECT_EQ(c.read(reader), 0u) << c.name;
        EXPECT_FALSE(reader.Ok()) << c.name;
        EXPECT_EQ(reader.Left(), 0u) << c.name;
        // A later read that would fit from the old place fails too.
        EXPECT_EQ(reader.BE16(), 0u) << c.name;
        EXPECT_FALSE(reader.Ok()) << c.name;
    }
}

TEST(ByteReader, SeekSkipAndStreamLikeReads)
{
    ByteReader reader(BYTES, sizeof BYTES);
    EXPECT_TRUE(reader.Seek(9));
    EXPECT_EQ(reader.NextByte(), -1);
    EXPECT_TRUE(reader.Ok()) << "the end of the bytes is no failure for a stream";

    reader.Seek(7);
    // Only offsets 7 and 8 remain, so 5 is cut to 2 without a failure, unlike Skip.
    EXPECT_EQ(reader.SkipUpTo(5), 2u);
    EXPECT_TRUE(reader.Ok());

    reader.Seek(2);
    EXPECT_TRUE(reader.Skip(3));
    // 2 + 3 is offset 5, which holds 0x06; three bytes then remain, too few for Skip(4).
    EXPECT_EQ(reader.NextByte(), 0x06);
    EXPECT_FALSE(reader.Skip(4));
    EXPECT_FALSE(reader.Ok());

    ByteReader beyond(BYTES, sizeof BYTES);
    EXPECT_FALSE(beyond.Seek(10));
    EXPECT_FALSE(beyond.Ok());

    ByteReader empty(nullptr, 0);
    EXPECT_EQ(empty.NextByte(), -1);
    EXPECT_EQ(empty.LE16(), 0u);
    EXPECT_FALSE(empty.Ok());
}

} // namespace
