// Attribute services: the text rules of names and values and the sorts, reads of objects and
// ports on a stand-in scene, propagation between a part and its ports, compatibility and flow
// directions. Every scene is released to nothing at the end of each test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVITevAttribute.h"
#include "KOVITevPLMAttrAccess.h"
#include "KOVITevPort.h"
#include "KOVIVrqObject.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVMsgCatalog.h"
#include "KOVObject.h"
#include "KOVParmDictionary.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "support/CaseName.h"
#include "support/PlantScene.h"
#include "support/Values.h"

namespace {

using KOVTest::FromList;
using AS = KOVL3dAttributeServices;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using Texts = std::vector<std::string>;

KOVUnicodeString U(const std::string& text) {
  return KOVUnicodeString(text);
}

// The library's lists count from 1, as the reads objects[1] and PortOf(part, 1) below show, while
// Texts counts from 0. Building expectations as Texts and converting here and in FromList keeps
// that difference out of the tests.
KOVListValKOVUnicodeString List(const Texts& texts) {
  KOVListValKOVUnicodeString list;
  for (const std::string& text : texts)
    list.Append(U(text));
  return list;
}

// "P1", "P2", ... Appended rather than "P" + number: g++'s optimiser raises a false -Wrestrict
// on the concatenation of a short literal with a temporary string.
Texts PortNames(std::size_t count) {
  Texts names;
  // Counting starts at 1 so that the name "Pk" belongs to the port that PortOf returns for index
  // k.
  for (std::size_t k = 1; k <= count; ++k) {
    std::string name = "P";
    name += std::to_string(k);
    names.push_back(std::move(name));
  }
  return names;
}

// ------------------------------------------------------------------------------- name rules

struct NameCase {
  std::string name;
  // The raw text handed to each of the name functions; the fields below hold what they must make
  // of it.
  std::string text;
  std::string attributeName;
  std::string baseName;
  // The trailing number, 0 when the name has none. A negative number also tells the test that
  // GetNameData must fail, because no base name is left.
  int number;
  // Expected from ComparisonName with its flag at 1, which keeps the trailing number in the key.
  std::string withNumber;
  // Expected from ComparisonName with its flag at 0, which cuts the trailing number off the key.
  std::string withoutNumber;
};

// Joins the scene's set-up and tear-down with the table of cases, so every row runs in a scene of
// its own.
class NameRules : public KOVTest::Scene, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameRules, ReduceTheTextAsItsAnatomySays) {
  const NameCase& c = GetParam();
  EXPECT_EQ(c.attributeName, AS::AttributeName(U(c.text)).ToUtf8());
  // The outputs start with values that no row expects. A failing call must therefore overwrite
  // them with "" and -1, not merely leave them alone.
  KOVUnicodeString base("stale");
  int number = 99;
  // The expected result follows from the row itself: "V_" leaves no base name, has the number -1
  // and must give E_FAIL, while "V_NominalSize" has the number 0 and gives S_OK.
  EXPECT_EQ(c.number < 0 ? E_FAIL : S_OK, AS::GetNameData(U(c.text), base, number));
  EXPECT_EQ(c.baseName, base.ToUtf8());
  EXPECT_EQ(c.number, number);
  // The two single-value calls must agree with GetNameData on the same text, failing texts
  // included: for "12" they give "" and -1.
  EXPECT_EQ(c.baseName, AS::BaseName(U(c.text)).ToUtf8());
  EXPECT_EQ(c.number, AS::NameNumber(U(c.text)));
  EXPECT_EQ(c.withNumber, AS::ComparisonName(U(c.text), 1).ToUtf8());
  EXPECT_EQ(c.withoutNumber, AS::ComparisonName(U(c.text), 0).ToUtf8());
}

// The first row shows the steps. From "Piping\V_NominalSize12(string)" the path up to the last
// slash goes, then the last parenthesis, then the prefix, leaving "NominalSize12"; this splits
// into "NominalSize" and 12. The comparison name is in lower case and also loses trailing
// underscores, so "Shape__" becomes "shape". Only one parenthesis is cut: "Size(a)(b)" keeps
// "(a)".
INSTANTIATE_TEST_SUITE_P(
    Table, NameRules,
    ::testing::Values(
        NameCase{"PathNumberAndAlias", "Piping\\V_NominalSize12(string)", "NominalSize12",
                 "NominalSize", 12, "nominalsize12", "nominalsize"},
        NameCase{"Plain", "V_NominalSize", "NominalSize", "NominalSize", 0, "nominalsize",
                 "nominalsize"},
        NameCase{"TrailingUnderscores", "V_Shape__", "Shape__", "Shape__", 0, "shape", "shape"},
        NameCase{"LastParenthesis", "Size(a)(b)", "Size(a)", "Size(a)", 0, "size(a)", "size(a)"},
        NameCase{"PrefixOnly", "V_", "", "", -1, "", ""},
        NameCase{"DigitsOnly", "12", "12", "", -1, "12", ""},
        NameCase{"Empty", "", "", "", -1, "", ""},
        NameCase{"SuffixOnly", "/a/(x)", "", "", -1, "", ""},
        NameCase{"ForwardSlashAfterBackslash", "a\\b/V_Width3", "Width3", "Width", 3, "width3",
                 "width"},
        NameCase{"PrefixMatchedWithoutCase", "v_Height", "Height", "Height", 0, "height", "height"},
        NameCase{"BlankKeepsPrefix", " V_Shape", " V_Shape", " V_Shape", 0, "v_shape", "v_shape"}),
    KOVTest::CaseName());

class AttributeNames : public KOVTest::Scene {};

// The last argument of CompareNames decides whether trailing numbers count, as in ComparisonName.
// Sizes 1 and 2 differ with 1 and are equal with 0.
TEST_F(AttributeNames, CompareWithOrWithoutNumberAndNumberNames) {
  EXPECT_NE(0, AS::CompareNames(U("V_NominalSize1"), U("V_NominalSize2"), 1));
  EXPECT_EQ(0, AS::CompareNames(U("V_NominalSize1"), U("V_NominalSize2"), 0));
  EXPECT_EQ(0, AS::CompareNames(U("V_NominalSize"), U("nominalsize"), 1));
  // The names compare as "a" and "b". Had the prefix stayed in the key, "v_a" would sort after "b"
  // and the sign would turn.
  EXPECT_LT(AS::CompareNames(U("V_a"), U("b"), 1), 0);

  // Only a positive number is appended. Zero and -3 give the text back as it came, including a
  // number it already ends with.
  EXPECT_EQ("V_NominalSize2", AS::NumberedName(U("V_NominalSize"), 2).ToUtf8());
  EXPECT_EQ("V_NominalSize", AS::NumberedName(U("V_NominalSize"), 0).ToUtf8());
  EXPECT_EQ("V_Size1", AS::NumberedName(U("V_Size1"), -3).ToUtf8());
}

// ------------------------------------------------------------------------------ value rules

class AttributeValues : public KOVTest::Scene {};

