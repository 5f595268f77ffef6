// Port services and directional points on a stand-in scene: ports created on a part, the
// rotation of port axes, imports across products traced back and cut, route points told to be
// port points or offset points, the synchronisation of imported links, and directional
// points. Every scene is released to nothing at the end of each test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIGraphicProperties.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIMmiContextualImport.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevAppObject.h"
#include "KOVITevPorts.h"
#include "KOVIVrqParm.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3gDirPointServices.h"
#include "KOVMathConstants.h"
#include "KOVParmDictionary.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "PLMIPublication.h"
#include "PLMIPublications.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "support/CaseName.h"
#include "support/Held.h"
#include "support/PlantScene.h"
#include "support/Values.h"

namespace {

using KOVTest::Held;
using KOVTest::Near;
using KOVTest::Translated;

using PS = KOVL3dPortServices;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;

// A failed read is recorded as a test failure but does not stop the test; the comparison in the
// caller then runs on whatever the point holds, at first (-1, -1, -1).
KOVMathPoint Coordinates(const KOVISpecObject_var& point) {
  KOVMathPoint coordinates(-1, -1, -1);
  EXPECT_EQ(S_OK, KOVL3dGeometryServices::GetMathPoint(point, coordinates));
  return coordinates;
}

// The return code is not looked at; -1 is neither shown nor hidden, so a flag that was not written
// fails the comparison in the caller.
int Show(KOVBaseUnknown* object) {
  int show = -1;
  KOVIGraphicProperties_var(object)->GetShowFlag(show);
  return show;
}

// An object counts as an import as long as it answers the import interface. A cut copy stops
// answering it, which is how the tests tell a cut from a copy that is merely held.
bool IsImport(KOVBaseUnknown* object) {
  return KOVIMechanicalImportInternal_var(object) != NULL_var;
}

// The shallow (or deep) source of an imported feature, with its two products.
struct Source {
  long rc = E_FAIL;
  // The product is the part that received the copy, the holder the part that owns the source
  // feature. For a point imported from the pump into the tank, the product is the tank and the
  // holder the pump.
  KOVBaseUnknown_var product, feature, holder;
};

// Both variants fill the same three raw out pointers. They are wrapped whatever the return code
// is, so a test can check a failing trace without handling references itself.
Source Trace(KOVBaseUnknown* feature, bool deep = false) {
  KOVBaseUnknown *product = nullptr, *source = nullptr, *holder = nullptr;
  Source traced;
  traced.rc = deep ? KOVTevProdServices::GetImportFeatureSourceDeep(feature, product, source,
                                                                    holder, 1, 0, nullptr)
                   : KOVTevProdServices::GetImportFeatureSourceShallow(feature, product, source,
                                                                       holder, 1, 0, nullptr);
  traced.product = Held(product);
  traced.feature = Held(source);
  traced.holder = Held(holder);
  return traced;
}

class PortServices : public KOVTest::PlantScene {
 protected:
  // Places the part directly under the root, so its position is also its place in the scene, and
  // the expected coordinates of imports follow from the two positions alone.
  KOVIPLMNavOccurrence_var Equipment(const std::string& name, std::vector<PortSpec> ports = {},
                                     const KOVMathTransformation& position = {}) {
    return B().ApplicationPart(Root(), "Equipment", name, "KOVPiping", std::move(ports), position);
  }

  static PortSpec Port(const std::string& name, const KOVMathPoint& origin = {},
                       const KOVMathVector& direction = {1, 0, 0}) {
    PortSpec port;
    port.name = name;
    port.origin = origin;
    port.direction = direction;
    return port;
  }

  // A port with an offset point: at the origin along X, its offset point 100 along Y.
  static PortSpec OffsetPort(const std::string& name) {
    PortSpec port;
    port.name = name;
    port.geometryType = KOVL3gGeomPortPlainOffset;
    port.withOffset = true;
    port.offset = KOVMathPoint(0, 100, 0);
    return port;
  }

  // The index counts from 1 in the order in which the ports were given. The return code is
  // dropped, so a failure shows as a null geometry in the caller.
  static KOVBaseUnknown_var PortGeometry(KOVBaseUnknown* occurrence, int index = 1) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(occurrence, Builder::PortsOf(occurrence)[index], geometry);
    return Held(geometry);
  }

  // Goes through the port interface of the geometry, so it serves an original port and an imported
  // copy alike; for a copy the result is the copied offset point.
  static KOVISpecObject_var OffsetOf(KOVBaseUnknown* geometry) {
    KOVISpecObject* offset = nullptr;
    KOVIL3dPort_var(geometry)->GetOffsetPoint(offset);
    return Held(offset);
  }

  static KOVISpecObject_var PointFeatureOf(KOVBaseUnknown* geometry) {
    KOVISpecObject* point = nullptr;
    KOVIL3dPort_var(geometry)->GetPointFeature(point);
    return Held(point);
  }

  // The position is absolute and replaces the earlier one: a pump placed at 1000 along X and moved
  // with a zero translation stands at the origin.
  static void Move(KOVBaseUnknown* occurrence, const KOVMathTransformation& position) {
    KOVIFluMovable_var(occurrence)->SetPosition(position, 1);
  }
};

// ---------------------------------------------------------------------------------- CreatePort

struct Made {
  long rc = E_FAIL;
  KOVBaseUnknown_var port;
};

// The port position (100, 0, 0) and the up vector (0, 0, 1) are fixed here, so an offset in the
// tests has to be read against them: (100, 50, 0) means 50 along Y from the port. The type is a
// plain int so that a loop can run over the numbers.
Made Create(KOVBaseUnknown* part, int type, const std::string& name,
            const KOVMathPoint* offset = nullptr, const KOVMathVector& direction = {1, 0, 0},
            const std::string& application = "KOVPiping") {
  KOVBaseUnknown* port = nullptr;
  Made made;
  made.rc = PS::CreatePort(part, KOVUnicodeString(application), KOVMathPoint(100, 0, 0), direction,
                           KOVMathVector(0, 0, 1), static_cast<KOVL3gGeomPortTypeEnum>(type),
                           KOVUnicodeString(name), port, offset);
  made.port = Held(port);
  return made;
}

