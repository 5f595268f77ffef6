// The object modeler: reference counts, interfaces, _var pointers, extensions bound through the
// dictionary, components made by class name and module records.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "KOVBaseUnknown.h"
#include "KOVDictionary.h"
#include "KOVError.h"
#include "KOVOMModule.h"
#include "KOVObject.h"
#include "control/ObjectControl.h"
#include "support/Scene.h"

namespace {

// Exercises the object modeler with small local interfaces and classes whose methods return fixed
// numbers, so the value read back tells which implementation answered. Factories are entered in
// the dictionary under a class name, and for extensions under an interface id as well; queries and
// KOVInstantiateComponent then reach them from there. The tests follow reference counts and live
// objects step by step, so an added or dropped reference shifts the numbers after it. File-scope
// counters record how often factories and registration functions ran; they outlast a test and are
// reset before use.
KOV_DECLARE_IID(KOVITestShape);
// Virtual inheritance gives a class that combines several of these interfaces one shared
// KOVBaseUnknown, so converting to it is unambiguous. It also rules out a static_cast from
// KOVBaseUnknown down to the interface; a query is needed.
class KOVITestShape : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITestShape, KOVBaseUnknown)
 public:
  virtual int Sides() = 0;
};
KOV_DECLARE_VAR(KOVITestShape);

// Derived interface: answering it means answering its parent too.
KOV_DECLARE_IID(KOVITestSquare);
class KOVITestSquare : public KOVITestShape {
  KOV_INTERFACE(KOVITestSquare, KOVITestShape)
 public:
  virtual double Side() = 0;
};
KOV_DECLARE_VAR(KOVITestSquare);

KOV_DECLARE_IID(KOVITestColour);
// Unrelated to KOVITestShape, so getting from one to the other has to go through a query.
class KOVITestColour : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITestColour, KOVBaseUnknown)
 public:
  virtual int Colour() = 0;
};
KOV_DECLARE_VAR(KOVITestColour);

KOV_DECLARE_IID(KOVITestLabel);
class KOVITestLabel : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITestLabel, KOVBaseUnknown)
 public:
  virtual int Label() = 0;
};
KOV_DECLARE_VAR(KOVITestLabel);

// Answered by nothing.
KOV_DECLARE_IID(KOVITestNever);
class KOVITestNever : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITestNever, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVITestNever);

// Colour() returns 7 here and 3 in KOVTestColourExt, which tells the built-in answer from the
// extension's.
class KOVTestSquareImpl : public KOVImplements<KOVITestSquare, KOVITestColour> {
  KOV_DECLARE_CLASS(KOVTestSquareImpl, KOVBaseUnknown)
 public:
  int Sides() override { return 4; }
  double Side() override { return 2.5; }
  int Colour() override { return 7; }
};

// Adds a class level and no behaviour, so the cast test has a hierarchy two steps deep above
// KOVBaseUnknown.
class KOVTestCubeImpl : public KOVTestSquareImpl {
  KOV_DECLARE_CLASS(KOVTestCubeImpl, KOVTestSquareImpl)
};

class KOVTestLabelExt : public KOVImplements<KOVITestLabel> {
  KOV_DECLARE_CLASS(KOVTestLabelExt, KOVBaseUnknown)
 public:
  int Label() override { return 11; }
};

class KOVTestColourExt : public KOVImplements<KOVITestColour> {
  KOV_DECLARE_CLASS(KOVTestColourExt, KOVBaseUnknown)
 public:
  int Colour() override { return 3; }
};

// No C++ class has this name. It is given to KOVObject at construction, and the extension
// factories are bound to the same string.
constexpr const char* kLateType = "KOVTestLateType";

// Tells a reused extension from a second one: the count rises only when the factory runs.
int labelExtensionsMade = 0;
KOVBaseUnknown* MakeLabelExt() {
  ++labelExtensionsMade;
  return new KOVTestLabelExt;
}
KOVBaseUnknown* MakeColourExt() {
  return new KOVTestColourExt;
}
// Entered under two names, its own class name and KOVTestModuleComponent; the object made is a
// KOVTestSquareImpl either way.
KOVBaseUnknown* MakeSquare() {
  return new KOVTestSquareImpl;
}