TEST_F(AttributeValues, SetAndDefinedFollowTheUnsetTextsAndUndefined) {
  // The unset text is also looked up in the message catalogue, so the test follows whatever text
  // the catalogue holds for it.
  const std::string catalogued =
      KOVMsgCatalog::BuildMessage(KOVString("KOVTev3DLayout"), KOVString("UnsetValue")).ToUtf8();
  // An empty catalogue text would only repeat the first case below and prove nothing about the
  // lookup, so the test stops here.
  ASSERT_FALSE(catalogued.empty());
  struct Case {
    std::string value;
    int set;
    // Stricter than set: "UNDEFINED" counts as a set value but not as a defined one, and no unset
    // text counts as defined.
    int defined;
  };
  // Case does not matter for "<Unset>" and "UNDEFINED", but the whole text has to match:
  // "Unsettled" merely begins like an unset text and is both set and defined.
  for (const Case& c : {Case{"", 0, 0}, Case{"<Unset>", 0, 0}, Case{"<UNSET>", 0, 0},
                        Case{catalogued, 0, 0}, Case{"UNDEFINED", 1, 0}, Case{"Undefined", 1, 0},
                        Case{"DN50", 1, 1}, Case{"Unsettled", 1, 1}}) {
    EXPECT_EQ(c.set, AS::IsValueSet(U(c.value))) << c.value;
    EXPECT_EQ(c.defined, AS::IsValueDefined(U(c.value))) << c.value;
  }
}

// The third argument is an absolute limit. The fourth is a share of the larger value: for 100 and
// 100.5 it gives 0.01 * 100.5 = 1.005, which beats 0.1, and the difference of 0.5 lies below it.
TEST_F(AttributeValues, ToleranceIsStrictOnTheLargerOfBothLimits) {
  EXPECT_EQ(1, AS::IsInTolerance(100, 100.5, 0.1, 0.01));  // limit 1.005
  EXPECT_EQ(0, AS::IsInTolerance(100, 101.5, 0.1, 0.01));
  EXPECT_EQ(0, AS::IsInTolerance(0, 0.1, 0.1, 0.5));  // 0.1 is not below 0.1
  EXPECT_EQ(1, AS::IsInTolerance(0, 0.09, 0.1, 0.0));
  // A comparison with NaN is false in C++, so a NaN value can never come out as within the
  // tolerance.
  EXPECT_EQ(0, AS::IsInTolerance(std::nan(""), 0, 0.1, 0.1));
}

TEST_F(AttributeValues, ValueListsCompareAsMultisets) {
  struct Case {
    Texts first;
    Texts second;
    int equal;
  };
  // The third case needs real counting: both lists have three values and the same distinct ones,
  // and only the number of A and B differs. Order plays no part, as the fourth and fifth cases
  // show.
  for (const Case& c : {
           Case{{"A", "A"}, {"A", "B"}, 0},  // a value of the second list answers once
           Case{{"A", "B"}, {"A", "A"}, 0},
           Case{{"A", "A", "B"}, {"A", "B", "B"}, 0},
           Case{{"A", "B"}, {"B", "A"}, 1},
           Case{{"A", "B", "A"}, {"A", "A", "B"}, 1},
           Case{{"A"}, {"A", "A"}, 0},
           Case{{"a"}, {"A"}, 0},  // identical texts only
           Case{{}, {}, 0},
       })
    EXPECT_EQ(c.equal, AS::AreValueSetsEqual(List(c.first), List(c.second)))
        << ::testing::PrintToString(c.first) << " / " << ::testing::PrintToString(c.second);
}

// The value and the standard at the same position form one pair. Order between pairs is free, but
// a value may not trade its standard with another.
TEST_F(AttributeValues, ValueAndStandardPairsMustBeFoundTogether) {
  EXPECT_EQ(1, AS::AreValueStandardSetsEqual(List({"DN50", "DN80"}), List({"ASME", "DIN"}),
                                             List({"DN80", "DN50"}), List({"DIN", "ASME"})));
  // Each list on its own holds the same texts as its partner, yet DN50 goes with ASME on the first
  // side and with DIN on the second, so no pair matches.
  EXPECT_EQ(0, AS::AreValueStandardSetsEqual(List({"DN50", "DN80"}), List({"ASME", "DIN"}),
                                             List({"DN80", "DN50"}), List({"ASME", "DIN"})));
  // One value with two standards cannot be paired off, so lists of unequal length give 0.
  EXPECT_EQ(0, AS::AreValueStandardSetsEqual(List({"DN50"}), List({"ASME", "DIN"}), List({"DN50"}),
                                             List({"ASME"})));
  // Empty pair lists count as not equal, unlike AreValueSetsEqual, which gives 1 for two empty
  // lists. Callers cannot swap one function for the other here.
  EXPECT_EQ(0, AS::AreValueStandardSetsEqual(List({}), List({}), List({}), List({})));
  // A repeated pair answers for one pair of the second lists only.
  EXPECT_EQ(0, AS::AreValueStandardSetsEqual(List({"DN50", "DN50"}), List({"ASME", "ASME"}),
                                             List({"DN50", "DN80"}), List({"ASME", "DIN"})));
  // The pair DN50 and ASME occurs twice on both sides, so each occurrence finds a partner of its
  // own despite the different order.
  EXPECT_EQ(1, AS::AreValueStandardSetsEqual(
                   List({"DN50", "DN80", "DN50"}), List({"ASME", "DIN", "ASME"}),
                   List({"DN50", "DN50", "DN80"}), List({"ASME", "ASME", "DIN"})));
}

// ---------------------------------------------------------------------------------- sorting

// The sort as its steps read, deriving each key at every comparison: the order the library
// must give exactly.
void ReferenceSort(std::vector<std::string>& names, std::vector<std::string>& parallel, int low,
                   int high) {
  // A range of one or no element is already in order; this also ends the recursion.
  if (low >= high)
    return;
  const auto key = [](const std::string& name) { return AS::ComparisonName(U(name), 1); };
  // The pivot is a copy because the swaps below may move the element it came from. The bounds
  // count from 1, hence the -1 for the vector. For 1 to 4 the pivot is position 2: the middle
  // rounds down and so is never the last position, which keeps the left part smaller than the
  // whole range.
  const std::string pivot = names[static_cast<std::size_t>((low + high) / 2 - 1)];
  // Both scans start one step outside the range because they move before they compare.
  int i = low - 1;
  int j = high + 1;
  for (;;) {
    // The strict comparison makes the scan stop at a key equal to the pivot's. That keeps it
    // inside the range without a bounds check, since the pivot itself stops the first pass and
    // swapped elements stop the later ones.
    do
      ++i;
    while (key(pivot).SortCompare(key(names[static_cast<std::size_t>(i - 1)])) > 0);
    // The mirror of the scan above, from the upper end. As both stop on equal keys, equal elements
    // do get swapped, and this is why the sort is not stable.
    do
      --j;
    while (key(pivot).SortCompare(key(names[static_cast<std::size_t>(j - 1)])) < 0);
    if (i >= j)
      break;
    std::swap(names[static_cast<std::size_t>(i - 1)], names[static_cast<std::size_t>(j - 1)]);
    // The same two positions move in the second list, so a value stays at the position of its
    // name.
    std::swap(parallel[static_cast<std::size_t>(i - 1)], parallel[static_cast<std::size_t>(j - 1)]);
  }
  // After the crossing, no key up to j is greater than the pivot's and no key behind j is smaller.
  // The pivot's own place is not settled, so j stays part of the left range.
  ReferenceSort(names, parallel, low, j);
  ReferenceSort(names, parallel, j + 1, high);
}

class AttributeSorting : public KOVTest::Scene {};