TEST_F(PortServices, CreatePortMakesThePortItsAxisSystemAndThePublishedOffsetPoint) {
  KOVIPLMNavOccurrence_var part = Equipment("Pump");
  // The kind flag and the offset point give the axis system each geometry type.
  const KOVMathPoint offset(100, 50, 0);
  // Type 1 is left out because CreatePort refuses it, as the TypeUnused case below shows. Types 3
  // and 4 need an offset point, and types 0 and 2 must not have one.
  for (int type : {0, 2, 3, 4}) {
    const bool withOffset = type == 3 || type == 4;
    std::string name = "P";  // appended: "P" + number raises a false -Wrestrict in g++ -O3
    name += std::to_string(type);
    Made made = Create(part, type, name, withOffset ? &offset : nullptr);
    ASSERT_EQ(S_OK, made.rc) << name;
    ASSERT_TRUE(made.port);
    EXPECT_EQ(KOVUnicodeString(name), KOVIPLMPort_var(made.port.get())->GetPortName());
    KOVUnicodeString typeName;
    KOVITevAppObject_var(made.port.get())->GetTypeName(typeName);
    EXPECT_EQ(KOVUnicodeString("Piping_Port"), typeName);

    KOVBaseUnknown* geometryOut = nullptr;
    ASSERT_EQ(S_OK, KOVTevPortServices::GetPortGeometry(part, made.port, geometryOut));
    KOVIL3dPort_var geometry = Held(geometryOut).get();
    KOVL3gGeomPortTypeEnum madeType = KOVL3gGeomPortNone;
    geometry->GetGeometryPortType(madeType);
    // The type read back from the geometry must be the one asked for, which ties the choice of
    // axis system inside CreatePort to its type argument.
    EXPECT_EQ(type, madeType);
    KOVMathAxis axis;
    geometry->GetAxis(axis);
    EXPECT_TRUE(Near(KOVMathPoint(100, 0, 0), axis.GetOrigin()));
    if (withOffset) {
      EXPECT_TRUE(Near(offset, Coordinates(OffsetOf(geometry))));
    }
  }
  EXPECT_EQ(4, Builder::PortsOf(part).Size());
  // One switch to design mode for each of the four ports made so far; the count has to be taken
  // before the HVAC port below adds another call.
  EXPECT_EQ(4u, KOVStandIn::JournalOf("KOVTevPLMObjServices::ChangeToDesign").size());

  // Only the offset points are publications of their own, under the port's name.
  KOVListValKOVBaseUnknown_var publications;
  PLMIPublications_var(part.get())->ListPublications(publications);
  ASSERT_EQ(2, publications.Size());
  KOVUnicodeString published;
  // The list counts from 1 and its first entry is the offset point of type 3, the first type in
  // the loop that has one.
  PLMIPublication_var(publications[1].get())->GetPublicationName(published);
  EXPECT_EQ(KOVUnicodeString("P3_Offset"), published);

  // Other applications get their own knowledge type.
  Made duct = Create(part, 0, "D1", nullptr, {1, 0, 0}, "KOVHVAC");
  ASSERT_EQ(S_OK, duct.rc);
  KOVUnicodeString ductType;
  KOVITevAppObject_var(duct.port.get())->GetTypeName(ductType);
  EXPECT_EQ(KOVUnicodeString("HVAC_PartPort"), ductType);
}

struct RefusedCase {
  // The defaults describe a plain port of type 0 with a free name, a direction across the up
  // vector and no offset point. A case states just the field or fields that make the request
  // unacceptable.
  std::string name;
  int type = 0;
  std::optional<KOVMathPoint> offset;
  KOVMathVector direction{1, 0, 0};
  std::string portName = "New";
  std::string application = "KOVPiping";
  bool nullPart = false;
  bool filledOut = false;
};

// Starts from the default request and lets the case change it. Adding a check therefore takes one
// more line in the table, and the values a case does not mention stay valid.
template <class Change>
RefusedCase Refused(const std::string& name, Change change) {
  RefusedCase refused;
  refused.name = name;
  change(refused);
  return refused;
}

class CreatePortRefusal : public PortServices, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CreatePortRefusal, GivesInvalidArgAndMakesNothing) {
  const RefusedCase& c = GetParam();
  // Two names are occupied beforehand. Taken collides with a port name directly; New_Offset
  // collides with the name that an offset point would be published under for the default port name
  // New.
  PortSpec existing;
  existing.name = "Taken";
  PortSpec offsetNamed;
  offsetNamed.name = "New_Offset";
  KOVIPLMNavOccurrence_var part = Equipment("Pump", {existing, offsetNamed});
  KOVListValKOVBaseUnknown_var before;
  KOVIDescendants_var(Builder::PartOf(part).get())->GetAllChildren(nullptr, before);

  // Made in every case, although only OutPortNotNull passes it in, so the number of children
  // before and after differs by one throughout.
  KOVBaseUnknown_var already = Builder::Point(part, KOVMathPoint());
  KOVBaseUnknown* port = c.filledOut ? already.get() : nullptr;
  const long rc = PS::CreatePort(
      c.nullPart ? nullptr : part.get(), KOVUnicodeString(c.application), KOVMathPoint(100, 0, 0),
      c.direction, KOVMathVector(0, 0, 1), static_cast<KOVL3gGeomPortTypeEnum>(c.type),
      KOVUnicodeString(c.portName), port, c.offset ? &*c.offset : nullptr);
  EXPECT_EQ(E_INVALIDARG, rc);
  // A refused call must not touch the out argument: a null pointer stays null, and a pointer that
  // was already filled still points to the same object.
  EXPECT_EQ(c.filledOut ? already.get() : nullptr, port);
  EXPECT_EQ(2, Builder::PortsOf(part).Size());
  KOVListValKOVBaseUnknown_var after;
  KOVIDescendants_var(Builder::PartOf(part).get())->GetAllChildren(nullptr, after);
  EXPECT_EQ(before.Size() + 1, after.Size());  // the point made above, nothing else
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CreatePortRefusal,
    ::testing::Values(
        Refused("NullPart", [](RefusedCase& c) { c.nullPart = true; }),
        Refused("OutPortNotNull", [](RefusedCase& c) { c.filledOut = true; }),
        Refused("OtherApplication", [](RefusedCase& c) { c.application = "KOVEquipment"; }),
        Refused("TypeNone", [](RefusedCase& c) { c.type = -1; }),
        Refused("TypeUnused", [](RefusedCase& c) { c.type = 1; }),
        Refused("OffsetTypeWithoutOffset", [](RefusedCase& c) { c.type = 3; }),
        Refused("PlainTypeWithOffset", [](RefusedCase& c) { c.offset = KOVMathPoint(100, 50, 0); }),
        Refused("EmptyName", [](RefusedCase& c) { c.portName = ""; }),
        Refused("OffsetAtThePosition",
                [](RefusedCase& c) {
                  // The offset point coincides with the port position, so the offset vector is
                  // zero and gives no direction to build an axis from.
                  c.type = 4;
                  c.offset = KOVMathPoint(100, 0, 0);
                }),
        Refused("OffsetAlongTheUpVector",
                [](RefusedCase& c) {
                  // The offset vector is (100, 0, 30) - (100, 0, 0) = (0, 0, 30), parallel to the
                  // up vector, so the two span no plane for the axis system.
                  c.type = 4;
                  c.offset = KOVMathPoint(100, 0, 30);
                }),
        Refused("DirectionAlongTheUpVector",
                [](RefusedCase& c) {
                  // Without an offset point the direction itself is checked against the up vector,
                  // and here the two are the same.
                  c.direction = {0, 0, 1};
                }),
        Refused("NameTaken", [](RefusedCase& c) { c.portName = "Taken"; }),
        Refused("OffsetNameTaken",
                [](RefusedCase& c) {
                  // The port name New is free, but the type needs an offset point, whose
                  // publication name New_Offset belongs to a port of the part.
                  c.type = 3;
                  c.offset = KOVMathPoint(100, 50, 0);
                })),
    KOVTest::CaseName());

TEST_F(PortServices, CreatePortWithAnOffsetIgnoresTheDirection) {
  KOVIPLMNavOccurrence_var part = Equipment("Pump");
  const KOVMathPoint offset(100, 50, 0);
  // The direction runs along the up vector; the offset vector alone is checked.
  EXPECT_EQ(S_OK, Create(part, 4, "P1", &offset, {0, 0, 1}).rc);
}

