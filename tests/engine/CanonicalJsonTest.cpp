/*
 * Pins down the exact text the JSON writer produces and what the strict reader accepts back.
 * Floats go round a loop of write, parse, narrow and write again, compared by bit pattern and by
 * text. Strings are escaped and parsed back, and the read cases check that a refused member leaves
 * the caller's variable as it was. Malformed text must give a false result with an error message.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/services/CanonicalJson.h"

using engine::CanonicalJson;
using engine::CanonicalJsonWriter;

namespace {

// Compares bit patterns because == calls -0 and +0 equal, which would hide a lost sign.
std::uint32_t Bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// What a stored record goes through: written, parsed by the reader, narrowed, written again.
void ExpectCanonical(float value)
{
    const std::string text = CanonicalJsonWriter().Float("F", value).Text();
    nlohmann::json parsed;
    ASSERT_TRUE(CanonicalJson::Parse(text, parsed)) << text;
    // A reader that returned true without storing would leave 12345 here and fail the bit
    // comparison.
    float back = 12345.f;
    ASSERT_TRUE(CanonicalJson::ReadFloat(parsed, "F", back)) << text;
    EXPECT_EQ(Bits(back), Bits(value)) << text;
    EXPECT_EQ(CanonicalJsonWriter().Float("F", back).Text(), text);
}

} // namespace

TEST(CanonicalJsonFloat, ShortestFormThatReadsBack)
{
    struct Case {
        float value;
        const char* text;
    };
    // The text is the fewest digits that give the same float back: the smallest denormal is about
    // 1.4e-45, yet 1e-45 still rounds to it, while a third needs eight digits.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.f / 3.f, "0.33333334"},
        {1e-7f, "1e-07"},
        {0.3f, "0.3"},
        {0.7f, "0.7"},
        {0.25f, "0.25"},
        {1.f, "1"},
        {-20.f, "-20"},
        {0.f, "0"},
        {-0.f, "-0.0"}, // "-0" would read back as +0
        {16777216.f, "16777216"},
        {123456.5f, "123456.5"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CanonicalJson::FormatFloat(c.value), c.text);
        ExpectCanonical(c.value);
    }
}

TEST(CanonicalJsonFloat, EveryFiniteFloatRoundTripsThroughTheReader)
{
    // The fixed seed draws the same bit patterns on each run, and raw 32-bit draws reach denormals
    // and huge values alike.
    std::mt19937 gen(20240611);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t b = gen();
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f)) continue;
        ExpectCanonical(f);
        // A fatal assertion inside ExpectCanonical leaves just that helper, so the loop has to
        // stop itself.
        if (HasFailure()) return;
    }
}

TEST(CanonicalJsonFloat, NonFiniteIsWrittenAsNullAndNotReadAsAFloat)
{
    for (float f : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        const std::string text = CanonicalJsonWriter().Float("F", f).Text();
        EXPECT_EQ(text, "{\"F\":null}");
        nlohmann::json parsed;
        ASSERT_TRUE(CanonicalJson::Parse(text, parsed));
        float back = 2.f;
        EXPECT_FALSE(CanonicalJson::ReadFloat(parsed, "F", back));
        EXPECT_EQ(back, 2.f);
    }
}

TEST(CanonicalJsonWriter, WritesMembersInOrderWithoutSpaces)
{
    CanonicalJsonWriter nested;
    nested.Float("A", 0.5f).Bool("B", false);
    // The names run backwards from Z to T, so a writer that sorted its members would fail.
    const std::string text = CanonicalJsonWriter()
                                 .Int("Z", -7)
                                 .Bool("Y", true)
                                 .UInt64Array("X", {0, 999999999, 18446744073709551615ull})
                                 .Int32Array("W", {})
                                 .Int32Array("V", {-2147483647 - 1, 5})
                                 .Object("U", nested)
                                 .String("T", "a\"b")
                                 .Text();
    // 18446744073709551615 is the largest unsigned 64-bit value and would lose digits if it passed
    // through a double.
    EXPECT_EQ(text, "{\"Z\":-7,\"Y\":true,\"X\":[0,999999999,18446744073709551615],\"W\":[],"
                    "\"V\":[-2147483648,5],\"U\":{\"A\":0.5,\"B\":false},\"T\":\"a\\\"b\"}");
    nlohmann::json parsed;
    EXPECT_TRUE(CanonicalJson::Parse(text, parsed));
}

TEST(CanonicalJsonString, EscapesEverythingTheParserNeedsAndRepairsBadUtf8)
{
    struct Case {
        std::string raw;
        std::string readBack; // what the parser gives back
    };
    // Each byte of an ill-formed sequence becomes its own U+FFFD, the bytes ef bf bd: the cut
    // two-byte sequence gives two and the surrogate three. The explicit length 7 keeps the text
    // after the embedded nul.
    const Case cases[] = {
        {"plain", "plain"},
        {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
        {std::string("nul\0end", 7), std::string("nul\0end", 7)},
        {"\n\r\t\b\f\x01\x1f\x7f", "\n\r\t\b\f\x01\x1f\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::string text;
        CanonicalJson::AppendString(text, c.raw);
        nlohmann::json parsed;
        ASSERT_TRUE(CanonicalJson::Parse(text, parsed)) << text;
        ASSERT_TRUE(parsed.is_string());
        EXPECT_EQ(parsed.get<std::string>(), c.readBack) << text;
    }
}

TEST(CanonicalJsonRead, MembersMustFitTheirTypeExactly)
{
    nlohmann::json obj;
    // big is one past the largest int32, and f is whole but written as 1.0, which ReadInt32
    // refuses as well.
    ASSERT_TRUE(CanonicalJson::Parse(R"({"i":-2147483648,"big":2147483648,"f":1.0,"s":"1","b":true,)"
                                     R"("u":[1,2],"neg":[1,-1],"mixed":[1,"2"],"huge":1e39,"n":null})",
                                     obj));
    std::int32_t i = 9;
    EXPECT_TRUE(CanonicalJson::ReadInt32(obj, "i", i));
    EXPECT_EQ(i, -2147483647 - 1);
    for (const char* name : {"big", "f", "s", "b", "missing", "n"}) {
        std::int32_t v = 9;
        EXPECT_FALSE(CanonicalJson::ReadInt32(obj, name, v)) << name;
        EXPECT_EQ(v, 9) << name;
    }
    bool b = false;
    EXPECT_TRUE(CanonicalJson::ReadBool(obj, "b", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(CanonicalJson::ReadBool(obj, "i", b));

    // A good read must replace the 7, not add to it.
    std::vector<std::uint64_t> u{7};
    EXPECT_TRUE(CanonicalJson::ReadUInt64Array(obj, "u", u));
    EXPECT_EQ(u, (std::vector<std::uint64_t>{1, 2}));
    for (const char* name : {"neg", "mixed", "i", "missing"}) {
        // In mixed the first element is fine, yet v must still be {7}: a failed read stores no
        // partial result.
        std::vector<std::uint64_t> v{7};
        EXPECT_FALSE(CanonicalJson::ReadUInt64Array(obj, name, v)) << name;
        EXPECT_EQ(v, std::vector<std::uint64_t>{7}) << name;
    }
    std::vector<std::int32_t> n;
    EXPECT_TRUE(CanonicalJson::ReadInt32Array(obj, "neg", n));
    EXPECT_EQ(n, (std::vector<std::int32_t>{1, -1}));

    float f = 3.f;
    EXPECT_TRUE(CanonicalJson::ReadFloat(obj, "f", f));
    EXPECT_EQ(f, 1.f);
    // 1e39 fits a double, so parsing succeeds and the refusal comes at the narrowing to float,
    // whose limit is about 3.4e38.
    f = 3.f;
    EXPECT_FALSE(CanonicalJson::ReadFloat(obj, "huge", f)); // beyond the float range
    EXPECT_FALSE(CanonicalJson::ReadFloat(obj, "s", f));
    EXPECT_EQ(f, 3.f);
}

TEST(CanonicalJsonRead, MalformedTextIsReportedNotThrown)
{
    const std::string deep(100000, '[');
    for (const std::string& text : {std::string(""), std::string("{"), std::string("garbage"),
                                    std::string("{\"a\":1}trailing"), std::string("{\"a\":01}"), deep,
                                    std::string("\"\xff\"")}) {
        nlohmann::json parsed;
        std::string error;
        // Starts true so that a Parse which threw, and so assigned nothing, fails the next check
        // too.
        bool ok = true;
        EXPECT_NO_THROW(ok = CanonicalJson::Parse(text, parsed, &error));
        EXPECT_FALSE(ok) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}