TEST_F(AttributeSorting, SortsByComparisonNameAndPermutesTheValuesAlike) {
  KOVListValKOVUnicodeString names =
      List({"V_Standard", "V_NominalSize", "V_Shape", "V_Direction"});
  KOVListValKOVUnicodeString values = List({"1", "2", "3", "4"});
  // The bounds count from 1, and -1 as the upper bound stands for the end of the list.
  AS::SortAttributes(names, values, 1, -1);
  EXPECT_EQ((Texts{"V_Direction", "V_NominalSize", "V_Shape", "V_Standard"}), FromList(names));
  // The values began as the positions 1 to 4, so they spell out the permutation: V_Direction came
  // from position 4 and V_Standard from position 1.
  EXPECT_EQ((Texts{"4", "2", "3", "1"}), FromList(values));

  names = List({"V_NominalSize2", "V_NominalSize10", "V_NominalSize1"});
  AS::SortAttributeNames(names, 1, -1);
  // Numbers sort as text, not by size: "nominalsize10" comes before "nominalsize2" because the
  // character 1 is less than 2.
  EXPECT_EQ((Texts{"V_NominalSize1", "V_NominalSize10", "V_NominalSize2"}), FromList(names));

  // Only the range moves.
  names = List({"d", "c", "b", "a"});
  // Positions 2 and 3 hold c and b and trade places; d and a stay outside the range, although they
  // are out of order.
  AS::SortAttributeNames(names, 2, 3);
  EXPECT_EQ((Texts{"d", "b", "c", "a"}), FromList(names));
}

TEST_F(AttributeSorting, EqualKeysEndInThePartitionOrder) {
  KOVListValKOVUnicodeString names = List({"V_b", "a", "V_A_", "c"});
  // The keys are b, a, a, c and the pivot is "a" at position 2. The scans stop at 1 and 3 and swap
  // V_b with V_A_, then meet at 2. The left range of V_A_ and a has equal keys, and its scans swap
  // them once more, so "a" ends up first.
  AS::SortAttributeNames(names, 1, -1);
  EXPECT_EQ((Texts{"a", "V_A_", "V_b", "c"}), FromList(names));

  // Many repeated keys in varied spellings. The sort is not stable, so where equal keys end
  // depends on its partition steps: a quicksort with the same middle pivot and crossing scans,
  // deriving each key afresh, gives the one order to expect, names and values alike.
  std::mt19937 random(7);
  // Ten spellings give only five keys: size four times, shape and width2 twice each, and v_x and x
  // once each. The leading blank in " V_x" protects its prefix, so it does not share a key with
  // "x".
  const Texts spellings = {"V_Size", "size",     "Size_",  "V_size__", "V_Shape",
                           "shape",  "V_Width2", "width2", " V_x",     "x"};
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> expected;
    std::vector<std::string> tags;
    KOVListValKOVUnicodeString sorted;
    // The lists grow from 5 to 138 names, so with five keys there are equal ones in every round.
    const int count = 5 + round * 7;
    for (int k = 0; k < count; ++k) {
      expected.push_back(spellings[random() % spellings.size()]);
      // Each tag is the starting position of its name. Names spelled alike cannot be told apart
      // after sorting, but their tags can, so the tags check the exact permutation.
      tags.push_back(std::to_string(k));
      sorted.Append(U(expected.back()));
    }
    KOVListValKOVUnicodeString values = List(tags);
    // Sorts expected and tags in place. The library's copies, sorted and values, therefore have to
    // be filled before this call.
    ReferenceSort(expected, tags, 1, count);
    AS::SortAttributes(sorted, values, 1, -1);
    // An assertion that ends the test, so the message names the first round that differs and later
    // rounds add no noise.
    ASSERT_EQ(expected, FromList(sorted)) << "round " << round;
    ASSERT_EQ(tags, FromList(values)) << "round " << round;
  }
}

// The overload with a list of objects must move the objects in step with the names, just as the
// other one moves texts.
TEST_F(AttributeSorting, ObjectsFollowTheirNames) {
  KOVObject* b = new KOVObject("B");
  KOVObject* a = new KOVObject("A");
  KOVListValKOVUnicodeString names = List({"V_b", "V_a"});
  KOVListValKOVBaseUnknown_var objects;
  objects.Append(KOVBaseUnknown_var(static_cast<KOVBaseUnknown*>(b)));
  objects.Append(KOVBaseUnknown_var(static_cast<KOVBaseUnknown*>(a)));
  AS::SortAttributeNames(names, objects, 1, -1);
  // The names were b, a and become a, b, so the object A, appended second, must now be at position
  // 1.
  EXPECT_EQ(static_cast<KOVBaseUnknown*>(a), objects[1].get());
  EXPECT_EQ(static_cast<KOVBaseUnknown*>(b), objects[2].get());
  // Gives back the reference each object got from new, once the pointers are no longer used for
  // comparing.
  a->Release();
  b->Release();
}

TEST_F(AttributeSorting, InvalidRangesAndParallelListsOfAnotherSizeChangeNothing) {
  const Texts unsorted = {"c", "b", "a"};
  struct Case {
    int low;
    int high;
    // Length of the parallel list. With 2 values for 3 names there would be no partner for the
    // last name, so nothing may be sorted.
    int values;
  };
  // In turn: a lower bound before the first position, one behind the end, an upper bound behind
  // the end, a range of one element, a reversed range, and a parallel list that is too short.
  for (const Case& c : {Case{0, -1, 3}, Case{4, -1, 3}, Case{1, 4, 3}, Case{2, 2, 3}, Case{3, 1, 3},
                        Case{1, -1, 2}}) {
    KOVListValKOVUnicodeString names = List(unsorted);
    KOVListValKOVUnicodeString values = List(Texts(unsorted.begin(), unsorted.begin() + c.values));
    AS::SortAttributes(names, values, c.low, c.high);
    EXPECT_EQ(unsorted, FromList(names)) << c.low << " " << c.high << " " << c.values;
  }
}

// ------------------------------------------------------------------------- scene fixtures

class AttributeServices : public KOVTest::PlantScene {
 protected:
  void TearDown() override {
    // The site reference system is set through a static call and not on the scene, so a test that
    // changed it would affect the next one. It goes back to the origin with three axes.
    Builder::SetSiteReferenceSystem(KOVMathPoint(), 3);
    PlantScene::TearDown();
  }

  // A part of the application with one port per name, of the same application.
  KOVIPLMNavOccurrence_var Part(const std::string& application, const Texts& ports,
                                const std::string& type = "KOVAttrPart") {
    std::vector<KOVStandIn::PortSpec> specs;
    double x = 0.0;
    for (const std::string& name : ports) {
      KOVStandIn::PortSpec spec;
      spec.name = name;
      // Ports lie 100 apart along x, the first at 0 and the third at 200, so no two of a part
      // share an origin.
      spec.origin = KOVMathPoint(x, 0, 0);
      spec.application = application;
      specs.push_back(spec);
      x += 100.0;
    }
    KOVIPLMNavOccurrence_var part = B().PartWithPorts(root, type, "Part", specs);
    // Ports get the application through their specification, the part itself only here. The
    // services look up attributes by application, so both need it.
    Builder::SetApplication(part, application);
    return part;
  }
  // The index counts from 1 in the order of the names given to Part.
  static KOVBaseUnknown_var PortOf(KOVBaseUnknown* part, int index) {
    return Builder::PortsOf(part)[index];
  }
  static std::string Text(KOVBaseUnknown* object, const std::string& name) {
    return Builder::AttributeText(object, name).value_or("<none>");
  }
};

// ------------------------------------------------------------------------------ object reads