TEST_F(PortServices, CreatePortFailsWhenAPlatformStepFails) {
  PortSpec existing;
  existing.name = "Taken";
  const KOVMathPoint offset(100, 50, 0);
  // The list covers the steps from the name check to the publication. Type 3 with an offset is
  // used because a plain port would not reach the publication of an offset point, and the port
  // Taken gives the name check a name to read.
  for (const char* call :
       {"KOVITevPorts::ListPorts", "PLMIPublication::GetPublicationName",
        "KOVTevPLMObjServices::ChangeToDesign", "KOVITevPhysReference::GetRepresentation",
        "KOVTevRepServices::GetPartContainer", "KOVIL3dAxisSystemFactory::CreatePortAxisSystem",
        "PLMIOmbVirtualObjectDescriptor::MakeDescriptor",
        "KOVTevPLMServices::RetrieveKnowledgeType", "KOVITevPorts::CreatePort",
        "PLMIPublications::Publish"}) {
    // A new part for each call keeps whatever one failing round leaves behind out of the next,
    // where P1 must be a free name again.
    KOVIPLMNavOccurrence_var part = Equipment(std::string("Pump.") + call, {existing});
    ScopedFault fault(call, FaultKind::Fail);
    Made made = Create(part, 3, "P1", &offset);
    EXPECT_EQ(E_FAIL, made.rc) << call;
    EXPECT_FALSE(made.port) << call;
  }
  // A failure before the port exists takes its axis system and offset point out again; a
  // failed publication of the offset point leaves the port that stands on them.
  KOVIPLMNavOccurrence_var part = Equipment("Pump");
  KOVIDescendants_var inPart = Builder::PartOf(part).get();
  KOVListValKOVBaseUnknown_var before, after, axes;
  inPart->GetAllChildren(nullptr, before);
  // The order matters, since both rounds use the same part. The failed CreatePort has to leave it
  // as it was; the failed Publish leaves a port behind. The other way round, that port would still
  // be there and the first check would count it.
  for (const char* call : {"KOVITevPorts::CreatePort", "PLMIPublications::Publish"}) {
    ScopedFault fault(call, FaultKind::Fail);
    ASSERT_EQ(E_FAIL, Create(part, 3, "P1", &offset).rc);
    inPart->GetAllChildren(nullptr, after);
    inPart->GetDirectChildren("AxisSystem", axes);
    // Tells the two calls apart by their first letter: PLMIPublications starts with P,
    // KOVITevPorts with K.
    const bool portMade = *call == 'P';
    EXPECT_EQ(portMade, after.Size() > before.Size()) << call;
    EXPECT_EQ(portMade ? 1 : 0, axes.Size()) << call;
    after.RemoveAll();
    axes.RemoveAll();
  }
  // The one port is the one left by the failed publication; the round before it added none.
  EXPECT_EQ(1, Builder::PortsOf(part).Size());

  // A part that does not answer the ports interface passes the argument checks and fails later, so
  // the result is E_FAIL and not E_INVALIDARG.
  KOVIPLMNavOccurrence_var bare = Equipment("Bare");
  KOVStandIn::Refuse(bare, IID_KOVITevPorts);
  EXPECT_EQ(E_FAIL, Create(bare, 0, "P1").rc);
}

// ---------------------------------------------------------------------------------- rotation

double Rotation(KOVBaseUnknown* axis) {
  KOVBaseUnknown* parameter = nullptr;
  KOVIMf3DAxisSystem_var(axis)->GetRotationParameter(parameter);
  return KOVIVrqParm_var(Held(parameter).get())->Value();
}

// Hands out the parameter itself and not its value, so a test can give the axis a start value or
// unset it without going through the port services.
KOVIVrqParm_var RotationParameter(KOVBaseUnknown* axis) {
  KOVBaseUnknown* parameter = nullptr;
  KOVIMf3DAxisSystem_var(axis)->GetRotationParameter(parameter);
  return KOVIVrqParm_var(Held(parameter).get());
}

// Mode 1 accepts a quarter turn in either direction and turns any other angle into a half turn,
// mode 0 adds to the present rotation, and mode 2 replaces it. All cases share one axis, so the
// start value is written before each call.
TEST_F(PortServices, SetPortAxisRotationByMode) {
  struct Case {
    std::optional<double> start;
    double angle;
    unsigned char mode;
    double expected;
  };
  // With mode 1, 0.5 rad becomes pi. An angle 1e-7 off a quarter turn still counts as one and is
  // stored as given, not rounded to the exact quarter. With mode 0, 1.0 + 0.25 gives 1.25, and an
  // unset rotation takes the 0.3 as it is.
  const Case cases[] = {
      {0.0, 0.5, 1, KOVPI},                          // not a quarter turn: a half turn
      {0.0, -KOVPIBY2 + 1e-7, 1, -KOVPIBY2 + 1e-7},  // a quarter turn, as given
      {0.0, KOVPIBY2, 1, KOVPIBY2},
      {1.0, 0.25, 0, 1.25},         // added
      {std::nullopt, 0.3, 0, 0.3},  // nothing to add to
      {1.0, 0.7, 2, 0.7},           // set
  };
  KOVIPLMNavOccurrence_var part = Equipment("Pump", {Port("P1")});
  KOVBaseUnknown_var axis = PortGeometry(part);
  for (const Case& c : cases) {
    KOVIVrqParm_var rotation = RotationParameter(axis);
    c.start ? rotation->Valuate(*c.start) : rotation->Unset();
    EXPECT_EQ(S_OK, PS::SetPortAxisRotation(axis, c.angle, c.mode));
    EXPECT_DOUBLE_EQ(c.expected, Rotation(axis)) << c.angle << " mode " << int(c.mode);
  }
  EXPECT_EQ(E_INVALIDARG, PS::SetPortAxisRotation(nullptr, 0.1, 0));
  // A plain point is a valid object without an axis system, so this is a failure and not an
  // invalid argument.
  EXPECT_EQ(E_FAIL, PS::SetPortAxisRotation(Builder::Point(part, KOVMathPoint()), 0.1, 0));
  ScopedFault fault("KOVIMf3DAxisSystem::GetRotationParameter", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, PS::SetPortAxisRotation(axis, 0.1, 0));
}

// Reversing changes the sign of the angle and does not add a half turn: 0.4 becomes -0.4, and a
// second call restores 0.4. Copying overwrites the rotation of the second port and leaves both
// ports where they are.
TEST_F(PortServices, ReverseAndCopyPortAxisRotation) {
  KOVIPLMNavOccurrence_var part = Equipment("Pump", {Port("P1"), Port("P2", {50, 0, 0})});
  KOVBaseUnknown_var first = PortGeometry(part, 1), second = PortGeometry(part, 2);
  PS::SetPortAxisRotation(first, 0.4, 2);

  EXPECT_EQ(S_OK, PS::ReversePortAxisRotation(first));
  EXPECT_DOUBLE_EQ(-0.4, Rotation(first));
  EXPECT_EQ(S_OK, PS::ReversePortAxisRotation(first));
  EXPECT_DOUBLE_EQ(0.4, Rotation(first));

  EXPECT_EQ(S_OK, PS::CopyPortAxisRotation(first, second));
  EXPECT_DOUBLE_EQ(0.4, Rotation(second));

  // With no value there is nothing to negate, so the call fails; this differs from mode 0 of
  // SetPortAxisRotation, which takes an unset rotation as nothing to add to.
  RotationParameter(second)->Unset();
  EXPECT_EQ(E_FAIL, PS::ReversePortAxisRotation(second));
  EXPECT_EQ(E_INVALIDARG, PS::ReversePortAxisRotation(nullptr));
  EXPECT_EQ(E_INVALIDARG, PS::CopyPortAxisRotation(first, nullptr));
  EXPECT_EQ(E_FAIL, PS::CopyPortAxisRotation(first, Builder::Point(part, KOVMathPoint())));
}

