// The platform's texts: comparison kinds, UTF-8, sub-strings and number conversions.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "KOVString.h"
#include "KOVUnicodeString.h"
#include "support/Scene.h"

namespace {

// The expected result is 2 for identical texts, 1 for texts that differ in case alone, and 0 for
// anything else, a mere prefix included.
struct CompareCase {
  const char* a;
  const char* b;
  int expected;
};

constexpr CompareCase kCompareCases[] = {
    {"Route", "Route", 2},  {"", "", 2},          {"Route", "route", 1}, {"ROUTE", "rOuTe", 1},
    {"Route", "Routes", 0}, {"Route", "Rout", 0}, {"Route", "Ruote", 0}, {"Route", "", 0},
    {"a1_b", "A1_B", 1},
};

class StringTest : public KOVTest::Scene {};

TEST_F(StringTest, CompareGivesIdenticalMatchingOrDifferent) {
  for (const CompareCase& c : kCompareCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(KOVUnicodeString(c.a).Compare(c.b), c.expected);
    // Swapping the two sides must not change the result, so one table row covers both directions.
    EXPECT_EQ(KOVUnicodeString(c.b).Compare(c.a), c.expected);
    EXPECT_EQ(KOVString(c.a).Compare(c.b), c.expected);
    // Equality is the strict kind: Route and route compare as 1 and are still unequal.
    EXPECT_EQ(KOVUnicodeString(c.a) == KOVUnicodeString(c.b), c.expected == 2);
  }
  EXPECT_EQ(KOVUnicodeString("Ωmega").Compare("Ωmega"), 2);
  // A null pointer makes an empty text, identical to "".
  EXPECT_EQ(KOVString(nullptr).Compare(""), 2);
}

TEST_F(StringTest, SortCompareOrdersByCodePointWithPrefixesFirst) {
  // Only the sign of the result is checked; its size is not part of the contract.
  EXPECT_LT(KOVUnicodeString("abc").SortCompare("abd"), 0);
  EXPECT_GT(KOVUnicodeString("abd").SortCompare("abc"), 0);
  EXPECT_LT(KOVUnicodeString("ab").SortCompare("abc"), 0);
  EXPECT_GT(KOVUnicodeString("abc").SortCompare(""), 0);
  EXPECT_EQ(KOVUnicodeString("abc").SortCompare("abc"), 0);
  // B is code 66 and a is 97, so capitals sort before small letters.
  EXPECT_LT(KOVUnicodeString("B").SortCompare("a"), 0);  // no case folding
  // Code 233 against 122: an accented letter comes after z, not beside e.
  EXPECT_GT(KOVUnicodeString("é").SortCompare("z"), 0);
}

TEST_F(StringTest, Utf8RoundTripCountsCharacters) {
  const char* utf8 = "aΩé€😀";  // 1 + 2 + 2 + 3 + 4 bytes
  const KOVUnicodeString text(utf8);
  // Twelve bytes make five characters; lengths and positions count characters, not bytes.
  ASSERT_EQ(text.GetLengthInChar(), 5);
  EXPECT_EQ(text[0].GetCode(), U'a');
  EXPECT_EQ(text[1].GetCode(), U'\u03A9');
  EXPECT_EQ(text[3].GetCode(), U'\u20AC');
  // A character beyond U+FFFF takes one position, not a pair, which keeps later indices right.
  EXPECT_EQ(text[4].GetCode(), U'\U0001F600');
  // A character that does not fit in a single char becomes a question mark, whereas the whole text
  // converts without loss.
  EXPECT_EQ(text[4].ConvertToChar(), '?');
  EXPECT_EQ(text.ToUtf8(), utf8);
  EXPECT_STREQ(text.ConvertToChar(), utf8);
  EXPECT_EQ(text.SubString(1, 2), KOVUnicodeString("Ωé"));
  EXPECT_EQ(text.SearchSubString("😀"), 4);

  // A byte that starts no character stands for one replacement character.
  const KOVUnicodeString broken(
      "a\xFF"
      "b");
  // The literal is split in two because b is a hex digit and would otherwise be read as part of
  // the escape. The bad byte uses up one position and reading resumes at the next byte.
  ASSERT_EQ(broken.GetLengthInChar(), 3);
  EXPECT_EQ(broken[1].GetCode(), U'\uFFFD');
  EXPECT_EQ(broken[2].GetCode(), U'b');
  // These are the first two of the euro sign's three bytes. Only a lower bound is checked, so the
  // number of replacement characters is left open.
  EXPECT_GE(KOVUnicodeString("a\xE2\x82").GetLengthInChar(), 2);  // cut short: no overread
}

TEST_F(StringTest, SubStringIsClippedToTheText) {
  struct Case {
    int start, length;
    const char* expected;
  };
  const KOVUnicodeString text("abcdef");
  // Too great a length is cut: 4 with 10 gives ef. A start at the end or below zero gives an empty
  // text; -1 is not moved up to 0.
  for (const Case& c : {Case{0, 3, "abc"}, Case{4, 10, "ef"}, Case{5, 1, "f"}, Case{0, 6, "abcdef"},
                        Case{6, 1, ""}, Case{-1, 2, ""}, Case{2, 0, ""}, Case{2, -1, ""}}) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
    EXPECT_EQ(text.SubString(c.start, c.length), KOVUnicodeString(c.expected));
  }
}