TEST_F(AttributeServices, ObjectAttributeReadsTheValueTextWhateverItsState) {
  KOVIPLMNavOccurrence_var part = Part("KOVPiping", {});
  Builder::SetAttribute(part, "V_NominalSize", "DN50");
  Builder::SetAttribute(part, "V_Shape", "<Unset>");
  Builder::SetLengthAttribute(part, "V_OutsideDiameter", 0.0603);

  KOVUnicodeString value("kept");
  // Rejected arguments leave the output alone, whereas a failed read further down clears it. The
  // value "kept" makes the two visible.
  EXPECT_EQ(E_INVALIDARG, AS::GetObjectAttribute(U(""), part, U(""), value));
  EXPECT_EQ("kept", value.ToUtf8());
  EXPECT_EQ(E_INVALIDARG, AS::GetObjectAttribute(U(""), nullptr, U("V_Shape"), value));
  EXPECT_EQ("kept", value.ToUtf8());

  // With valid arguments the output is cleared even though the attribute is not found, so no
  // earlier value survives.
  EXPECT_EQ(E_FAIL, AS::GetObjectAttribute(U(""), part, U("V_Missing"), value));
  EXPECT_EQ("", value.ToUtf8());
  // This read does not judge the value: an unset text is found and returned with S_OK. Callers who
  // need a usable value have to test it themselves.
  EXPECT_EQ(S_OK, AS::GetObjectAttribute(U(""), part, U("V_Shape"), value));
  EXPECT_EQ("<Unset>", value.ToUtf8());
  EXPECT_EQ(S_OK, AS::GetObjectAttribute(U("KOVPiping"), part, U("V_OutsideDiameter"), value));
  EXPECT_EQ("0.0603", value.ToUtf8());

  // The given application comes first: the part has no HVAC view.
  EXPECT_EQ(E_FAIL, AS::GetObjectAttribute(U("KOVHVAC"), part, U("V_NominalSize"), value));

  // The optional last argument hands out the parameter behind the value. The caller receives a
  // reference and has to release it, as done below.
  KOVIVrqParm* parameter = nullptr;
  ASSERT_EQ(S_OK, AS::GetObjectAttribute(U(""), part, U("V_NominalSize"), value, &parameter));
  ASSERT_NE(nullptr, parameter);
  EXPECT_EQ("V_NominalSize", parameter->GetName().ToUtf8());
  EXPECT_EQ("DN50", value.ToUtf8());
  parameter->Release();

  KOVIPLMNavOccurrence_var bare = B().Part(root, "KOVAttrBare", "Bare");
  EXPECT_EQ(E_FAIL, AS::GetObjectAttribute(U(""), bare, U("V_NominalSize"), value));
}

TEST_F(AttributeServices, ObjectAttributesListTheDefinedValuesWithTheStandardApart) {
  KOVIPLMNavOccurrence_var part = Part("KOVPiping", {});
  Builder::SetAttribute(part, "V_Standard", "ASME");
  KOVUnicodeString standard;
  KOVListValKOVUnicodeString names = List({"stale"});
  KOVListValKOVUnicodeString values;
  // A standard alone is not enough: it goes to its own output and never into the lists, and with
  // both lists empty the call fails although the standard was read.
  EXPECT_EQ(E_FAIL, AS::GetObjectAttributes(U(""), part, standard, names, values));
  EXPECT_EQ("ASME", standard.ToUtf8());
  EXPECT_EQ(0, names.Size());

  Builder::SetAttribute(part, "V_NominalSize", "DN50");
  Builder::SetAttribute(part, "V_Shape", "UNDEFINED");
  Builder::SetAttribute(part, "V_SubPartType", "");
  Builder::SetLengthAttribute(part, "V_WallThickness", 0.004);
  // The given application is KOVHVAC but the part belongs to KOVPiping, and the part's attributes
  // are still listed. GetObjectAttribute differs here, as it fails for an application the part has
  // no view of. The undefined shape and the empty sub-type are left out.
  ASSERT_EQ(S_OK, AS::GetObjectAttributes(U("KOVHVAC"), part, standard, names, values));
  EXPECT_EQ((Texts{"V_NominalSize", "V_WallThickness"}), FromList(names));
  EXPECT_EQ((Texts{"DN50", "0.004"}), FromList(values));

  // Even a null object clears the outputs, so the ASME of the earlier call does not linger.
  EXPECT_EQ(E_FAIL, AS::GetObjectAttributes(U("KOVPiping"), nullptr, standard, names, values));
  EXPECT_EQ("", standard.ToUtf8());
}

TEST_F(AttributeServices, NominalSizeAndSpecificationUseTheApplicationsNames) {
  KOVIPLMNavOccurrence_var pipe = Part("KOVPiping", {});
  Builder::SetAttribute(pipe, "V_NominalSize", "UNDEFINED");
  Builder::SetAttribute(pipe, "V_PipeSpecification", "A1");
  KOVUnicodeString name;
  KOVUnicodeString value;
  // The result judges the value while the outputs report it: "UNDEFINED" gives E_FAIL, yet both
  // the name and the text are filled in.
  EXPECT_EQ(E_FAIL, AS::GetObjectNominalSize(U("KOVHVAC"), pipe, name, value));
  EXPECT_EQ("V_NominalSize", name.ToUtf8());  // own application first
  EXPECT_EQ("UNDEFINED", value.ToUtf8());
  KOVUnicodeString specification;
  EXPECT_EQ(S_OK, AS::GetPartSpec(U(""), pipe, specification));
  EXPECT_EQ("A1", specification.ToUtf8());

  KOVIPLMNavOccurrence_var duct = Part("KOVHVAC", {}, "KOVAttrDuct");
  Builder::SetAttribute(duct, "V_Size", "400x200");
  Builder::SetAttribute(duct, "V_HVACSpecification", "UNDEFINED");
  // The attribute name depends on the application: a duct keeps its nominal size in V_Size, a pipe
  // in V_NominalSize.
  EXPECT_EQ(S_OK, AS::GetObjectNominalSize(U(""), duct, name, value));
  EXPECT_EQ("V_Size", name.ToUtf8());
  EXPECT_EQ("400x200", value.ToUtf8());
  EXPECT_EQ(E_FAIL, AS::GetPartSpec(U(""), duct, specification));
  EXPECT_EQ("UNDEFINED", specification.ToUtf8());

  // Raceways have no specification attribute of their own.
  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway", {}, "KOVAttrTray");
  Builder::SetAttribute(tray, "V_PipeSpecification", "T2");
  // The tray is read through V_PipeSpecification, the same name that serves piping parts.
  EXPECT_EQ(S_OK, AS::GetPartSpec(U(""), tray, specification));
  EXPECT_EQ("T2", specification.ToUtf8());

  EXPECT_EQ(E_FAIL, AS::GetObjectNominalSize(U(""), nullptr, name, value));
  EXPECT_EQ("", name.ToUtf8());
}