// ---------------------------------------------------------------------------------- imports

TEST_F(PortServices, ImportCarriesTheFeatureIntoTheTargetFrameAndTracesBack) {
  KOVIPLMNavOccurrence_var source = Equipment("Pump", {}, Translated(1000, 0, 0));
  KOVIPLMNavOccurrence_var target = Equipment("Tank", {}, Translated(0, 500, 0));
  // Given in the frame of the pump. The pump stands at 1000 along X, so the point is at (1010, 0,
  // 0) in the scene; seen from the tank, which stands at 500 along Y, that is (1010, -500, 0).
  KOVISpecObject_var point = Builder::Point(source, KOVMathPoint(10, 0, 0), "Nozzle");

  KOVISpecObject_var copy = Builder::Import(point, source, target);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(Near(KOVMathPoint(1010, -500, 0), Coordinates(copy)));
  KOVISpecObject_var set = Builder::ExternalReferences(target);
  ASSERT_TRUE(set);
  // The copy is a child of the set for external references in the target part, not of the part
  // directly. The set is made along with the import.
  EXPECT_EQ(1, KOVComCmp(set, Held(copy->GetFather())));
  EXPECT_EQ(KOVUnicodeString("GeometricalSet"), set->GetType());

  Source traced = Trace(copy);
  ASSERT_EQ(S_OK, traced.rc);
  EXPECT_EQ(1, KOVComCmp(traced.feature, point));
  EXPECT_EQ(1, KOVComCmp(traced.holder, source));
  EXPECT_EQ(1, KOVComCmp(traced.product, target));

  // The same feature imported again from the same occurrence is the same copy.
  EXPECT_EQ(1, KOVComCmp(copy, Builder::Import(point, source, target)));
  EXPECT_EQ(E_FAIL, Trace(point).rc);  // not an import
  KOVBaseUnknown* none = nullptr;
  const unsigned char one = 1;
  EXPECT_EQ(E_INVALIDARG, KOVTevProdServices::Import(point, nullptr, 0, none, nullptr, nullptr, one,
                                                     one, one, one));
  EXPECT_FALSE(Builder::Import(point, target, source));  // the feature is not the target's
}

// The last argument of Import decides: left at its default the copy stays contextual, with false
// it is held. Both keep their link, so a held copy can still be traced.
TEST_F(PortServices, AContextualCopyFollowsItsMovedSourceAndAHeldOneDoesNot) {
  KOVIPLMNavOccurrence_var source = Equipment("Pump");
  KOVIPLMNavOccurrence_var target = Equipment("Tank");
  KOVISpecObject_var point = Builder::Point(source, KOVMathPoint(10, 0, 0));
  KOVISpecObject_var following = Builder::Import(point, source, target);
  KOVISpecObject_var still =
      Builder::Import(Builder::Point(source, KOVMathPoint(20, 0, 0)), source, target, false);

  Move(source, Translated(0, 0, 300));
  EXPECT_TRUE(Near(KOVMathPoint(10, 0, 300), Coordinates(following)));
  EXPECT_TRUE(Near(KOVMathPoint(20, 0, 0), Coordinates(still)));
  // Moving the target also changes the place of a contextual copy, since it is stored in the
  // target frame: the source is at Z = 300, the target at Z = 100, which leaves 200.
  Move(target, Translated(0, 0, 100));
  EXPECT_TRUE(Near(KOVMathPoint(10, 0, 200), Coordinates(following)));
  EXPECT_EQ(S_OK, Trace(still).rc);  // held, but linked
}

TEST_F(PortServices, DeepTracingFollowsAChainOfImportsToTheOrigin) {
  KOVIPLMNavOccurrence_var first = Equipment("A", {}, Translated(100, 0, 0));
  KOVIPLMNavOccurrence_var second = Equipment("B");
  KOVIPLMNavOccurrence_var third = Equipment("C", {}, Translated(0, 0, -50));
  KOVISpecObject_var origin = Builder::Point(first, KOVMathPoint(1, 2, 3));
  KOVISpecObject_var once = Builder::Import(origin, first, second);
  KOVISpecObject_var twice = Builder::Import(once, second, third);
  ASSERT_TRUE(twice);
  // Two changes of frame: A stands at 100 along X, so (1, 2, 3) becomes (101, 2, 3) in B at the
  // origin, and C stands at Z = -50, which adds 50 and gives Z = 53.
  EXPECT_TRUE(Near(KOVMathPoint(101, 2, 53), Coordinates(twice)));

  // The shallow trace goes one step back, to the copy in B. The deep trace goes on to the point in
  // A. The product is C either way, because it belongs to the copy that is asked about.
  Source shallow = Trace(twice);
  ASSERT_EQ(S_OK, shallow.rc);
  EXPECT_EQ(1, KOVComCmp(shallow.feature, once));
  EXPECT_EQ(1, KOVComCmp(shallow.holder, second));
  Source deep = Trace(twice, true);
  ASSERT_EQ(S_OK, deep.rc);
  EXPECT_EQ(1, KOVComCmp(deep.feature, origin));
  EXPECT_EQ(1, KOVComCmp(deep.holder, first));
  EXPECT_EQ(1, KOVComCmp(deep.product, third));

  // A cut in the middle stops the deep walk there.
  ASSERT_EQ(S_OK, PS::BreakLink(once));
  deep = Trace(twice, true);
  ASSERT_EQ(S_OK, deep.rc);
  EXPECT_EQ(1, KOVComCmp(deep.feature, once));
}

TEST_F(PortServices, ACutCopyKeepsItsPlaceAndNoLongerTraces) {
  KOVIPLMNavOccurrence_var source = Equipment("Pump");
  KOVIPLMNavOccurrence_var target = Equipment("Tank");
  KOVISpecObject_var copy =
      Builder::Import(Builder::Point(source, KOVMathPoint(10, 0, 0)), source, target);
  ASSERT_TRUE(IsImport(copy));

  // Cutting freezes the copy at its last place, so the later move of the source has no effect.
  // Unlike a held copy, it cannot be traced, neither shallow nor deep, and cutting it a second
  // time fails.
  EXPECT_EQ(S_OK, PS::BreakLink(copy));
  Move(source, Translated(0, 0, 300));
  EXPECT_TRUE(Near(KOVMathPoint(10, 0, 0), Coordinates(copy)));
  EXPECT_EQ(E_FAIL, Trace(copy).rc);
  EXPECT_EQ(E_FAIL, Trace(copy, true).rc);
  EXPECT_FALSE(IsImport(copy));
  EXPECT_EQ(E_FAIL, PS::BreakLink(copy));  // nothing left to cut
  // The set for external references outlives the link: the copy still sits in it as an ordinary
  // feature.
  EXPECT_TRUE(Builder::ExternalReferences(target));
}