// Every test ends with as many live objects as it started with (the fixture checks it).
class ObjectModelerTest : public KOVTest::Scene {};

TEST_F(ObjectModelerTest, ObjectStartsWithOneReferenceAndDiesAtTheLastRelease) {
  // The object is born with a count of one, so new needs no AddRef but does need a matching
  // Release.
  KOVTestSquareImpl* square = new KOVTestSquareImpl;
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(KOVStandIn::RefCount(square), 1u);
  EXPECT_EQ(square->AddRef(), 2u);
  EXPECT_EQ(square->Release(), 1u);
  EXPECT_EQ(Live(), 1);
  // Release returns the count that is left. Zero means the object is gone, and the pointer must
  // not be used again.
  EXPECT_EQ(square->Release(), 0u);
  EXPECT_EQ(Live(), 0);
}

TEST_F(ObjectModelerTest, QueryInterfaceAnswersOwnParentAndIdentityInterfaces) {
  KOVTestSquareImpl* square = new KOVTestSquareImpl;
  KOVBaseUnknown* identity = square;

  void* out = nullptr;
  // The result comes back as void*, so it must be cast to exactly the interface that was asked
  // for; another type would skip the pointer adjustment between bases.
  ASSERT_EQ(square->QueryInterface(IID_KOVITestSquare, &out), S_OK);
  EXPECT_EQ(out, static_cast<KOVITestSquare*>(square));
  EXPECT_DOUBLE_EQ(static_cast<KOVITestSquare*>(out)->Side(), 2.5);
  // One reference from new and one from the successful query, which the caller has to release.
  EXPECT_EQ(KOVStandIn::RefCount(square), 2u);
  static_cast<KOVITestSquare*>(out)->Release();

  // The parent of a derived interface, asked through another interface.
  KOVITestColour* colour = square;
  ASSERT_EQ(colour->QueryInterface(IID_KOVITestShape, &out), S_OK);
  EXPECT_EQ(out, static_cast<KOVITestShape*>(square));
  EXPECT_EQ(static_cast<KOVITestShape*>(out)->Sides(), 4);
  static_cast<KOVITestShape*>(out)->Release();

  ASSERT_EQ(colour->QueryInterface(IID_KOVITestColour, &out), S_OK);
  EXPECT_EQ(static_cast<KOVITestColour*>(out)->Colour(), 7);
  static_cast<KOVITestColour*>(out)->Release();

  // Identity: the same pointer whichever interface is asked.
  ASSERT_EQ(colour->QueryInterface(IID_KOVBaseUnknown, &out), S_OK);
  EXPECT_EQ(out, identity);
  static_cast<KOVBaseUnknown*>(out)->Release();

  out = square;  // cleared on failure
  EXPECT_EQ(square->QueryInterface(IID_KOVITestNever, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(square->QueryInterface(IID_KOVITestLabel, &out), E_NOINTERFACE);
  // The object does answer this interface, so the error comes from the null out-pointer alone.
  EXPECT_EQ(square->QueryInterface(IID_KOVITestShape, nullptr), E_INVALIDARG);

  // Back to one: each successful query above was released, and the failed ones added nothing.
  EXPECT_EQ(KOVStandIn::RefCount(square), 1u);
  square->Release();
}

TEST_F(ObjectModelerTest, VarHoldsAReferenceAndQueriesAcrossInterfaces) {
  KOVTestSquareImpl* square = new KOVTestSquareImpl;
  {
    // Building from a raw pointer adds a reference, 1 to 2. The one from new still belongs to the
    // test.
    KOVITestSquare_var sq(static_cast<KOVITestSquare*>(square));
    EXPECT_EQ(KOVStandIn::RefCount(square), 2u);

    KOVITestColour_var colour(sq.get());  // another interface: queried
    ASSERT_NE(colour, NULL_var);
    EXPECT_EQ(colour->Colour(), 7);
    EXPECT_EQ(KOVStandIn::RefCount(square), 3u);

    KOVITestNever_var never(sq.get());  // not answered: null, no reference
    EXPECT_EQ(never, NULL_var);
    EXPECT_EQ(KOVStandIn::RefCount(square), 3u);

    KOVITestShape_var shape;
    shape = colour;  // assignment across interfaces performs the query
    ASSERT_NE(shape, NULL_var);
    EXPECT_EQ(shape->Sides(), 4);
    EXPECT_EQ(KOVStandIn::RefCount(square), 4u);

    // The failed query leaves the _var null and the count at 4.
    never = sq;
    EXPECT_EQ(never, NULL_var);

    // A copy adds a reference, 4 to 5. The move after it hands that one over, so the source is
    // emptied and the count stays at 5.
    KOVITestShape_var copy(shape);
    EXPECT_EQ(KOVStandIn::RefCount(square), 5u);
    KOVITestShape_var moved(std::move(copy));
    EXPECT_EQ(copy, NULL_var);
    EXPECT_EQ(KOVStandIn::RefCount(square), 5u);

    // Emptying a _var releases what it held: 5 less these two leaves new, sq and shape.
    moved = NULL_var;
    colour = nullptr;
    EXPECT_EQ(KOVStandIn::RefCount(square), 3u);

    // An out-parameter's reference is taken over, not added to.
    void* out = nullptr;
    ASSERT_EQ(square->QueryInterface(IID_KOVITestColour, &out), S_OK);
    // The query already counted this reference, 3 to 4. Assigning instead of attaching would add
    // another that nobody releases.
    colour.Attach(static_cast<KOVITestColour*>(out));
    EXPECT_EQ(KOVStandIn::RefCount(square), 4u);
  }
  // sq, shape and colour gave theirs back at the end of the block; the other _vars were already
  // null.
  EXPECT_EQ(KOVStandIn::RefCount(square), 1u);
  {
    // The last reference can be a _var's: the object goes with it.
    KOVITestShape_var last(static_cast<KOVITestShape*>(square));
    // The test's own reference goes first, so the object now lives through the _var alone and dies
    // at the closing brace. square must not be used after that.
    square->Release();
    EXPECT_EQ(Live(), 1);
  }
  EXPECT_EQ(Live(), 0);
}

TEST_F(ObjectModelerTest, DereferencingAnEmptyVarRaisesAPlatformError) {
  KOVITestShape_var empty;
  // The error is thrown as a pointer and kept here, so the checks run after the handler and a
  // missing throw shows as null.
  KOVError* raised = nullptr;
  try {
    (void)empty->Sides();
  } catch (KOVError* error) {
    raised = error;
  }
  ASSERT_NE(raised, nullptr);
  ASSERT_EQ(raised->GetNLSParameters().Size(), 1);
  // The list counts from 1. Its single parameter names the interface of the empty _var.
  EXPECT_EQ(raised->GetNLSParameters()[1], KOVUnicodeString("KOVITestShape"));
  Flush(raised);

  // Cleared so the second check can't pass on the first error.
  raised = nullptr;
  try {
    (void)(*empty).Sides();
  } catch (KOVError* error) {
    raised = error;
  }
  EXPECT_NE(raised, nullptr);
  Flush(raised);
}

TEST_F(ObjectModelerTest, RefusedInterfaceIsNotAnsweredUntilAnsweredAgain) {
  KOVTestSquareImpl* square = new KOVTestSquareImpl;
  KOVITestColour* colour = square;
  // Refused through the colour pointer but seen below through square: the refusal belongs to the
  // object, not to the pointer it was given by.
  KOVStandIn::Refuse(colour, IID_KOVITestColour);

  void* out = square;
  EXPECT_EQ(square->QueryInterface(IID_KOVITestColour, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // A _var converts by the same query, so the refusal leaves it null.
  EXPECT_EQ(KOVITestColour_var(static_cast<KOVITestSquare*>(square)), NULL_var);
  EXPECT_NE(KOVITestShape_var(colour), NULL_var);  // the others still are

  KOVStandIn::Answer(square, IID_KOVITestColour);
  KOVITestColour_var answered(static_cast<KOVITestSquare*>(square));
  ASSERT_NE(answered, NULL_var);
  EXPECT_EQ(answered->Colour(), 7);
  // Emptied before the count is read, otherwise it would still be 2.
  answered = NULL_var;
  EXPECT_EQ(KOVStandIn::RefCount(square), 1u);
  square->Release();
}

class ObjectModelerExtensionTest : public ObjectModelerTest {
 protected:
  // Both factories share the type name and differ by interface id, so each interface gets its own
  // extension object.
  void BindClasses() override {
    KOVFillDictionary(kLateType, IID_KOVITestLabel, &MakeLabelExt);
    KOVFillDictionary(kLateType, IID_KOVITestColour, &MakeColourExt);
  }
  void SetUp() override {
    ObjectModelerTest::SetUp();
    // The counter is shared by the tests of this fixture, so each one starts it from zero.
    labelExtensionsMade = 0;
  }
};

TEST_F(ObjectModelerExtensionTest, ExtensionSharesTheObjectsLifetime) {
  KOVObject* object = new KOVObject(kLateType);
  // Only the object itself: binding a factory creates no extension.
  EXPECT_EQ(Live(), 1);

  void* out = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_KOVITestLabel, &out), S_OK);
  auto* label = static_cast<KOVITestLabel*>(out);
  EXPECT_EQ(label->Label(), 11);
  EXPECT_EQ(Live(), 2);  // the extension, made on the first request
  EXPECT_EQ(KOVStandIn::RefCount(object), 2u);
  // Asked through the extension, the count is the object's own: one from new, one from the query.
  EXPECT_EQ(KOVStandIn::RefCount(label), 2u);
  EXPECT_EQ(label->GetImpl(), object);
  EXPECT_EQ(KOVComCmp(label, object), 1);

  // Reused on the next request, and reachable from the extension itself.
  KOVITestLabel_var again(static_cast<KOVBaseUnknown*>(object));
  EXPECT_EQ(again.get(), label);
  EXPECT_EQ(labelExtensionsMade, 1);
  // new, label and again hold one each. Reusing the extension still adds a reference on the
  // object.
  EXPECT_EQ(KOVStandIn::RefCount(object), 3u);
  again = NULL_var;

  // From the extension: the object's identity and its other interfaces.
  ASSERT_EQ(label->QueryInterface(IID_KOVBaseUnknown, &out), S_OK);
  // The identity is the object's pointer, not the extension's, which is why KOVComCmp above finds
  // the two equal.
  EXPECT_EQ(out, static_cast<KOVBaseUnknown*>(object));
  static_cast<KOVBaseUnknown*>(out)->Release();
  {
    // Goes from one extension to another: neither class implements the other's interface, so the
    // answer comes through the object they share.
    KOVITestColour_var colour(label);
    ASSERT_NE(colour, NULL_var);
    EXPECT_EQ(colour->Colour(), 3);
    EXPECT_EQ(colour->GetImpl(), object);
    EXPECT_EQ(KOVStandIn::RefCount(object), 3u);
  }
  // The colour extension outlives its _var and stays with the object, so object plus two
  // extensions makes three.
  EXPECT_EQ(Live(), 3);

  // Releasing through the extension counts on the object; the last one takes all three.
  object->Release();
  EXPECT_EQ(Live(), 3);
  // label held the last reference, so the count reaches zero and the live objects fall from 3 to
  // 0.
  label->Release();
  EXPECT_EQ(Live(), 0);
}

TEST_F(ObjectModelerExtensionTest, ExtensionsAreBoundToTheTypeAndFollowRefusals) {
  KOVObject* first = new KOVObject(kLateType);
  KOVObject* second = new KOVObject(kLateType);
  // Nothing is bound to this type name, so its label query below fails although the object is of
  // the same C++ class.
  KOVObject* other = new KOVObject("KOVTestOtherLateType");

  KOVITestLabel_var a(static_cast<KOVBaseUnknown*>(first));
  KOVITestLabel_var b(static_cast<KOVBaseUnknown*>(second));
  ASSERT_NE(a, NULL_var);
  ASSERT_NE(b, NULL_var);
  EXPECT_NE(a.get(), b.get());  // one extension per object
  EXPECT_EQ(labelExtensionsMade, 2);
  EXPECT_EQ(KOVITestLabel_var(static_cast<KOVBaseUnknown*>(other)), NULL_var);

  // A refusal on the object holds for its extensions, even already made ones.
  KOVStandIn::Refuse(first, IID_KOVITestLabel);
  EXPECT_EQ(KOVITestLabel_var(static_cast<KOVBaseUnknown*>(first)), NULL_var);
  // The refusal stops new queries only. a still holds its label extension and can be asked for
  // other interfaces.
  KOVITestColour_var colour(a);
  ASSERT_NE(colour, NULL_var);
  EXPECT_EQ(KOVITestLabel_var(colour), NULL_var);

  // With the _vars emptied, each Release below drops its object's last reference.
  colour = NULL_var;
  a = NULL_var;
  b = NULL_var;
  first->Release();
  second->Release();
  other->Release();
}

TEST_F(ObjectModelerTest, InstantiateComponentByClassName) {
  // Without an interface id the entry names a component to create, not an extension of a type.
  KOVFillDictionary("KOVTestSquareImpl", &MakeSquare);

  void* out = nullptr;
  ASSERT_EQ(KOVInstantiateComponent("KOVTestSquareImpl", IID_KOVITestShape, &out), S_OK);
  auto* shape = static_cast<KOVITestShape*>(out);
  EXPECT_EQ(shape->Sides(), 4);
  // new gives one reference and the query a second, so a count of 1 shows that the first was given
  // back.
  EXPECT_EQ(KOVStandIn::RefCount(shape), 1u);  // the caller's reference only
  EXPECT_STREQ(shape->IsA(), "KOVTestSquareImpl");
  shape->Release();
  EXPECT_EQ(Live(), 0);

  // Any non-null value will do; it makes the clearing on failure visible.
  out = &out;
  EXPECT_EQ(KOVInstantiateComponent("KOVTestNoSuchClass", IID_KOVITestShape, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(KOVInstantiateComponent(nullptr, IID_KOVITestShape, &out), E_FAIL);

  // Made, not answering, and gone again.
  out = &out;
  EXPECT_EQ(KOVInstantiateComponent("KOVTestSquareImpl", IID_KOVITestNever, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The object made for the failed query was released, so the caller has nothing to clean up.
  EXPECT_EQ(Live(), 0);

  EXPECT_EQ(KOVInstantiateComponent("KOVTestSquareImpl", IID_KOVITestShape, nullptr), E_INVALIDARG);
}

TEST_F(ObjectModelerTest, ComCmpComparesIdentities) {
  KOVTestSquareImpl* square = new KOVTestSquareImpl;
  KOVTestSquareImpl* another = new KOVTestSquareImpl;
  KOVITestShape* shape = square;
  KOVITestColour* colour = square;

  // The two pointers lead to different bases of one object; the comparison goes by identity, not
  // by address.
  EXPECT_EQ(KOVComCmp(shape, colour), 1);
  EXPECT_EQ(KOVComCmp(square, square), 1);
  EXPECT_EQ(KOVComCmp(shape, static_cast<KOVITestShape*>(another)), 0);
  EXPECT_EQ(KOVComCmp(nullptr, colour), 0);
  EXPECT_EQ(KOVComCmp(shape, nullptr), 0);
  // Null matches nothing, not even another null.
  EXPECT_EQ(KOVComCmp(nullptr, nullptr), 0);

  square->Release();
  another->Release();
}

TEST_F(ObjectModelerTest, SysDynamicCastFollowsTheClassHierarchy) {
  KOVTestCubeImpl* cube = new KOVTestCubeImpl;
  KOVTestSquareImpl* square = new KOVTestSquareImpl;
  KOVObject* late = new KOVObject(kLateType);
  KOVITestColour* cubeColour = cube;

  // On a match the pointer comes back exactly as passed, whichever level of the hierarchy is
  // named.
  EXPECT_EQ(KOVSysDynamicCast("KOVTestCubeImpl", cubeColour), cubeColour);
  EXPECT_EQ(KOVSysDynamicCast("KOVTestSquareImpl", cubeColour), cubeColour);
  EXPECT_EQ(KOVSysDynamicCast("KOVBaseUnknown", cubeColour), cubeColour);
  // The cast only goes up from the object's real class: a cube is a square, a plain square is no
  // cube.
  EXPECT_EQ(KOVSysDynamicCast("KOVTestCubeImpl", square), nullptr);
  EXPECT_EQ(KOVSysDynamicCast("KOVTestLabelExt", square), nullptr);
  // The name given at construction counts as the object's class, though no C++ type bears it.
  EXPECT_EQ(KOVSysDynamicCast(kLateType, late), late);
  EXPECT_EQ(KOVSysDynamicCast("KOVTestSquareImpl", nullptr), nullptr);
  EXPECT_EQ(KOVSysDynamicCast(nullptr, square), nullptr);
  EXPECT_STREQ(cubeColour->IsA(), "KOVTestCubeImpl");
  EXPECT_EQ(KOVStandIn::RefCount(cube), 1u);  // no reference added

  cube->Release();
  square->Release();
  late->Release();
}

int firstRegistrations = 0;
int secondRegistrations = 0;
int outsideRegistrations = 0;

KOVOMModule* RegisterFirst() {
  ++firstRegistrations;
  // This entry is what makes the component name creatable; before the function runs the dictionary
  // doesn't hold it.
  KOVFillDictionary("KOVTestModuleComponent", &MakeSquare);
  return nullptr;
}
KOVOMModule* RegisterSecond() {
  ++secondRegistrations;
  return nullptr;
}
// Runs only if the walk over the table oversteps the range end.
KOVOMModule* RegisterOutside() {
  ++outsideRegistrations;
  return nullptr;
}

// The last entry lies past the module's range and must never run.
const KOVOMRegistrationFunction kRegistrationTable[] = {nullptr, &RegisterFirst, nullptr,
                                                        &RegisterSecond, &RegisterOutside};

TEST_F(ObjectModelerTest, ModuleRegistersLazilyOnceOnTheFirstDictionaryConsult) {
  firstRegistrations = secondRegistrations = outsideRegistrations = 0;
  constexpr const char* kName = "KOVStandInTestModule";
  // Module records live for the process.
  auto* module =
      new KOVOMModule({kName, std::begin(kRegistrationTable), std::begin(kRegistrationTable) + 4});
  // Both ends null make an empty range, which has to be accepted like a filled one.
  const auto* empty = new KOVOMModule({"KOVStandInTestEmptyModule", nullptr, nullptr});

  // The range covers four entries, two of them null. Those are skipped, leaving RegisterFirst and
  // RegisterSecond.
  EXPECT_EQ(module->GetRegistrationCount(), 2);
  EXPECT_EQ(empty->GetRegistrationCount(), 0);
  EXPECT_EQ(module->IsRegistered(), 0);
  // Making the record runs nothing; registration waits for the dictionary to be consulted.
  EXPECT_EQ(firstRegistrations, 0);

  void* out = nullptr;
  // RegisterFirst adds this name, so success means that the module registered before the lookup
  // was settled.
  ASSERT_EQ(KOVInstantiateComponent("KOVTestModuleComponent", IID_KOVITestShape, &out), S_OK);
  static_cast<KOVITestShape*>(out)->Release();
  EXPECT_EQ(module->IsRegistered(), 1);
  // A module with nothing to run is marked as registered all the same.
  EXPECT_EQ(empty->IsRegistered(), 1);
  EXPECT_EQ(firstRegistrations, 1);
  EXPECT_EQ(secondRegistrations, 1);
  EXPECT_EQ(outsideRegistrations, 0);

  // A second consult finds the component again without running the functions a second time.
  ASSERT_EQ(KOVInstantiateComponent("KOVTestModuleComponent", IID_KOVITestShape, &out), S_OK);
  static_cast<KOVITestShape*>(out)->Release();
  EXPECT_EQ(firstRegistrations, 1);
  EXPECT_EQ(secondRegistrations, 1);

  KOVOMModule* found = KOVOMModule::Find(kName);
  ASSERT_NE(found, nullptr);
  // The record keeps pointers into the table rather than a copy, so the table must live as long as
  // the record.
  EXPECT_EQ(found->GetInfo().first, std::begin(kRegistrationTable));
  EXPECT_EQ(KOVOMModule::Find("KOVStandInNoSuchModule"), nullptr);
  EXPECT_EQ(KOVOMModule::Find(nullptr), nullptr);
}

}  // namespace