TEST_F(StringTest, SearchSubStringForwardAndBackward) {
  struct Case {
    const char* sub;
    int start, forward, expected;
  };
  const KOVUnicodeString text("abcabc");
  // The text has bc at 1 and 4. Forward, the start is the first position tried, and a negative one
  // counts as 0. Backward, it is the last position where a match may begin: from 3 the answer is
  // 1, from 4 it is 4, and -1 means from the end. An empty sub-string is never found.
  for (const Case& c :
       {Case{"bc", 0, 1, 1}, Case{"bc", 2, 1, 4}, Case{"bc", 5, 1, -1}, Case{"bc", -3, 1, 1},
        Case{"bc", 40, 1, -1}, Case{"x", 0, 1, -1}, Case{"", 0, 1, -1}, Case{"bc", -1, 0, 4},
        Case{"bc", 3, 0, 1}, Case{"bc", 4, 0, 4}, Case{"abc", 0, 0, 0}, Case{"c", 1, 0, -1},
        Case{"abcabcd", -1, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << c.sub << " from " << c.start << " fwd " << c.forward);
    EXPECT_EQ(text.SearchSubString(c.sub, c.start, c.forward), c.expected);
  }
}

TEST_F(StringTest, ConvertToNumReadsOneNumberOfTheFormatsKind) {
  int i = -1;
  EXPECT_EQ(KOVUnicodeString("42").ConvertToNum(&i), 1);
  EXPECT_EQ(i, 42);
  // Leading blanks are skipped and text after the number is ignored.
  EXPECT_EQ(KOVUnicodeString("  -7 mm").ConvertToNum(&i, "%d"), 1);
  EXPECT_EQ(i, -7);

  double d = -1.0;
  // As in scanf, a double needs the l: a plain %e means a float and is refused below.
  EXPECT_EQ(KOVUnicodeString("2.5e3").ConvertToNum(&d, "%le"), 1);
  EXPECT_DOUBLE_EQ(d, 2500.0);
  EXPECT_EQ(KOVUnicodeString("0.125").ConvertToNum(&d, "%lf"), 1);
  EXPECT_DOUBLE_EQ(d, 0.125);

  // Failures leave the value as it was.
  struct IntCase {
    const char* text;
    const char* format;
  };
  // A format must hold exactly one conversion that fits an int. %ld would store a wider type on
  // some platforms, and %n stores a count without reading a number.
  for (const IntCase& c : {IntCase{"abc", "%d"}, IntCase{"", "%d"}, IntCase{"12", "%s"},
                           IntCase{"12", "%ld"}, IntCase{"1 2", "%d%d"}, IntCase{"12", "%n"},
                           IntCase{"12", "no conversion"}, IntCase{"12", nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << (c.format ? c.format : "null"));
    // The value 99 appears in none of the inputs, so a stray write would show.
    int value = 99;
    EXPECT_EQ(KOVUnicodeString(c.text).ConvertToNum(&value, c.format), 0);
    EXPECT_EQ(value, 99);
  }
  for (const IntCase& c : {IntCase{"x1.5", "%le"}, IntCase{"1.5", "%e"}, IntCase{"1.5", "%d"},
                           IntCase{"1.5", "%s"}, IntCase{"1.5", "%le%le"}}) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.format);
    double value = 99.0;
    EXPECT_EQ(KOVUnicodeString(c.text).ConvertToNum(&value, c.format), 0);
    EXPECT_EQ(value, 99.0);
  }
  // With nowhere to store the number, the call reports failure instead of writing.
  EXPECT_EQ(KOVUnicodeString("1").ConvertToNum(static_cast<int*>(nullptr)), 0);
}

