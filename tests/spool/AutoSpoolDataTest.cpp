// Spool records, the use-counted forecast holder, the notifications and the information error
// of the objects left out of spools.
#include <gtest/gtest.h>

#include "KOVL3dAutoSpoolCreateNotif.h"
#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dAutoSpoolError.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dFluSpoolData.h"
#include "KOVL3dFluSpoolPartReshuffleData.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// Records whose deletion a test can see.
struct CountedRecord : KOVL3dFluSpoolData {
  // The counter belongs to the test and must outlive the record, whose destructor writes to it.
  explicit CountedRecord(int* counter) : deleted(counter) {}
  // The base destructor is virtual, so a deletion through a base pointer, as a record list would
  // do it, is counted as well.
  ~CountedRecord() override { ++*deleted; }
  int* deleted;
};

// Adds nothing to the scene; the name groups the tests and gives them Root() and B().
class AutoSpoolData : public KOVTest::NetworkScene {};

TEST_F(AutoSpoolData, ANewRecordIsEmptyAndEmptyTextsOrListsChangeNothing) {
  KOVL3dFluSpoolData record;
  KOVITevSpool_var spool;
  record.GetReferenceSpool(spool);
  // Preset so that the getters have to overwrite them; untouched variables would fail the
  // comparisons below.
  KOVUnicodeString name("x"), status("y");
  record.GetSpoolName(name);
  record.GetSpoolStatus(status);
  EXPECT_EQ(NULL_var, spool);
  EXPECT_EQ(KOVUnicodeString(""), name);
  EXPECT_EQ(KOVUnicodeString(""), status);
  EXPECT_EQ(0, record.IsSpoolNameChanged());

  const KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "SpoolPart", "P1", 2);
  KOVListValKOVBaseUnknown_var members;
  members.Append(KOVBaseUnknown_var(part));
  record.SetSpoolMembersList(members);
  record.SetSpoolName("Spool-1");
  record.SetSpoolStatus("NewSpool");
  // These calls come after real values were set. A setter that took them literally would wipe P1,
  // the name and the status, so a record cannot be cleared this way.
  record.SetSpoolMembersList(KOVListValKOVBaseUnknown_var());
  record.SetSpoolName("");
  record.SetSpoolStatus("");
  KOVListValKOVBaseUnknown_var read;
  // The list already holds the plant when it is passed in. The getter appends, giving Plant and
  // then P1, so a caller who wants the members alone must pass an empty list.
  read.Append(KOVBaseUnknown_var(Root()));
  record.GetSpoolMembersList(read);
  record.GetSpoolName(name);
  record.GetSpoolStatus(status);
  EXPECT_EQ((std::vector<std::string>{"Plant", "P1"}), KOVTest::Names(read));
  EXPECT_EQ(KOVUnicodeString("Spool-1"), name);
  EXPECT_EQ(KOVUnicodeString("NewSpool"), status);
  // The mark is set by an explicit call, and nothing in this test takes it back.
  record.SpoolNameChanged();
  EXPECT_EQ(1, record.IsSpoolNameChanged());

  KOVL3dFluSpoolData empty;
  KOVListValKOVBaseUnknown_var untouched;
  // One entry beforehand shows that a record without members neither clears the list nor adds to
  // it.
  untouched.Append(KOVBaseUnknown_var(part));
  empty.GetSpoolMembersList(untouched);
  EXPECT_EQ(1, untouched.Size());
}

TEST_F(AutoSpoolData, AReshuffleRecordHoldsItsDestinationAndCopiesTakeTheirOwnReference) {
  KOVL3dFluSpoolPartReshuffleData record;
  // The address is compared and never followed. With a null start, a getter that writes null could
  // not be told from one that writes nothing.
  KOVBaseUnknown* destination = reinterpret_cast<KOVBaseUnknown*>(&record);  // a sentinel
  record.GetDestinationOcc(destination);
  EXPECT_EQ(reinterpret_cast<KOVBaseUnknown*>(&record), destination);
  record.SetDestinationOcc(nullptr);
  {
    // The inner block ends the lives of the two copies and of the local plant handle while the
    // first record lives on. If they shared one reference with it, its destination would be
    // released too early.
    KOVL3dFluSpoolPartReshuffleData copy;
    KOVIPLMNavOccurrence_var plant = Root();
    record.SetDestinationOcc(plant);
    copy = record;
    KOVL3dFluSpoolPartReshuffleData second(copy);
    // A second name for the same object, which makes the next assignment a self-assignment.
    // Releasing the old destination before taking the new one would lose it here.
    const KOVL3dFluSpoolPartReshuffleData& same = copy;
    copy = same;  // a record assigned to itself keeps its destination
  }
  destination = nullptr;
  record.GetDestinationOcc(destination);
  ASSERT_NE(nullptr, destination);
  // Two interface pointers to one object may differ, so their implementations are compared.
  EXPECT_EQ(Root()->GetImpl(), destination->GetImpl());
  // The getter hands out a reference of its own, which the caller has to give back.
  destination->Release();
}