TEST_F(PortServices, AnImportedPortStillAnswersAsAPortWithItsOffsetPoint) {
  KOVIPLMNavOccurrence_var pump = Equipment("Pump", {OffsetPort("P1")}, Translated(1000, 0, 0));
  KOVIPLMNavOccurrence_var tank = Equipment("Tank");
  KOVISpecObject_var copy = Builder::Import(PortGeometry(pump).get(), pump, tank);
  // The copy of a port answers the port, axis system and point interfaces at once, so code that
  // works on ports need not know whether it holds an original or an import.
  KOVIL3dPort_var port = copy.get();
  ASSERT_TRUE(port);
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  port->GetGeometryPortType(type);
  EXPECT_EQ(KOVL3gGeomPortPlainOffset, type);
  KOVMathAxis axis;
  ASSERT_EQ(S_OK, KOVIMf3DAxisSystem_var(copy.get())->GetAxis(axis));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 0, 0), axis.GetOrigin()));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 100, 0), Coordinates(OffsetOf(copy))));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 0, 0), Coordinates(PointFeatureOf(copy))));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 0, 0), Coordinates(copy)));  // a point too
  EXPECT_EQ(KOVIL3dPort_var(PortGeometry(pump).get())->TestOffsetPoint(), port->TestOffsetPoint());

  // Back at the origin, the pump carries its port along, and the offset point held by the copy
  // follows from (1000, 100, 0) to (0, 100, 0) without an import of its own.
  Move(pump, Translated(0, 0, 0));
  EXPECT_TRUE(Near(KOVMathPoint(0, 100, 0), Coordinates(OffsetOf(copy))));
  // Cutting the port's copy cuts the copies it holds.
  ASSERT_EQ(S_OK, PS::BreakLink(copy));
  // The offset point is fetched again after the cut: the port copy still has one, but it is no
  // longer an import.
  EXPECT_FALSE(IsImport(OffsetOf(copy)));
}

// ---------------------------------------------------------------------------------- BreakLink

class BreakLinkScene : public PortServices {
 protected:
  // The base class goes first because Equipment needs the root of the scene. The curve and its
  // reference point are imported separately, so the tests can see which of the two links a cut
  // reaches.
  void SetUp() override {
    PortServices::SetUp();
    source = Equipment("Pump");
    target = Equipment("Tank");
    curve = Builder::PolylineCurve(source, {KOVMathPoint(0, 0, 0), KOVMathPoint(100, 0, 0)});
    reference = Builder::Point(source, KOVMathPoint(0, 0, 0), "Reference");
    curveCopy = Builder::Import(curve, source, target);
    referenceCopy = Builder::Import(reference, source, target);
  }
  // The members live until the fixture object is destroyed, which is after TearDown. They have to
  // let go of their objects here, before the base class takes the scene down, or they would keep
  // parts of it alive.
  void TearDown() override {
    curve = curveCopy = reference = referenceCopy = NULL_var;
    source = target = NULL_var;
    PortServices::TearDown();
  }
  // The offset is a length value, smaller by a factor of 1000 than the coordinates: 0.02 puts the
  // point at X = 20 on the curve.
  KOVISpecObject_var OnCurve(double offset = 0.02) {
    return Builder::PointOnCurve(target, curveCopy, referenceCopy, offset);
  }

  KOVIPLMNavOccurrence_var source, target;
  KOVISpecObject_var curve, reference, curveCopy, referenceCopy;
};

// BreakLink takes a point of any of these kinds, finds the imported feature it is built on and
// cuts that one. The table pairs each point with the import that must lose its link.
TEST_F(BreakLinkScene, ThePointsResolvedToTheImportTheyRestOn) {
  struct Case {
    const char* name;
    KOVBaseUnknown_var point;
  };
  KOVIPLMNavOccurrence_var route = B().RigidRoute(Root(), KOVStandIn::RouteSpec{});
  const auto imported = [&](const char* name) {
    return Builder::Import(Builder::Point(source, KOVMathPoint(5, 5, 0), name), source, target);
  };
  std::vector<std::pair<std::string, KOVISpecObject_var>> imports;
  std::vector<Case> cases;
  // Fills both lists in step, so the same index gives the point to cut and the import it rests on.
  const auto add = [&](const char* name, KOVISpecObject_var import, KOVBaseUnknown_var point) {
    imports.emplace_back(name, import);
    cases.push_back({name, point});
  };
  KOVISpecObject_var own = imported("Own");
  // Here the point is itself the import, the one case in which nothing has to be resolved.
  add("ItsOwnImport", own, own.get());
  KOVISpecObject_var underPort = imported("UnderPortPoint");
  add("PortPoint", underPort, Builder::PortPoint(route, underPort).get());
  KOVISpecObject_var underBRep = imported("UnderBRep");
  add("BRepReference", underBRep, Builder::VertexReference(underBRep));
  KOVISpecObject_var projected = imported("Projected");
  // The projection also uses the imported curve as its support. The point is cut and the curve
  // must stay linked, which the checks after the loop confirm.
  add("Projection", projected, Builder::Projection(target, projected, curveCopy).get());
  using Kind = Builder::BuiltOn;
  const std::pair<const char*, Kind> kinds[] = {{"Center", Kind::Center},
                                                {"Between", Kind::Between},
                                                {"OnPlane", Kind::OnPlane},
                                                {"Tangent", Kind::Tangent},
                                                {"OnSurface", Kind::OnSurface}};
  for (auto [name, kind] : kinds) {
    // Centre and tangent points stand on curves, the others on a point or a plane here.
    KOVISpecObject_var element =
        (kind == Kind::Center || kind == Kind::Tangent)
            ? Builder::Import(
                  Builder::PolylineCurve(source, {KOVMathPoint(), KOVMathPoint(0, 9, 0)}, name),
                  source, target)
            : imported(name);
    // The shared reference copy is passed as the further input, so a cut that went beyond the
    // element would show there at the end.
    add(name, element, Builder::BuiltOnPoint(target, kind, element, referenceCopy).get());
  }
  // All points exist before the first cut. A cut that also reached the import of a later case
  // would make that case fail, because BreakLink gives E_FAIL when there is nothing left to cut.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(S_OK, PS::BreakLink(cases[i].point)) << cases[i].name;
    EXPECT_FALSE(IsImport(imports[i].second)) << cases[i].name;
    EXPECT_EQ(E_FAIL, Trace(imports[i].second).rc) << cases[i].name;
  }
  // Nothing else was cut on the way.
  EXPECT_TRUE(IsImport(curveCopy));
  EXPECT_TRUE(IsImport(referenceCopy));
}

// The point is the sole user of the imported curve, so cutting the curve affects nobody else. Its
// reference point is cut with it, since otherwise the point would still move with the source.
TEST_F(BreakLinkScene, APointOnAnUnsharedCurveCutsTheCurveAndItsReferencePoint) {
  KOVISpecObject_var point = OnCurve();
  EXPECT_TRUE(Near(KOVMathPoint(20, 0, 0), Coordinates(point)));
  EXPECT_EQ(S_OK, PS::BreakLink(point));
  EXPECT_FALSE(IsImport(curveCopy));
  EXPECT_FALSE(IsImport(referenceCopy));
  // The point keeps its place.
  Move(source, Translated(0, 0, 300));
  EXPECT_TRUE(Near(KOVMathPoint(20, 0, 0), Coordinates(point)));
}