TEST_F(AttributeServices, SubTypeOfSupportsEquipmentAndParts) {
  KOVIPLMNavOccurrence_var part = Part("KOVPiping", {});
  KOVUnicodeString subType("stale");
  EXPECT_EQ(E_INVALIDARG, AS::GetSubType(nullptr, subType));
  EXPECT_EQ(E_FAIL, AS::GetSubType(part, subType));  // no "V_SubPartType"
  Builder::SetAttribute(part, "V_SubPartType", "Elbow90");
  EXPECT_EQ(S_OK, AS::GetSubType(part, subType));
  EXPECT_EQ("Elbow90", subType.ToUtf8());

  KOVIPLMNavOccurrence_var pump = Part("KOVEquipment", {}, "CentrifugalPump");
  // For equipment the answer is the type the part was built with. No V_SubPartType was set on the
  // pump.
  EXPECT_EQ(S_OK, AS::GetSubType(pump, subType));
  EXPECT_EQ("CentrifugalPump", subType.ToUtf8());
  {
    // The fault lasts to the end of this block only. While it is active, the failed equipment call
    // is the result and no other source steps in.
    ScopedFault fault("KOVITevEquipment::GetSubType", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, AS::GetSubType(pump, subType));
  }

  KOVIPLMNavOccurrence_var shoe = Part("KOVPiping", {}, "KOVAttrShoe");
  Builder::MakeSupport(shoe);
  // A support takes its sub-type from V_Tev_SubType alone. This value has to be passed over, so
  // the next call fails with an empty text.
  Builder::SetAttribute(shoe, "V_SubPartType", "ignored");
  EXPECT_EQ(E_FAIL, AS::GetSubType(shoe, subType));
  EXPECT_EQ("", subType.ToUtf8());
  Builder::SetAttribute(shoe, "V_Tev_SubType", "Shoe");
  EXPECT_EQ(S_OK, AS::GetSubType(shoe, subType));
  EXPECT_EQ("Shoe", subType.ToUtf8());
  KOVStandIn::Refuse(shoe, IID_KOVITevPLMAttrAccess);
  // When the support does not offer the attribute access at all, the call succeeds with an empty
  // text. That differs from a missing attribute, which gives E_FAIL, so S_OK does not promise a
  // sub-type here.
  EXPECT_EQ(S_OK, AS::GetSubType(shoe, subType));
  EXPECT_EQ("", subType.ToUtf8());
}

TEST_F(AttributeServices, ElectricalEntityAttributesComeFromTheExtensionServices) {
  KOVIPLMNavOccurrence_var segment = Part("KOVElectrical", {}, "KOVAttrSegment");
  Builder::SetAttribute(segment, "V_Elec_Color", "Red");
  KOVUnicodeString value;
  // A null object and an empty name are argument errors; an attribute the segment does not hold,
  // as in the last check, is a plain failure.
  EXPECT_EQ(E_INVALIDARG, AS::GetStringAttrValueFromElecEntity(nullptr, U("V_Elec_Color"), value));
  EXPECT_EQ(E_INVALIDARG, AS::GetStringAttrValueFromElecEntity(segment, U(""), value));
  EXPECT_EQ(S_OK, AS::GetStringAttrValueFromElecEntity(segment, U("V_Elec_Color"), value));
  EXPECT_EQ("Red", value.ToUtf8());
  EXPECT_EQ(E_FAIL, AS::GetStringAttrValueFromElecEntity(segment, U("V_Elec_Gauge"), value));
}

TEST_F(AttributeServices, ParameterListsGiveTheNamedParametersOnly) {
  KOVIVrqParm* length = KOVParmDictionary::CreateLength(U("Length_H"), 0.25);
  KOVIVrqParm* text = KOVParmDictionary::CreateString(U("V_Tag"), U("P-101"));
  // Has a value but no name, and must be left out, as must the object below that is no parameter
  // at all.
  KOVIVrqParm* nameless = KOVParmDictionary::CreateString(U(""), U("lost"));
  KOVObject* other = new KOVObject("NotAParameter");
  KOVListValKOVBaseUnknown_var parameters;
  for (KOVBaseUnknown* element :
       {static_cast<KOVBaseUnknown*>(length), static_cast<KOVBaseUnknown*>(other),
        static_cast<KOVBaseUnknown*>(nameless), static_cast<KOVBaseUnknown*>(text)})
    parameters.Append(KOVBaseUnknown_var(element));
  // The list was filled first; after that the test gives up its own references and reaches the
  // objects through the list only.
  length->Release();
  text->Release();
  nameless->Release();
  other->Release();

  KOVListValKOVUnicodeString names = List({"kept"});
  KOVListValKOVUnicodeString values;
  // The output list has to be empty on entry. If not, the call refuses and leaves the contents as
  // they are, so callers must clear a list before using it again.
  EXPECT_EQ(E_INVALIDARG, AS::GetAttributeNamesValuesFromVrqParms(parameters, names, values));
  EXPECT_EQ((Texts{"kept"}), FromList(names));
  names.RemoveAll();
  EXPECT_EQ(E_INVALIDARG,
            AS::GetAttributeNamesValuesFromVrqParms(KOVListValKOVBaseUnknown_var(), names, values));
  ASSERT_EQ(S_OK, AS::GetAttributeNamesValuesFromVrqParms(parameters, names, values));
  // Two of the four elements remain, in list order, and the length comes out as the text "0.25".
  EXPECT_EQ((Texts{"Length_H", "V_Tag"}), FromList(names));
  EXPECT_EQ((Texts{"0.25", "P-101"}), FromList(values));
}

TEST_F(AttributeServices, TextAttributesOfTheApplicationGetATypedAlias) {
  // The aliases are both input and output, matched to the attribute names by position.
  // V_NominalSize and V_Standard hold texts and gain "(string)"; the length V_OutsideDiameter
  // keeps its alias as it is.
  KOVListValKOVUnicodeString aliases = List({"Size", "OD", "Tag", "Std"});
  AS::IdentifyAttrTypeAndAppendInAlias(
      U("KOVPiping"), List({"V_NominalSize", "V_OutsideDiameter", "V_Tag", "V_Standard"}), aliases);
  EXPECT_EQ((Texts{"Size(string)", "OD", "Tag", "Std(string)"}), FromList(aliases));

  // One alias for two attribute names cannot be matched by position, so the list stays unchanged.
  // An unknown application changes nothing either.
  aliases = List({"Size"});
  AS::IdentifyAttrTypeAndAppendInAlias(U("KOVPiping"), List({"V_NominalSize", "V_Standard"}),
                                       aliases);
  EXPECT_EQ((Texts{"Size"}), FromList(aliases));
  AS::IdentifyAttrTypeAndAppendInAlias(U("KOVUnknownApp"), List({"V_NominalSize"}), aliases);
  EXPECT_EQ((Texts{"Size"}), FromList(aliases));
}

TEST_F(AttributeServices, SiteCoordinatesNeedExactlyThreeTexts) {
  KOVUnicodeString text("stale");
  // The result is the point minus the site's origin: 1500 - 1000 = 500, 20.5 - 0 = 20.5 and 0 -
  // (-500) = 500.
  Builder::SetSiteReferenceSystem(KOVMathPoint(1000, 0, -500));
  ASSERT_EQ(S_OK, AS::ConvertAbsoluteCoordToSrsCoord(KOVMathPoint(1500, 20.5, 0), text));
  EXPECT_EQ("500,20.5,500", text.ToUtf8());

  // One axis too few and one too many: both must fail and clear the text, not return a partial
  // coordinate.
  for (int axes : {2, 4}) {
    Builder::SetSiteReferenceSystem(KOVMathPoint(), axes);
    text = U("stale");
    EXPECT_EQ(E_FAIL, AS::ConvertAbsoluteCoordToSrsCoord(KOVMathPoint(1, 2, 3), text)) << axes;
    EXPECT_EQ("", text.ToUtf8());
  }
  // Back to three axes, so that the failures below can come only from the injected faults and not
  // from the axis count.
  Builder::SetSiteReferenceSystem(KOVMathPoint(), 3);
  for (const char* call : {"KOVSrsInstantiateService::CreateSrsCoordinateConverter",
                           "KOVISrsCoordinateConverter::ConvertToSrsCoordinates"}) {
    ScopedFault fault(call, FaultKind::Fail);
    EXPECT_EQ(E_FAIL, AS::ConvertAbsoluteCoordToSrsCoord(KOVMathPoint(1, 2, 3), text)) << call;
  }
}

