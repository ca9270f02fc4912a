/*
 * Pins the byte form of a level from both sides: the writer's output is compared with bytes
 * spelled out by hand, and the reader is fed whole, cut, damaged and random bytes. A record is two
 * strings, ten floats and a signed 32-bit count, followed by that many pairs of key and data
 * strings. Records follow one another with no header, so an empty byte list is a level of no
 * records and a cut at a record boundary leaves a valid level. Tests on whole levels go through
 * ReadAll, which returns the records together with the error text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/level/BinaryReader.h"
#include "game/level/BinaryWriter.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelWriter.h"

using namespace brimful;

namespace {

using Bytes = std::vector<uint8_t>;

// Sets the name and position and leaves the rest at the defaults of LevelRecord, which the
// exact-bytes test shows to be an empty id, the identity rotation, a scale of ones and no
// components.
LevelRecord GlassRecord() {
    LevelRecord r;
    r.templateName = "Glass";
    r.position = {1.0f, -2.0f, 0.0f};
    return r;
}

// Reads a whole level; gives the records read and the error ("" when none).
std::vector<LevelRecord> ReadAll(const Bytes& bytes, std::string& error) {
    LevelReader reader(bytes);
    std::vector<LevelRecord> out;
    LevelRecord r;
    // Next returns false both at a clean end and on bad data, so the error has to be read after
    // the loop to tell the two apart. One record object serves the whole read, so a field left
    // over from one record would show up in the next copy.
    while (reader.Next(r))
        out.push_back(r);
    error = reader.Error();
    return out;
}

// The placement and count of a record with no components, after its two strings.
Bytes Tail(int32_t count) {
    BinaryWriter w;
    // Position 0 0 0, rotation 0 0 0 1 with w last, then scale 1 1 1: ten floats of 4 bytes, 40
    // bytes in all.
    for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f})
        w.WriteFloat(f);
    w.WriteInt32(count);
    return w.Take();
}

// Builds a record by hand so that it can be wrong. The pairs are a flat list of key, data, key,
// data, and count is written as given without a check against that list, so a test can promise
// more strings than follow.
Bytes Record(const std::string& name, int32_t count, const std::vector<std::string>& pairs) {
    BinaryWriter w;
    w.WriteString(name);
    w.WriteString("");
    Bytes b = w.Take();
    Bytes t = Tail(count);
    b.insert(b.end(), t.begin(), t.end());
    BinaryWriter p;
    for (const auto& s : pairs)
        p.WriteString(s);
    b.insert(b.end(), p.Bytes().begin(), p.Bytes().end());
    return b;
}

}  // namespace

TEST(LevelFormat, AGlassRecordIsWrittenAsItsExactBytesAndReadsBack) {
    // One length byte, 5 letters, a zero byte for the empty id, 40 bytes of floats and 4 of count
    // make 51. The position's -2 shows as 00 00 00 c0, lowest byte first.
    const Bytes expected = {0x05, 0x47, 0x6c, 0x61, 0x73, 0x73, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00,
                            0x00, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x80, 0x3f,
                            0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00};
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(LevelWriter::Encode({GlassRecord()}), expected);

    std::string error;
    // Reads the hand-written bytes, not the writer's output, so a mistake shared by writer and
    // reader cannot cancel itself out.
    auto records = ReadAll(expected, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].templateName, "Glass");
    EXPECT_EQ(records[0].id, "");
    EXPECT_EQ(records[0].position, (engine::Vector3{1, -2, 0}));
    EXPECT_EQ(records[0].rotation, engine::Quaternion::Identity());
    EXPECT_EQ(records[0].scale, (engine::Vector3{1, 1, 1}));
    EXPECT_TRUE(records[0].components.empty());
}

TEST(LevelFormat, StringLengthPrefixes) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Each prefix byte carries 7 bits, lowest group first, and its high bit says that another byte
    // follows. So 127 still fits in one byte, 200 = 72 + 1 * 128 becomes c8 01, and 16384 = 128 *
    // 128 is the first length to need three.
    for (const Case& c : std::vector<Case>{{0, {0x00}},
                                           {127, {0x7f}},
                                           {128, {0x80, 0x01}},
                                           {200, {0xc8, 0x01}},
                                           {16384, {0x80, 0x80, 0x01}}}) {
        BinaryWriter w;
        std::string text(c.length, 'a');
        w.WriteString(text);
        Bytes b = w.Take();
        ASSERT_GE(b.size(), c.prefix.size());
        EXPECT_EQ(Bytes(b.begin(), b.begin() + c.prefix.size()), c.prefix) << c.length;
        // No terminator or padding follows the text.
        EXPECT_EQ(b.size(), c.prefix.size() + c.length);
        BinaryReader r(b);
        std::string back;
        EXPECT_TRUE(r.ReadString(back));
        EXPECT_EQ(back, text);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(LevelFormat, LengthPrefixOfMoreThanFiveBytesIsMalformed) {
    // Five bytes are the most a length may take; a sixth continuation is rejected before any text.
    Bytes b = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 'x'};
    BinaryReader r(b);
    std::string s;
    EXPECT_FALSE(r.ReadString(s));
    EXPECT_EQ(r.Error(), "a string length prefix is longer than 5 bytes");
    // Five bytes whose value does not fit in 32 bits are malformed too.
    Bytes big = {0xff, 0xff, 0xff, 0xff, 0x7f};
    // Five groups of 7 bits could hold 35 bits; here all 35 are set, so the value is too large
    // although the prefix has an allowed length.
    BinaryReader r2(big);
    EXPECT_FALSE(r2.ReadString(s));
    EXPECT_EQ(r2.Error(), "a string length does not fit in 32 bits");
}

TEST(LevelFormat, FloatsAreLittleEndianBitForBit) {
    BinaryWriter w;
    // Values that a conversion or an == check could blur: negative zero, the smallest denormal, a
    // NaN with a payload bit, and one close to the largest float.
    const float values[] = {-0.0f, 1e-45f, std::bit_cast<float>(0x7fc00001u), 3.4e38f};
    for (float f : values)
        w.WriteFloat(f);
    w.WriteInt32(-2);
    EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + 4), (Bytes{0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(Bytes(w.Bytes().end() - 4, w.Bytes().end()), (Bytes{0xfe, 0xff, 0xff, 0xff}));
    BinaryReader r(w.Bytes());
    for (float f : values) {
        float back = 0;
        ASSERT_TRUE(r.ReadFloat(back));
        // Compared as bits because a NaN is unequal to itself and -0 equals 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f));
    }
}

TEST(LevelFormat, CountOfZeroOrLessMeansNoPairs) {
    // The count is signed: -1 taken as unsigned would ask for over four billion pairs.
    for (int32_t count : {0, -1, INT32_MIN}) {
        Bytes b = Record("Glass", count, {});
        std::string error;
        auto records = ReadAll(b, error);
        EXPECT_EQ(error, "") << count;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(records[0].components.empty());
    }
}

TEST(LevelFormat, MalformedDataEndsTheReadAndKeepsEarlierRecords) {
    const Bytes good = LevelWriter::Encode({GlassRecord()});
    struct Case {
        const char* name;
        Bytes second;  // appended after one good record
        std::string error;
    };
    // The good record fills bytes 0 to 50, so the bad one is record 2 from byte 51. The huge count
    // has one pair behind it, so the read stops at the missing second key. In the last case the
    // key is there and the length of its data is missing.
    std::vector<Case> cases = {
        {"ends inside a string length",
         {0x80},
         "record 2 (from byte 51): the data ends inside a string length"},
        {"ends inside the floats",
         {0x00, 0x00, 0x00, 0x00},
         "record 2 (from byte 51): the data ends inside the record"},
        {"name runs past the end",
         {0x09, 'G', 'l'},
         "record 2 (from byte 51): a string length of 9 bytes at byte 51 runs past the end (2 bytes left)"},
        {"six-byte length",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
         "record 2 (from byte 51): a string length prefix is longer than 5 bytes"},
        {"huge count", Record("Glass", INT32_MAX, {"Brimful.A", "x"}),
         "record 2 (from byte 51): the data ends inside a string length"},
        {"repeated key", Record("Glass", 2, {"Brimful.A", "1", "Brimful.A", "2"}),
         "record 2 (from byte 51): the component key Brimful.A is repeated"},
        {"pair without data", Record("Glass", 1, {"Brimful.A"}),
         "record 2 (from byte 51): the data ends inside a string length"},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        b.insert(b.end(), c.second.begin(), c.second.end());
        std::string error;
        auto records = ReadAll(b, error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(records.size(), 1u) << c.name;
    }
}

TEST(LevelFormat, EveryTruncationOfAValidLevelFailsCleanly) {
    LevelRecord a = GlassRecord();
    a.id = "g1";
    // The 200 letters need a two-byte length prefix, so one of the cuts falls between those two
    // bytes.
    a.components = {{"Brimful.Glass", "{\"lockRotation\":true}"}, {"Brimful.Extra", std::string(200, 'z')}};
    LevelRecord b;
    b.templateName = "PipeMix";
    const Bytes full = LevelWriter::Encode({a, b});
    const size_t firstEnd = LevelWriter::Encode({a}).size();
    for (size_t n = 0; n <= full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + n);
        std::string error;
        auto records = ReadAll(cut, error);
        // With n at 0, at the end of the first record or at the full size, the cut lies on a
        // record boundary and leaves a valid shorter level; other cuts must report an error.
        bool whole = n == 0 || n == firstEnd || n == full.size();
        EXPECT_EQ(error.empty(), whole) << n << ": " << error;
        EXPECT_EQ(records.size(), n < firstEnd ? 0u : (n < full.size() ? 1u : 2u)) << n;
    }
}

TEST(LevelFormat, RandomBytesNeverCrash) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int i = 0; i < 3000; ++i) {
        Bytes b(rng() % 96);
        for (auto& x : b)
            x = static_cast<uint8_t>(rng());
        // Random damage to a valid level as well: flipped bytes inside real records.
        if (i % 2) {
            b = LevelWriter::Encode({GlassRecord(), GlassRecord()});
            b[rng() % b.size()] = static_cast<uint8_t>(rng());
        }
        std::string error;
        auto records = ReadAll(b, error);
        // A record takes at least 46 bytes: two empty strings of 1 byte each, 40 of floats and 4
        // of count. A higher number of records would mean that bytes were read twice or past the
        // end.
        EXPECT_LE(records.size(), b.size() / 46);
    }
}