// A number out of int's range is no number (the value untouched), not a wrapped one; the
// limits themselves are read.
TEST_F(StringTest, ConvertToNumRefusesIntegersOutOfRange) {
  struct Case {
    const char* text;
    const char* format;
    int read;  // 0 with ok false: refused
    bool ok;
  };
  // Hexadecimal with %x may fill all 32 bits, so ffffffff reads as -1, but 0x80000000 with %i is a
  // signed number above INT_MAX and is refused. Blanks do not use up the width: %3d reads 12
  // whole. Literal text in the format must match the input, so V_Size12 fails against W_Size%d.
  for (const Case& c :
       {Case{"2147483647", "%d", INT_MAX, true}, Case{"-2147483648", "%d", INT_MIN, true},
        Case{"V_Size2147483647", "V_Size%d", INT_MAX, true}, Case{"ffffffff", "%x", -1, true},
        Case{"  12", "%3d", 12, true}, Case{"2147483648", "%d", 0, false},
        Case{"-2147483649", "%d", 0, false}, Case{"V_Size2147483648", "V_Size%d", 0, false},
        Case{"99999999999999999999999", "%d", 0, false}, Case{"0x80000000", "%i", 0, false},
        Case{"100000000", "%x", 0, false}, Case{"V_Size12", "W_Size%d", 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.format);
    int value = 99;
    EXPECT_EQ(KOVUnicodeString(c.text).ConvertToNum(&value, c.format), c.ok ? 1 : 0);
    EXPECT_EQ(value, c.ok ? c.read : 99);
  }
}

TEST_F(StringTest, BuildFromNumWritesWithTheFormat) {
  KOVUnicodeString text;
  EXPECT_EQ(text.BuildFromNum(42), 1);
  EXPECT_EQ(text, KOVUnicodeString("42"));
  // The width of 5 pads 42 with zeros to 00042, and literal text around the conversion is kept.
  EXPECT_EQ(text.BuildFromNum(42, "%05d mm"), 1);
  EXPECT_EQ(text, KOVUnicodeString("00042 mm"));
  // Without a format a double is written in short form, with no trailing zeros.
  EXPECT_EQ(text.BuildFromNum(0.5), 1);
  EXPECT_EQ(text, KOVUnicodeString("0.5"));
  EXPECT_EQ(text.BuildFromNum(0.5, "%.3f"), 1);
  EXPECT_EQ(text, KOVUnicodeString("0.500"));
  EXPECT_EQ(KOVUnicodeString::FromNum(1e-3, "%g"), KOVUnicodeString("0.001"));

  // Refused formats leave the text as it was.
  for (const char* format : {"%s", "%d %d", "%n", "%f"}) {
    SCOPED_TRACE(format);
    // An int passed to %f, or a double to %d below, would be read as the wrong type, so the format
    // is checked before anything is written.
    EXPECT_EQ(text.BuildFromNum(7, format), 0);
    EXPECT_EQ(text, KOVUnicodeString("0.500"));
  }
  for (const char* format : {"%s", "%d", "%g%g"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(text.BuildFromNum(7.0, format), 0);
    EXPECT_EQ(text, KOVUnicodeString("0.500"));
  }
  // Too long for a number: refused rather than cut.
  EXPECT_EQ(text.BuildFromNum(1.0, "%.100f"), 0);
  // One hundred decimals would need 102 characters, and the earlier text survives this refusal
  // too.
  EXPECT_EQ(text, KOVUnicodeString("0.500"));
}

}  // namespace