// ------------------------------------------------------------------------------ port reads

TEST_F(AttributeServices, PortReadsNameTheAttributeTheyRead) {
  KOVIPLMNavOccurrence_var duct = Part("KOVHVAC", {"D1"}, "KOVAttrDuct");
  KOVBaseUnknown_var port = PortOf(duct, 1);
  // Both size attributes are set, with different values, so the result shows which of them was
  // read.
  Builder::SetAttribute(port, "V_Size", "300x300");
  Builder::SetAttribute(port, "V_NominalSize", "DN80");
  Builder::SetAttribute(port, "V_Shape", "Rectangular");
  Builder::SetAttribute(port, "V_Standard", "SMACNA");
  KOVL3dPortDataTevPort descriptor(duct, port);

  KOVUnicodeString name;
  KOVUnicodeString value;
  EXPECT_EQ(S_OK, AS::GetPortNominalSize(U("KOVHVAC"), &descriptor, name, value));
  EXPECT_EQ("V_Size", name.ToUtf8());
  EXPECT_EQ("300x300", value.ToUtf8());
  // An application that is not known falls back on V_NominalSize, although the port belongs to
  // KOVHVAC.
  EXPECT_EQ(S_OK, AS::GetPortNominalSize(U("KOVNoSuchApp"), &descriptor, name, value));
  EXPECT_EQ("V_NominalSize", name.ToUtf8());
  EXPECT_EQ("DN80", value.ToUtf8());
  // The shape is read from V_Shape here even though the application passed is KOVPiping.
  EXPECT_EQ(S_OK, AS::GetPortShapeForHVAC(U("KOVPiping"), &descriptor, name, value));
  EXPECT_EQ("V_Shape", name.ToUtf8());
  EXPECT_EQ("Rectangular", value.ToUtf8());
  EXPECT_EQ(S_OK, AS::GetPortStandard(U("KOVHVAC"), &descriptor, name, value));
  EXPECT_EQ("SMACNA", value.ToUtf8());

  name = U("stale");
  // Without a port there is nothing to read, but the name output is still cleared.
  EXPECT_EQ(E_INVALIDARG, AS::GetPortStandard(U("KOVHVAC"), nullptr, name, value));
  EXPECT_EQ("", name.ToUtf8());
}

TEST_F(AttributeServices, RealisationTypeFallsBackOnThePortsOwner) {
  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway", {"T1"}, "KOVAttrTray");
  Builder::SetAttribute(tray, "V_RealisationType", "Ladder");
  KOVL3dPortDataTevPort descriptor(tray, PortOf(tray, 1));
  KOVUnicodeString name;
  KOVUnicodeString value;
  // The descriptor reads the owner's part too; with that read failing, the owner is asked.
  {
    ScopedFault fault("KOVL3dPortData::GetAttributeValue", FaultKind::Fail);
    // With the port's own read blocked, the value can only come from the tray, which holds
    // "Ladder".
    EXPECT_EQ(S_OK, AS::GetRealisationTypeForRaceway(U("KOVRaceway"), &descriptor, name, value));
    EXPECT_EQ("V_RealisationType", name.ToUtf8());
    EXPECT_EQ("Ladder", value.ToUtf8());
    // The owner has no piping view: the failure of that call is the result.
    EXPECT_TRUE(FAILED(AS::GetRealisationTypeForRaceway(U("KOVPiping"), &descriptor, name, value)));
    EXPECT_EQ("", value.ToUtf8());
  }
  // Once the port has a value of its own and no fault is active, it wins over the owner's
  // "Ladder".
  Builder::SetAttribute(PortOf(tray, 1), "V_RealisationType", "Solid");
  EXPECT_EQ(S_OK, AS::GetRealisationTypeForRaceway(U("KOVRaceway"), &descriptor, name, value));
  EXPECT_EQ("Solid", value.ToUtf8());
}

TEST_F(AttributeServices, MatchingPortAttributesPairTheDefinedValues) {
  KOVIPLMNavOccurrence_var first = Part("KOVPiping", {"A"});
  KOVIPLMNavOccurrence_var second = Part("KOVPiping", {"B"}, "KOVAttrOther");
  KOVBaseUnknown_var a = PortOf(first, 1);
  KOVBaseUnknown_var b = PortOf(second, 1);
  Builder::SetAttribute(a, "V_NominalSize", "DN50");
  Builder::SetAttribute(b, "V_NominalSize", "DN80");
  Builder::SetAttribute(a, "V_Shape", "Round");
  // An undefined value on one side takes the whole pair out, so V_Shape must not appear in the
  // names although the first port is "Round".
  Builder::SetAttribute(b, "V_Shape", "UNDEFINED");
  Builder::SetAttribute(a, "V_Standard", "ASME");
  Builder::SetAttribute(b, "V_Standard", "<Unset>");
  KOVL3dPortDataTevPort firstPort(first, a);
  KOVL3dPortDataTevPort secondPort(second, b);

  KOVUnicodeString firstStandard("stale");
  KOVUnicodeString secondStandard("stale");
  KOVListValKOVUnicodeString names = List({"stale"});
  KOVListValKOVUnicodeString firstValues = List({"stale"});
  KOVListValKOVUnicodeString secondValues = List({"stale"});
  // The missing second port makes the call fail, but all five outputs are cleared first.
  EXPECT_EQ(E_FAIL,
            AS::GetMatchingPortAttributes(U("KOVPiping"), &firstPort, nullptr, firstStandard,
                                          secondStandard, names, firstValues, secondValues));
  EXPECT_EQ("", firstStandard.ToUtf8());
  // Sizes are not negative, so a sum of zero proves all three lists empty at once.
  EXPECT_EQ(0, names.Size() + firstValues.Size() + secondValues.Size());

  ASSERT_EQ(S_OK,
            AS::GetMatchingPortAttributes(U("KOVPiping"), &firstPort, &secondPort, firstStandard,
                                          secondStandard, names, firstValues, secondValues));
  // The three lists run in parallel: position 1 names the attribute and holds the value of each
  // port. The values need not be equal, as DN50 and DN80 show.
  EXPECT_EQ((Texts{"V_NominalSize"}), FromList(names));
  EXPECT_EQ((Texts{"DN50"}), FromList(firstValues));
  EXPECT_EQ((Texts{"DN80"}), FromList(secondValues));
  // Defined on the first port only: the second is read directly, whatever it holds.
  EXPECT_EQ("ASME", firstStandard.ToUtf8());
  EXPECT_EQ("<Unset>", secondStandard.ToUtf8());
}

// ---------------------------------------------------------------------------- compatibility