TEST_F(AutoSpoolData, TheHolderLivesWhileItIsUsedAndOwnsOnlyTheRecordsLastAppended) {
  int deleted = 0;
  auto* a = new CountedRecord(&deleted);
  auto* b = new CountedRecord(&deleted);
  auto* c = new CountedRecord(&deleted);
  // The first call creates the holder and the second returns the same one, so the use count is 2
  // and two removals are needed to end it.
  KOVL3dAutoSpoolData* first = KOVL3dAutoSpoolData::GetAutoSpoolDataObject();
  KOVL3dAutoSpoolData* second = KOVL3dAutoSpoolData::GetAutoSpoolDataObject();
  EXPECT_EQ(first, second);
  KOVListPtrKOVL3dFluSpoolData ab{a, b}, cs{c};
  first->AppendSpoolList(ab);
  // Despite the name, the second call replaces the content: from here on the holder has c and no
  // longer a or b.
  first->AppendSpoolList(cs);
  // The count falls from 2 to 1, so the holder is still valid for the reads that follow.
  KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
  KOVListPtrKOVL3dFluSpoolData read{a};
  second->GetSpoolList(read);
  // The a at the front was in the list before the call; the holder added just c.
  EXPECT_EQ((KOVListPtrKOVL3dFluSpoolData{a, c}), read);
  EXPECT_EQ(0, deleted);
  // The count reaches 0 and the holder goes, after which neither first nor second may be used.
  KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
  EXPECT_EQ(1, deleted);  // c only: a and b were dropped from the list, not deleted
  // Dropped records return to whoever made them. The counter is still in scope, as both
  // destructors write to it.
  delete a;
  delete b;

  // A removal too many finds the count at 0 and leaves it there: the next holder goes, with
  // its records, at its own last removal.
  KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
  KOVL3dAutoSpoolData* fresh = KOVL3dAutoSpoolData::GetAutoSpoolDataObject();  // count 1
  KOVListPtrKOVL3dFluSpoolData none;
  // The new holder starts without records: nothing is carried over from the one destroyed before.
  fresh->GetSpoolList(none);
  EXPECT_EQ(0, none.Size());
  int freed = 0;
  KOVListPtrKOVL3dFluSpoolData owned{new CountedRecord(&freed)};
  fresh->AppendSpoolList(owned);
  KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();  // back to 0: destroyed
  EXPECT_EQ(1, freed);
}

TEST_F(AutoSpoolData, NotificationsCarryTheirTextAndMetaClass) {
  KOVL3dAutoSpoolCreateNotif created("Spool-1");
  KOVL3dAutoSpoolErrorNotif error("CannotCreateSpool");
  KOVUnicodeString text;
  // The same variable serves both getters, which replace its content.
  created.GetSpoolName(text);
  EXPECT_EQ(KOVUnicodeString("Spool-1"), text);
  error.GetErrorMsg(text);
  EXPECT_EQ(KOVUnicodeString("CannotCreateSpool"), text);
  EXPECT_EQ(-1, error.GetKind());
  EXPECT_STREQ("KOVL3dAutoSpoolErrorNotif", error.ClassName());
  EXPECT_TRUE(error.IsAKindOf("KOVNotification"));
  // The two notification classes are siblings under KOVNotification, so neither passes for the
  // other.
  EXPECT_FALSE(error.IsAKindOf("KOVL3dAutoSpoolCreateNotif"));
  EXPECT_STREQ("KOVTev3DLayout", created.GetMetaObject()->framework);
  EXPECT_EQ(KOVNotification::MetaObject(), KOVL3dAutoSpoolCreateNotif::MetaObject()->parent);
}

TEST_F(AutoSpoolData, TheInformationErrorCountsEveryObjectAndListsThoseWithAPath) {
  const KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "SpoolPart", "P1", 2);
  // A group stands for an object that can be counted but has no path to show.
  const KOVBaseUnknown_var noPath = Builder::Group("NoPath");
  KOVListValKOVBaseUnknown_var forbidInput, none, singles;
  forbidInput.Append(KOVBaseUnknown_var(part));
  singles.Append(noPath);
  // The five lists keep their order in the parameters: the part in the first is counted at
  // position 1, the group in the fifth at position 5. The caller owns the returned error.
  KOVL3dAutoSpoolError* error = CreateAutoSpoolInfoError(forbidInput, none, none, none, singles);
  EXPECT_STREQ("AutoSpoolInfo", error->GetMessageId().str().c_str());
  EXPECT_STREQ("KOVL3dAutoSpoolErrors", error->GetMessageCatalog().str().c_str());
  EXPECT_EQ(4, error->GetErrorType());
  KOVListValKOVUnicodeString counts{"1", "0", "0", "0", "1"};
  EXPECT_EQ(counts, error->GetNLSDiagnosticParams());
  // Each path starts on its own line behind a dash.
  KOVListValKOVUnicodeString advice{"\n   -   /Plant/P1", "", "", "", ""};
  EXPECT_EQ(advice, error->GetNLSAdviceParams());
  // The clone is an object of its own with the same texts, and is deleted separately.
  KOVL3dAutoSpoolError* copy = error->CloneSelf();
  EXPECT_EQ(advice, copy->GetNLSAdviceParams());
  delete copy;
  delete error;

  // An error object comes back even when the five lists hold nothing, and it has to be deleted as
  // well.
  error = CreateAutoSpoolInfoError(none, none, none, none, none);
  EXPECT_EQ((KOVListValKOVUnicodeString{"", "", "", "", ""}), error->GetNLSDiagnosticParams());
  delete error;
}

}  // namespace
