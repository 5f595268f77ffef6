// Collections indexed from 1 (value lists, pointer lists, raw collections) and the object
// modeler's vector indexed from 0.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "KOVError.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVObject.h"
#include "KOVOmxVector.h"
#include "KOVRawCollint.h"
#include "control/ObjectControl.h"
#include "support/Scene.h"

namespace {

// 1 when the call raised a platform error (which is flushed here).
bool Raises(const std::function<void()>& call) {
  // Platform errors are thrown as KOVError pointers, so the handler catches by pointer. Any other
  // exception passes through and fails the calling test instead of counting as a raise.
  try {
    call();
  } catch (KOVError* error) {
    Flush(error);
    return true;
  }
  return false;
}

// Copies through the iterators, so a content check does not depend on the positional access that
// the tests are exercising.
std::vector<int> Items(const KOVRawCollint& list) {
  return {list.begin(), list.end()};
}

class CollectionTest : public KOVTest::Scene {};

TEST_F(CollectionTest, PositionsRunFromOneAndOutOfRangeRaises) {
  KOVRawCollint list{10, 20, 30};
  EXPECT_EQ(list.Size(), 3);
  EXPECT_EQ(list[1], 10);
  EXPECT_EQ(list[3], 30);
  // Position access on a non-const list gives a writable item, so this assignment changes the list
  // itself.
  list[2] = 21;
  EXPECT_EQ(Items(list), (std::vector<int>{10, 21, 30}));

  EXPECT_TRUE(Raises([&] { (void)list[0]; }));
  EXPECT_TRUE(Raises([&] { (void)list[4]; }));
  EXPECT_TRUE(Raises([&] { (void)list[-1]; }));
  EXPECT_TRUE(Raises([&] { list.RemovePosition(0); }));
  EXPECT_TRUE(Raises([&] { list.RemovePosition(4); }));
  // Insertion accepts one position more than access does: with three items, 4 would append, so 5
  // is the first position refused at the upper end.
  EXPECT_TRUE(Raises([&] { list.InsertAt(0, 1); }));
  EXPECT_TRUE(Raises([&] { list.InsertAt(5, 1); }));
  EXPECT_TRUE(Raises([&] { list.Swap(1, 4); }));
  const KOVRawCollint empty;
  EXPECT_TRUE(Raises([&] { (void)empty[1]; }));
  EXPECT_EQ(Items(list), (std::vector<int>{10, 21, 30}));  // untouched by the failures
}

TEST_F(CollectionTest, LocateFindsTheFirstPositionAtOrAfterFrom) {
  const KOVRawCollint list{5, 7, 5, 9};
  EXPECT_EQ(list.Locate(5), 1);
  EXPECT_EQ(list.Locate(5, 2), 3);
  EXPECT_EQ(list.Locate(5, 3), 3);
  EXPECT_EQ(list.Locate(5, 4), 0);
  // A start of 0 is accepted and searches from the beginning, and a start past the end gives 0
  // instead of raising. Since positions begin at 1, 0 can only mean not found.
  EXPECT_EQ(list.Locate(9, 0), 4);
  EXPECT_EQ(list.Locate(9, 5), 0);
  EXPECT_EQ(list.Locate(8), 0);
  EXPECT_EQ(KOVRawCollint().Locate(5), 0);
}

TEST_F(CollectionTest, RemoveAndInsertKeepTheOrder) {
  KOVRawCollint list{5, 7, 5, 9};
  EXPECT_EQ(list.RemoveValue(5), 1);  // the first occurrence only
  EXPECT_EQ(Items(list), (std::vector<int>{7, 5, 9}));
  EXPECT_EQ(list.RemoveValue(8), 0);
  EXPECT_EQ(Items(list), (std::vector<int>{7, 5, 9}));

  // From {7, 5, 9}, removing position 2 leaves {7, 9}. Inserting 1 at position 1 gives {1, 7, 9},
  // and 8 at position 3 pushes 9 back. Size() + 1 is then 5, which appends the 10.
  list.RemovePosition(2);
  EXPECT_EQ(Items(list), (std::vector<int>{7, 9}));
  list.InsertAt(1, 1);
  list.InsertAt(3, 8);
  list.InsertAt(list.Size() + 1, 10);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 7, 8, 9, 10}));
  list.RemovePosition(list.Size());
  EXPECT_EQ(Items(list), (std::vector<int>{1, 7, 8, 9}));
}