// The second point makes the curve shared. Cutting it would also freeze that other point, so
// BreakLink refuses and leaves the reference point linked too; there is no partial cut.
TEST_F(BreakLinkScene, APointOnASharedCurveCutsNothing) {
  KOVISpecObject_var point = OnCurve(0.02);
  KOVISpecObject_var other = OnCurve(0.05);
  EXPECT_EQ(E_FAIL, PS::BreakLink(point));
  EXPECT_TRUE(IsImport(curveCopy));
  EXPECT_TRUE(IsImport(referenceCopy));
}

// If the users of the curve cannot be found out, the cautious answer is taken: the curve counts as
// shared and nothing is cut. This holds for a returned failure and for a raised error, and the
// error context must be back at depth 0 after either.
TEST_F(BreakLinkScene, UsersThatCannotBeListedCountAsSharingTheCurve) {
  KOVISpecObject_var point = OnCurve();
  for (FaultKind kind : {FaultKind::Raise, FaultKind::Fail}) {
    ScopedFault fault("KOVIStructureAnalyse::GetPointingFeatures", kind);
    EXPECT_EQ(E_FAIL, PS::BreakLink(point));
    EXPECT_TRUE(IsImport(curveCopy));
    EXPECT_TRUE(IsImport(referenceCopy));
    EXPECT_EQ(0, ZRTTkCompatCtx::Depth());
  }
}

TEST_F(BreakLinkScene, NothingToCutOrAFailingCutGivesEFail) {
  EXPECT_EQ(E_FAIL, PS::BreakLink(nullptr));
  EXPECT_EQ(E_FAIL, PS::BreakLink(Builder::Point(target, KOVMathPoint())));
  // A point on a curve of its own part: nothing imported to cut.
  KOVISpecObject_var local = Builder::PointOnCurve(source, curve, reference);
  EXPECT_EQ(E_FAIL, PS::BreakLink(local));

  // A raised error is flushed and the result is what the operation had.
  {
    ScopedFault fault("KOVIMechanicalImportInternal::BreakImportLink", FaultKind::Raise);
    EXPECT_EQ(E_FAIL, PS::BreakLink(referenceCopy));
  }
  EXPECT_TRUE(IsImport(referenceCopy));
  // The curve is cut first: an error raised before the second cut leaves the first's result.
  KOVISpecObject_var point = OnCurve();
  {
    // GetReferencePoint comes after the curve has been cut, so the raised error interrupts the
    // work halfway. A caller that gets S_OK can thus still have a linked reference point.
    ScopedFault fault("KOVIRPFPointOnCurve::GetReferencePoint", FaultKind::Raise);
    EXPECT_EQ(S_OK, PS::BreakLink(point));
  }
  EXPECT_FALSE(IsImport(curveCopy));
  EXPECT_TRUE(IsImport(referenceCopy));
}

// ---------------------------------------------------------------------------------- route points

class RoutePoints : public PortServices {
 protected:
  void SetUp() override {
    PortServices::SetUp();
    pump = Equipment("Pump", {OffsetPort("P1")}, Translated(1000, 0, 0));
    route = B().RigidRoute(Root(), KOVStandIn::RouteSpec{});
    // The port and its offset point are imported one by one. The offset point therefore exists
    // twice in the route: as this copy of its own and as the one held by the port copy.
    portCopy = Builder::Import(PortGeometry(pump).get(), pump, route);
    offsetCopy = Builder::Import(OffsetOf(PortGeometry(pump)), pump, route);
  }
  // As in the fixture above, the handles are cleared before the scene is taken down.
  void TearDown() override {
    pump = route = NULL_var;
    portCopy = offsetCopy = NULL_var;
    PortServices::TearDown();
  }

  struct Answer {
    long rc = E_FAIL;
    // The value 9 is neither yes nor no, so a flag that a call leaves alone can be told from one
    // it sets to 0.
    unsigned char flag = 9, noSource = 9;
    KOVIPrdObject_var product;
    KOVBaseUnknown_var found;
  };
  // The route is passed as the product in which the point is looked at. The out pointers are
  // wrapped even after a failure, so a refused call is checked in the same way as an answered one.
  Answer PortPoint(KOVISpecObject* point) {
    Answer answer;
    KOVIPrdObject* product = nullptr;
    KOVIL3dPort* port = nullptr;
    answer.rc = PS::IsPortPoint(point, answer.flag, &product, &port, route.get(), &answer.noSource);
    answer.product = Held(product);
    answer.found = Held(port).get();
    return answer;
  }
  Answer OffsetPoint(KOVISpecObject* point) {
    Answer answer;
    KOVIPrdObject* product = nullptr;
    KOVBaseUnknown* source = nullptr;
    answer.rc = PS::IsOffSetPoint(point, answer.flag, &product, &source, route.get());
    answer.product = Held(product);
    answer.found = Held(source);
    return answer;
  }

  KOVIPLMNavOccurrence_var pump, route;
  KOVISpecObject_var portCopy, offsetCopy;
};

TEST_F(RoutePoints, AnImportedPortGeometryIsAPortPoint) {
  // The import of the port geometry may be given directly or through a port point built on it.
  // Both must lead to the original port on the pump and not to the copy in the route.
  for (KOVISpecObject_var point : {portCopy, Builder::PortPoint(route, portCopy)}) {
    Answer answer = PortPoint(point);
    EXPECT_EQ(S_OK, answer.rc);
    EXPECT_EQ(1, answer.flag);
    EXPECT_EQ(0, answer.noSource);
    EXPECT_EQ(1, KOVComCmp(answer.found, PortGeometry(pump)));
    EXPECT_EQ(1, KOVComCmp(answer.product, pump));
  }
}

TEST_F(RoutePoints, OtherPointsAreNoPortPoints) {
  // Traces back to a point that is no port.
  Answer offset = PortPoint(Builder::PortPoint(route, offsetCopy));
  EXPECT_EQ(S_OK, offset.rc);
  EXPECT_EQ(0, offset.flag);
  EXPECT_EQ(0, offset.noSource);
  // Imports nothing.
  Answer local = PortPoint(Builder::PortPoint(route, Builder::Point(route, KOVMathPoint())));
  EXPECT_EQ(S_OK, local.rc);
  EXPECT_EQ(0, local.flag);
  EXPECT_EQ(1, local.noSource);
  EXPECT_FALSE(local.product);
  // Neither a port point nor a port.
  Answer plain = PortPoint(Builder::Point(route, KOVMathPoint()));
  EXPECT_EQ(0, plain.flag);
  EXPECT_EQ(0, plain.noSource);
  // A cut port copy no longer traces.
  PS::BreakLink(portCopy);
  Answer cut = PortPoint(portCopy);
  EXPECT_EQ(0, cut.flag);
  EXPECT_EQ(1, cut.noSource);
  EXPECT_EQ(E_INVALIDARG, PortPoint(nullptr).rc);
}

TEST_F(RoutePoints, ImportedOffsetPointsAreOffsetPoints) {
  KOVISpecObject_var original = OffsetOf(PortGeometry(pump));
  // Imported alone, or held by an imported port.
  for (KOVISpecObject_var point : {offsetCopy, OffsetOf(portCopy)}) {
    Answer answer = OffsetPoint(point);
    EXPECT_EQ(S_OK, answer.rc);
    EXPECT_EQ(1, answer.flag);
    EXPECT_EQ(1, KOVComCmp(answer.product, pump));
    EXPECT_EQ(1, KOVComCmp(answer.found, original));
  }
  // The position point of the imported port comes from the same pump but is not its offset point.
  // The answer is no, and no product is handed out with it.
  Answer origin = OffsetPoint(PointFeatureOf(portCopy));
  EXPECT_EQ(S_OK, origin.rc);
  EXPECT_EQ(0, origin.flag);
  EXPECT_FALSE(origin.product);
  EXPECT_EQ(0, OffsetPoint(Builder::Point(route, KOVMathPoint())).flag);
}