TEST_F(AttributeServices, CompatibilityComparesTheValueTextsOfOneApplication) {
  KOVIPLMNavOccurrence_var pipe = Part("KOVPiping", {});
  KOVIPLMNavOccurrence_var other = Part("KOVPiping", {}, "KOVAttrOther");
  KOVIPLMNavOccurrence_var duct = Part("KOVHVAC", {}, "KOVAttrDuct");
  for (KOVBaseUnknown* object : {pipe.get(), other.get()}) {
    Builder::SetAttribute(object, "V_NominalSize", "DN50");
    Builder::SetAttribute(object, "V_Standard", "ASME");
  }
  Builder::SetAttribute(pipe, "V_PipeSpecification", "A1");
  Builder::SetAttribute(other, "V_PipeSpecification", "B2");

  KOVBaseUnknown_var first(pipe.get());
  KOVBaseUnknown_var second(duct.get());
  KOVListValKOVUnicodeString names = List({"V_NominalSize"});
  KOVListValKOVUnicodeString differing = List({"stale"});
  unsigned char compatible = 1;
  // The two parts belong to different applications, so there is no common basis for comparing. The
  // call fails, and both outputs are reset from their earlier contents.
  EXPECT_EQ(E_FAIL,
            AS::CheckForAttributeCompatibility(first, second, names, compatible, differing, 0));
  EXPECT_EQ(0, compatible);
  EXPECT_EQ(0, differing.Size());

  second = other.get();
  EXPECT_EQ(S_OK,
            AS::CheckForAttributeCompatibility(first, second, names, compatible, differing, 0));
  EXPECT_EQ(1, compatible);

  // An empty list takes the application's compatibility attributes and keeps them.
  names.RemoveAll();
  // With no names given, the list is filled with the three attributes of the application, so the
  // caller can see what was compared. Only the specification differs, A1 against B2. The call
  // still returns S_OK: the verdict is in compatible, not in the result.
  EXPECT_EQ(S_OK,
            AS::CheckForAttributeCompatibility(first, second, names, compatible, differing, 0));
  EXPECT_EQ((Texts{"V_NominalSize", "V_PipeSpecification", "V_Standard"}), FromList(names));
  EXPECT_EQ(0, compatible);
  EXPECT_EQ((Texts{"V_PipeSpecification"}), FromList(differing));

  names = List({"V_NominalSize", "V_Missing", "V_PipeSpecification"});
  // Neither part holds V_Missing. With the last argument at 0 that is a failure.
  EXPECT_EQ(E_FAIL,
            AS::CheckForAttributeCompatibility(first, second, names, compatible, differing, 0));
  EXPECT_EQ(0, compatible);
  // With the last argument at 1 the same list succeeds and counts as compatible. The differing
  // specification, which comes after the missing name, is not reported either.
  EXPECT_EQ(S_OK,
            AS::CheckForAttributeCompatibility(first, second, names, compatible, differing, 1));
  EXPECT_EQ(1, compatible);
  EXPECT_EQ(0, differing.Size());

  KOVBaseUnknown_var empty;
  EXPECT_EQ(E_INVALIDARG,
            AS::CheckForAttributeCompatibility(first, empty, names, compatible, differing, 0));
}

// ----------------------------------------------------------------------------- flow check

struct FlowCase {
  std::string name;
  // An empty text sets the attribute to nothing, while "-" leaves it off the port; both have to
  // make the check fail.
  Texts directions;  // one port each; "-" for a port without the attribute
  long result;
  int good;
};

class FlowDirections : public AttributeServices, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowDirections, OneDirectionForEveryPortIsNoGoodSet) {
  const FlowCase& c = GetParam();
  const Texts names = PortNames(c.directions.size());
  KOVIPLMNavOccurrence_var valve = Part("KOVPiping", names, "KOVAttrValve");
  for (std::size_t k = 0; k < c.directions.size(); ++k) {
    KOVBaseUnknown_var port = PortOf(valve, static_cast<int>(k) + 1);
    // The check looks at ports of this kind only: with the kind at 0, as in the failure test
    // further down, it finds none and fails.
    Builder::SetTevPortKind(port, 4);
    if (c.directions[k] != "-")
      Builder::SetAttribute(port, "V_Direction", c.directions[k]);
  }
  // The descriptor names only the first port, yet the check reaches the other ports through the
  // owner.
  KOVL3dPortDataTevPort descriptor(valve, PortOf(valve, 1));
  // 7 is neither of the valid answers, so a call that leaves the output untouched shows up.
  unsigned char good = 7;
  EXPECT_EQ(c.result, AS::CheckIfGoodFlowDirectionSet(&descriptor, good));
  EXPECT_EQ(c.good, good);
}

// A set is good unless all its ports only let the flow in or all only let it out. "Both" on each
// port is therefore good although the directions are equal, while a single "In" port is not.
INSTANTIATE_TEST_SUITE_P(Cases, FlowDirections,
                         ::testing::Values(FlowCase{"InIn", {"In", "In"}, S_OK, 0},
                                           FlowCase{"OutOut", {"Out", "Out"}, S_OK, 0},
                                           FlowCase{"InOut", {"In", "Out"}, S_OK, 1},
                                           FlowCase{"BothBoth", {"Both", "Both"}, S_OK, 1},
                                           FlowCase{
                                               "SinglePortOfTheOwnersApplication", {"In"}, S_OK, 0},
                                           // A failed check leaves good cleared.
                                           FlowCase{"EmptyDirection", {"In", ""}, E_FAIL, 0},
                                           FlowCase{"MissingDirection", {"In", "-"}, E_FAIL, 0}),
                         KOVTest::CaseName());

TEST_F(AttributeServices, FlowCheckFailuresClearGood) {
  KOVIPLMNavOccurrence_var valve = Part("KOVPiping", {"P1", "P2"}, "KOVAttrValve");
  for (int k = 1; k <= 2; ++k) {
    Builder::SetTevPortKind(PortOf(valve, k), 4);
    Builder::SetAttribute(PortOf(valve, k), "V_Direction", "In");
  }
  KOVL3dPortDataTevPort descriptor(valve, PortOf(valve, 1));
  unsigned char good = 1;
  EXPECT_EQ(E_INVALIDARG, AS::CheckIfGoodFlowDirectionSet(nullptr, good));
  EXPECT_EQ(0, good);

  good = 1;
  // The first port is still readable and says "In". One port that cannot be read is enough to fail
  // the whole check.
  KOVStandIn::Refuse(PortOf(valve, 2), IID_KOVIVrqObject);
  EXPECT_EQ(E_FAIL, AS::CheckIfGoodFlowDirectionSet(&descriptor, good));
  EXPECT_EQ(0, good);
  // The port answers again, so the next failure is due to the port kinds alone.
  KOVStandIn::Answer(PortOf(valve, 2), IID_KOVIVrqObject);

  // No port of the selected kind.
  Builder::SetTevPortKind(PortOf(valve, 1), 0);
  Builder::SetTevPortKind(PortOf(valve, 2), 0);
  good = 1;
  EXPECT_EQ(E_FAIL, AS::CheckIfGoodFlowDirectionSet(&descriptor, good));
  EXPECT_EQ(0, good);
}

// ------------------------------------------------------------------------------ propagation

struct CombineCase {
  std::string name;
  // One text for each port, in port order, which is also the order of the joined result.
  Texts portValues;  // "-" for a port without the attribute
  std::string partValue;
};

class PortValuesUpToThePart : public AttributeServices,
                              public ::testing::WithParamInterface<CombineCase> {};