TEST_F(CollectionTest, UnicodeStringListComparesExactly) {
  KOVListValKOVUnicodeString names{"ABC", "abc"};
  EXPECT_EQ(names.Locate("abc"), 2);
  EXPECT_EQ(names.Locate("Abc"), 0);
  EXPECT_EQ(names.RemoveValue("ABC"), 1);
  ASSERT_EQ(names.Size(), 1);
  EXPECT_EQ(names[1], KOVUnicodeString("abc"));
}

// Supplies three objects whose single initial reference belongs to the fixture, so any count above
// 1 in a test comes from a list.
class CollectionObjectTest : public KOVTest::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    for (KOVObject*& object : _objects)
      object = new KOVObject("KOVTestCollectionItem");
  }
  // Gives back the fixture's own references while the scene is still up. A list that holds
  // references must be gone or emptied by then.
  void TearDown() override {
    for (KOVObject* object : _objects)
      object->Release();
    Scene::TearDown();
  }

  KOVObject* _objects[3] = {};
};

TEST_F(CollectionObjectTest, ValueListHoldsOneReferenceOnEachItem) {
  KOVObject* a = _objects[0];
  KOVObject* b = _objects[1];
  {
    KOVListValKOVBaseUnknown_var list;
    list.Append(a);
    list.Append(b);
    list.InsertAt(1, b);
    // The list is now b, a, b. With the fixture's own reference, a counts 1 + 1 = 2 and b counts 1
    // + 2 = 3: a duplicate item holds its own reference.
    EXPECT_EQ(KOVStandIn::RefCount(a), 2u);
    EXPECT_EQ(KOVStandIn::RefCount(b), 3u);
    EXPECT_EQ(list.Locate(a), 2);
    EXPECT_EQ(list.Locate(b, 2), 3);
    EXPECT_EQ(list.Locate(_objects[2]), 0);
    {
      const KOVListValKOVBaseUnknown_var copy = list;
      EXPECT_EQ(KOVStandIn::RefCount(a), 3u);
    }
    EXPECT_EQ(KOVStandIn::RefCount(a), 2u);

    // Removes the b at position 1 and leaves a, b, so the next removal at position 1 drops a and b
    // remains as the single item.
    EXPECT_EQ(list.RemoveValue(b), 1);
    EXPECT_EQ(KOVStandIn::RefCount(b), 2u);
    list.RemovePosition(1);
    EXPECT_EQ(KOVStandIn::RefCount(a), 1u);
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list[1].get(), b);
  }
  EXPECT_EQ(KOVStandIn::RefCount(b), 1u);

  KOVListValKOVBaseUnknown_var list{a, b};
  // The counts are read while the list is still alive, so RemoveAll itself must release the items,
  // not the list's destructor.
  list.RemoveAll();
  EXPECT_EQ(KOVStandIn::RefCount(a), 1u);
  EXPECT_EQ(KOVStandIn::RefCount(b), 1u);
}

TEST_F(CollectionObjectTest, PointerListHoldsNoReference) {
  KOVListPtrKOVBaseUnknown list;
  list.Append(_objects[0]);
  list.Append(_objects[1]);
  list.Append(_objects[0]);
  EXPECT_EQ(KOVStandIn::RefCount(_objects[0]), 1u);
  EXPECT_EQ(list.Locate(_objects[0], 2), 3);
  // The list was item 0, item 1, item 0. Removing position 2 moves the last entry down to it and
  // releases nothing, which is why the count stays at 1.
  EXPECT_EQ(list.RemoveValue(_objects[1]), 2);
  EXPECT_EQ(list[2], _objects[0]);
  EXPECT_EQ(KOVStandIn::RefCount(_objects[1]), 1u);
}

TEST_F(CollectionTest, OmxVectorPositionsRunFromZero) {
  KOVOmxVector<int> vector;
  EXPECT_TRUE(Raises([&] { (void)vector[0]; }));
  vector.PushBack(4);
  vector.PushBack(6);
  EXPECT_EQ(vector.Size(), 2);
  EXPECT_EQ(vector[0], 4);
  EXPECT_EQ(vector[1], 6);
  EXPECT_TRUE(Raises([&] { (void)vector[2]; }));
  // Valid positions run from 0 to Size() - 1, so with two items both 2 and -1 raise. A negative
  // position does not wrap to the end.
  EXPECT_TRUE(Raises([&] { (void)vector[-1]; }));
  vector.Clear();
  EXPECT_EQ(vector.Size(), 0);
}

}  // namespace