// A port whose offset element is a B-rep reference to a point of a part: the route point
// imports that point straight from the part, or a copy another part made of it (then the
// shallow source is that copy and the deep source the point itself). The reference is compared
// with the deep source; the source handed out is the shallow one.
TEST_F(RoutePoints, AnOffsetElementThatIsABRepReferenceMatchesTheDeepSource) {
  KOVISpecObject_var nozzle = Builder::Point(pump, KOVMathPoint(0, -100, 0), "Nozzle");
  // Makes a port whose offset element refers to the given feature instead of being a point of its
  // own.
  auto referencing = [](const KOVISpecObject_var& feature) {
    PortSpec port = OffsetPort("OnReference");
    port.offsetReference = feature;
    return port;
  };
  // The pump gets such a port as well, so that a straight import of the nozzle finds its match
  // among the ports of the pump.
  Builder::AddPort(pump, referencing(nozzle));
  // One skid's port refers to the nozzle it copies, the other's to its own copy of it.
  KOVIPLMNavOccurrence_var toNozzle = Equipment("SkidA"), toCopy = Equipment("SkidB");
  KOVISpecObject_var copyA = Builder::Import(nozzle, pump, toNozzle);
  KOVISpecObject_var copyB = Builder::Import(nozzle, pump, toCopy);
  Builder::AddPort(toNozzle, referencing(nozzle));
  Builder::AddPort(toCopy, referencing(copyB));

  struct Case {
    const char* name;
    KOVISpecObject_var point;
    unsigned char flag;
    KOVBaseUnknown* product;
    KOVBaseUnknown* source;
  };
  // In the first case shallow and deep source are both the nozzle. In the second the shallow
  // source is the copy in SkidA, but its port refers to the nozzle, the deep source, and matches.
  // In the third the port of SkidB refers to its own copy while the deep source is the nozzle, so
  // nothing matches.
  const Case cases[] = {
      {"imported straight", Builder::Import(nozzle, pump, route), 1, pump.get(), nozzle.get()},
      {"copy of a copy, reference on the deep source", Builder::Import(copyA, toNozzle, route), 1,
       toNozzle.get(), copyA.get()},
      {"copy of a copy, reference on the shallow source", Builder::Import(copyB, toCopy, route), 0,
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(nullptr, c.point.get());
    Answer answer = OffsetPoint(c.point);
    EXPECT_EQ(S_OK, answer.rc);
    EXPECT_EQ(c.flag, answer.flag);
    // A null expectation is checked too: where the answer is no, the product and the source have
    // to stay empty.
    EXPECT_TRUE(c.product ? KOVComCmp(answer.product, c.product) == 1 : !answer.product);
    EXPECT_TRUE(c.source ? KOVComCmp(answer.found, c.source) == 1 : !answer.found);
  }
  // The match is the reference's own comparison.
  ScopedFault fault("KOVIMfBRep::Compare", FaultKind::Fail);
  Answer refused = OffsetPoint(cases[0].point);
  EXPECT_EQ(S_OK, refused.rc);
  EXPECT_EQ(0, refused.flag);
}

TEST_F(RoutePoints, IsOffSetPointOnAProductWithoutPortsAndOnFailures) {
  KOVIPLMNavOccurrence_var tank = Equipment("Tank");
  // The tank has no ports, so the traced point has nothing to be compared with, which is an
  // ordinary no and not an error.
  Answer none = OffsetPoint(Builder::Import(Builder::Point(tank, KOVMathPoint()), tank, route));
  EXPECT_EQ(S_OK, none.rc);
  EXPECT_EQ(0, none.flag);
  EXPECT_EQ(E_INVALIDARG, OffsetPoint(nullptr).rc);
  {
    // Ports that cannot be listed make the call fail, because the question stays open; a trace
    // that fails, in the next block, just means that the point has no source to match.
    ScopedFault fault("KOVTevPortServices::ListPorts", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, OffsetPoint(offsetCopy).rc);
  }
  {
    ScopedFault fault("KOVTevProdServices::GetImportFeatureSourceDeep", FaultKind::Fail);
    EXPECT_EQ(S_OK, OffsetPoint(offsetCopy).rc);  // an answer of no
  }
  // Comes last because the refusal has no scope that ends it. The flag is set to 0 even though the
  // call fails.
  KOVStandIn::Refuse(pump, IID_KOVIPrdObject);
  Answer noProduct = OffsetPoint(offsetCopy);
  EXPECT_EQ(E_FAIL, noProduct.rc);
  EXPECT_EQ(0, noProduct.flag);
}

// ----------------------------------------------------------------------------------
// synchronisation

TEST_F(PortServices, ManageSynchronizationHoldsAndReleasesAnImportedFeature) {
  KOVIPLMNavOccurrence_var source = Equipment("Pump");
  KOVIPLMNavOccurrence_var target = Equipment("Tank");
  KOVISpecObject_var copy =
      Builder::Import(Builder::Point(source, KOVMathPoint(10, 0, 0)), source, target);

  // The first value is the wanted state, 0 to hold the copy and 1 to let it follow. The second
  // receives the state found before the change, not the new one.
  unsigned char synchronize = 0, state = 9;
  ASSERT_EQ(S_OK, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state));
  EXPECT_EQ(1, state);  // it was synchronised
  Move(source, Translated(0, 0, 300));
  EXPECT_TRUE(Near(KOVMathPoint(10, 0, 0), Coordinates(copy)));
  EXPECT_EQ(S_OK, Trace(copy).rc);  // held, still linked

  // Clear again: out of step with its moved source, the link is left alone.
  state = 9;
  ASSERT_EQ(S_OK, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state));
  EXPECT_EQ(0, state);

  // Switching the link on brings the copy up to date at once: it jumps to Z = 300, where the
  // source has been since the move above. The reported 0 is again the state before the call.
  synchronize = 1;
  ASSERT_EQ(S_OK, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state));
  EXPECT_EQ(0, state);
  EXPECT_TRUE(Near(KOVMathPoint(10, 0, 300), Coordinates(copy)));

  // A copy whose link was cut imports nothing: the state is left as it was.
  PS::BreakLink(copy);
  state = 7;
  EXPECT_EQ(S_OK, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state));
  EXPECT_EQ(7, state);
}