TEST_P(PortValuesUpToThePart, TextsCombineIntoTheCommonValueOrAllJoined) {
  const CombineCase& c = GetParam();
  const Texts names = PortNames(c.portValues.size());
  KOVIPLMNavOccurrence_var tee = Part("KOVPiping", names, "KOVAttrTee");
  // The part starts with a value no port has. If it is still there afterwards, nothing was
  // written.
  Builder::SetAttribute(tee, "V_NominalSize", "DN25");
  for (std::size_t k = 0; k < c.portValues.size(); ++k)
    if (c.portValues[k] != "-")
      Builder::SetAttribute(PortOf(tee, static_cast<int>(k) + 1), "V_NominalSize", c.portValues[k]);
  const long rc = AS::UpdatePartAttrFromPort(tee, List({"V_NominalSize"}));
  // Any success code will do, since the rows include one where no port has a value to pass on.
  EXPECT_TRUE(SUCCEEDED(rc)) << rc;
  EXPECT_EQ(c.partValue, Text(tee, "V_NominalSize"));
}

// Equal texts become one, otherwise all are joined with " X " and repeats are kept: DN50, DN80,
// DN50 gives three parts, not two. Empty texts drop out before the comparison, so DN50, "", DN50
// counts as common.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortValuesUpToThePart,
    ::testing::Values(CombineCase{"Common", {"DN50", "DN50"}, "DN50"},
                      CombineCase{"Two", {"DN50", "DN80"}, "DN50 X DN80"},
                      CombineCase{"ThreeInOrder", {"DN50", "DN80", "DN50"}, "DN50 X DN80 X DN50"},
                      CombineCase{"One", {"DN50"}, "DN50"},
                      CombineCase{"EmptyTextsLeftOut", {"DN50", "", "DN50"}, "DN50"},
                      // No port holds a text: the part keeps its own.
                      CombineCase{"NoPortHoldsOne", {"-", ""}, "DN25"}),
    KOVTest::CaseName());

TEST_F(AttributeServices, LengthsTakeTheLargestPositivePortValue) {
  KOVIPLMNavOccurrence_var reducer = Part("KOVPiping", {"P1", "P2", "P3"}, "KOVAttrReducer");
  // Larger than any port value, so the result also shows that the part's old length does not take
  // part in the search.
  Builder::SetLengthAttribute(reducer, "V_OutsideDiameter", 0.5);
  Builder::SetLengthAttribute(PortOf(reducer, 1), "V_OutsideDiameter", 0.0603);
  Builder::SetLengthAttribute(PortOf(reducer, 2), "V_OutsideDiameter", 0.0889);
  // The largest of the three, but the port becomes an attachment port on the next line. The
  // expected result is therefore 0.0889 from port 2.
  Builder::SetLengthAttribute(PortOf(reducer, 3), "V_OutsideDiameter", 0.2);
  Builder::SetAttachmentPort(PortOf(reducer, 3));  // carries none of the part's values
  EXPECT_EQ(S_OK, AS::UpdatePartAttrFromPort(reducer, List({"V_OutsideDiameter"})));
  // The fallback of -1 cannot equal an expected length, so a missing attribute fails the check
  // too.
  EXPECT_DOUBLE_EQ(0.0889, Builder::AttributeLength(reducer, "V_OutsideDiameter").value_or(-1));

  // No port that counts holds a positive length now. The part gets 0, neither the larger negative
  // value nor its previous 0.0889.
  Builder::SetLengthAttribute(PortOf(reducer, 1), "V_OutsideDiameter", -0.1);
  Builder::SetLengthAttribute(PortOf(reducer, 2), "V_OutsideDiameter", -0.2);
  EXPECT_EQ(S_OK, AS::UpdatePartAttrFromPort(reducer, List({"V_OutsideDiameter"})));
  EXPECT_DOUBLE_EQ(0.0, Builder::AttributeLength(reducer, "V_OutsideDiameter").value_or(-1));
}

TEST_F(AttributeServices, PartUpdateFailuresWriteNothing) {
  KOVIPLMNavOccurrence_var tee = Part("KOVPiping", {"P1", "P2"}, "KOVAttrTee");
  Builder::SetAttribute(tee, "V_NominalSize", "DN25");
  Builder::SetAttribute(PortOf(tee, 1), "V_NominalSize", "DN50");
  EXPECT_EQ(E_INVALIDARG, AS::UpdatePartAttrFromPort(nullptr, List({"V_NominalSize"})));
  EXPECT_EQ(E_INVALIDARG, AS::UpdatePartAttrFromPort(tee, List({})));
  {
    ScopedFault fault("KOVITevPort::IsAttachmentPort", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, AS::UpdatePartAttrFromPort(tee, List({"V_NominalSize"})));
  }
  // Port 1 still offers DN50, but one port that does not answer stops the update before anything
  // is written.
  KOVStandIn::Refuse(PortOf(tee, 2), IID_KOVITevPort);
  EXPECT_EQ(E_FAIL, AS::UpdatePartAttrFromPort(tee, List({"V_NominalSize"})));
  // Checked after all the failures above: the part still has its first value.
  EXPECT_EQ("DN25", Text(tee, "V_NominalSize"));
  // Attributes the part does not know are left alone.
  EXPECT_EQ(E_FAIL, AS::UpdatePartAttrFromPort(tee, List({"V_Unknown"})));
}

TEST_F(AttributeServices, PartValuesGoDownToThePortsWithoutOne) {
  KOVIPLMNavOccurrence_var elbow = Part("KOVPiping", {"P1", "P2", "P3"}, "KOVAttrElbow");
  Builder::SetAttribute(elbow, "V_NominalSize", "DN50");
  Builder::SetLengthAttribute(elbow, "V_WallThickness", 0.004);
  // Three starting states for the same attribute: port 1 has a value and keeps it, port 2 has an
  // empty text, and port 3 lacks the attribute. The last two both receive DN50.
  Builder::SetAttribute(PortOf(elbow, 1), "V_NominalSize", "DN80");  // set: kept
  Builder::SetAttribute(PortOf(elbow, 2), "V_NominalSize", "");      // not set: copied
  ASSERT_EQ(S_OK,
            AS::ForcePortAttrFromPartIfUnset(elbow, List({"V_NominalSize", "V_WallThickness"})));
  EXPECT_EQ("DN80", Text(PortOf(elbow, 1), "V_NominalSize"));
  EXPECT_EQ("DN50", Text(PortOf(elbow, 2), "V_NominalSize"));
  EXPECT_EQ("DN50", Text(PortOf(elbow, 3), "V_NominalSize"));
  // No port had a wall thickness, so all three take the part's length, which is copied as a number
  // and not as text.
  for (int k = 1; k <= 3; ++k)
    EXPECT_DOUBLE_EQ(0.004,
                     Builder::AttributeLength(PortOf(elbow, k), "V_WallThickness").value_or(-1));

  EXPECT_EQ(E_INVALIDARG, AS::ForcePortAttrFromPartIfUnset(elbow, List({})));
  EXPECT_EQ(E_INVALIDARG, AS::ForcePortAttrFromPartIfUnset(nullptr, List({"V_NominalSize"})));
  // A value the part does not hold: nothing to copy, and the read's failure is the result.
  EXPECT_EQ(E_FAIL, AS::ForcePortAttrFromPartIfUnset(elbow, List({"V_Shape"})));
  // The failed read must not leave an empty attribute behind: the port still has no V_Shape at
  // all.
  EXPECT_EQ("<none>", Text(PortOf(elbow, 3), "V_Shape"));
}

}  // namespace