TEST_F(PortServices, ManageSynchronizationFailures) {
  KOVIPLMNavOccurrence_var source = Equipment("Pump");
  KOVIPLMNavOccurrence_var target = Equipment("Tank");
  KOVISpecObject_var copy =
      Builder::Import(Builder::Point(source, KOVMathPoint(10, 0, 0)), source, target);
  unsigned char synchronize = 0, state = 9;
  EXPECT_EQ(E_INVALIDARG, PS::ManageSynchronizationOfCtxLinks(nullptr, synchronize, state));
  // A point that is no import and never was one fails, unlike the cut copy in the test above, for
  // which the call does nothing and gives S_OK.
  EXPECT_EQ(E_FAIL, PS::ManageSynchronizationOfCtxLinks(Builder::Point(source, KOVMathPoint()),
                                                        synchronize, state));
  for (const char* call :
       {"KOVIMmiImportExtLink::GetOutputRelations", "KOVOmbOutputRelation::SetSynchronization"}) {
    ScopedFault fault(call, FaultKind::Fail);
    EXPECT_EQ(E_FAIL, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state)) << call;
  }
  {
    // A raised error is swallowed and the result stays S_OK, whereas the same call returning a
    // failure gives E_FAIL above.
    ScopedFault fault("KOVIMmiImportExtLink::GetOutputRelations", FaultKind::Raise);
    EXPECT_EQ(S_OK, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state));
  }
  // A null relation fails after the ones before it were changed.
  Builder::AddNullOutputRelation(copy);
  EXPECT_EQ(E_FAIL, PS::ManageSynchronizationOfCtxLinks(copy, synchronize, state));
  Move(source, Translated(0, 0, 300));
  EXPECT_TRUE(Near(KOVMathPoint(10, 0, 0), Coordinates(copy)));
}

// ---------------------------------------------------------------------------------- geometry

TEST_F(PortServices, CreateDirectionalPointAlongAnImportedPort) {
  // The port points along Y and stands at 100 along X, the same place as the start point below, so
  // the new point differs from the start in Y alone.
  KOVIPLMNavOccurrence_var pump =
      Equipment("Pump", {Port("P1", {}, {0, 1, 0})}, Translated(100, 0, 0));
  KOVIPLMNavOccurrence_var route = B().RigidRoute(Root(), KOVStandIn::RouteSpec{});
  KOVISpecObject_var owner = Builder::GeomRouteOf(route);
  KOVISpecObject_var port = Builder::Import(PortGeometry(pump).get(), pump, route);
  KOVISpecObject_var start = Builder::Point(route, KOVMathPoint(100, 0, 0));

  // The invert flag turns the direction round: a distance of 50 gives Y = 50, or Y = -50 when it
  // is set. The last argument decides whether the new point is shown.
  for (unsigned char invert : {0, 1}) {
    KOVISpecObject* point = nullptr;
    EXPECT_EQ(S_OK, KOVL3dCreateGeoServices::CreateDirectionalPoint(owner, start, port, 50.0, point,
                                                                    invert, 1));
    KOVISpecObject_var made = Held(point);
    ASSERT_TRUE(made);
    EXPECT_TRUE(Near(KOVMathPoint(100, invert ? -50 : 50, 0), Coordinates(made)));
    EXPECT_EQ(1, Show(made));
    EXPECT_EQ(1, KOVComCmp(owner, Held(made->GetFather())));
  }
  EXPECT_EQ(0, Show(port));  // the direction element is hidden

  // A point already held by the out argument is released; empty inputs make nothing.
  KOVISpecObject_var previous = Builder::Point(route, KOVMathPoint());
  KOVISpecObject* point = previous;
  point->AddRef();  // the out argument's reference
  const unsigned long before = KOVStandIn::RefCount(previous);
  EXPECT_EQ(E_INVALIDARG, KOVL3dCreateGeoServices::CreateDirectionalPoint(
                              owner, start, KOVISpecObject_var(), 50.0, point, 0, 1));
  EXPECT_EQ(nullptr, point);
  EXPECT_EQ(before - 1, KOVStandIn::RefCount(previous));

  // An update that raises is flushed; the point is still made.
  ScopedFault fault("KOVTevSpecUpdate::UpdateP", FaultKind::Raise);
  KOVL3dCreateGeoServices::CreateDirectionalPoint(owner, start, port, 50.0, point, 0, 0);
  KOVISpecObject_var made = Held(point);
  ASSERT_TRUE(made);
  EXPECT_TRUE(Near(KOVMathPoint(100, 50, 0), Coordinates(made)));
  EXPECT_EQ(0, Show(made));
}

TEST_F(PortServices, POFPointsPassThroughToTheFluidicServices) {
  KOVIPLMNavOccurrence_var part = Equipment("Pump");
  KOVISpecObject_var curve =
      Builder::PolylineCurve(part, {KOVMathPoint(0, 0, 0), KOVMathPoint(100, 0, 0)});
  // A length of 0.03 is 30 in coordinates. Measured from the start at X = 10 it puts the point at
  // X = 40.
  KOVIVrqParm_var offset = Held(KOVParmDictionary::CreateLength(KOVUnicodeString("O"), 0.03));
  KOVBaseUnknown_var made;
  ASSERT_EQ(S_OK, KOVL3dCreateGeoServices::CreatePOFPoint(curve, offset, KOVMathPoint(10, 0, 0),
                                                          KOVMathPoint(), made));
  KOVISpecObject_var point = made.get();
  EXPECT_TRUE(Near(KOVMathPoint(40, 0, 0), Coordinates(point)));
  unsigned char flag = 0;
  EXPECT_EQ(S_OK, KOVL3dCreateGeoServices::IsPOFPoint(point, flag));
  EXPECT_EQ(1, flag);

  // A point on a curve made in the usual way does not count as a POF point until UpdateAsPOFPoint
  // has been applied. The update also gives it the new reference and offset, so it moves to 50 +
  // 30 = 80.
  KOVISpecObject_var plain =
      Builder::PointOnCurve(part, curve, Builder::Point(part, KOVMathPoint()));
  KOVL3dCreateGeoServices::IsPOFPoint(plain, flag);
  EXPECT_EQ(0, flag);
  EXPECT_EQ(S_OK, KOVL3dCreateGeoServices::UpdateAsPOFPoint(
                      plain, curve, Builder::Point(part, KOVMathPoint(50, 0, 0)), offset));
  KOVL3dCreateGeoServices::IsPOFPoint(plain, flag);
  EXPECT_EQ(1, flag);
  EXPECT_TRUE(Near(KOVMathPoint(80, 0, 0), Coordinates(plain)));
}

TEST_F(PortServices, BranchPortGeometricSetWrapper) {
  KOVIPLMNavOccurrence_var route = B().RigidRoute(Root(), KOVStandIn::RouteSpec{});
  KOVIL3gGeomRoute_var geometry = Builder::GeomRouteOf(route).get();
  KOVISpecObject_var set = Builder::GeometricalSet(route, "BranchPorts");
  KOVISpecObject_var element = Builder::Point(route, KOVMathPoint());
  // Membership in the set is what the lookup goes by: the element was created in the route and is
  // found through its set once it has been appended to it.
  KOVIDescendants_var(set.get())->Append(element);

  KOVISpecObject* found = nullptr;
  KOVListValKOVISpecObject_var elements;
  EXPECT_EQ(S_OK, PS::GetBranchPortGeomSetOfABranchPortGeomElemWrapper(geometry, element, found,
                                                                       elements));
  EXPECT_EQ(1, KOVComCmp(set, Held(found)));
  EXPECT_EQ(1, elements.Size());
  // The reference from the first call has been handed over to the wrapper, so the raw pointer is
  // cleared before it is used again. A point outside the set must leave it null.
  found = nullptr;
  EXPECT_EQ(E_FAIL, PS::GetBranchPortGeomSetOfABranchPortGeomElemWrapper(
                        geometry, Builder::Point(route, KOVMathPoint()), found, elements));
  EXPECT_EQ(nullptr, found);
}

}  // namespace
