// The registered service components: made by class name, each answers its service interface
// and gives the layout services' answers, with the support sub type that cannot be read told
// apart (S_FALSE).
#include <gtest/gtest.h>

#include <string>

#include "KOVDictionary.h"
#include "KOVEL3dAttributeServ.h"
#include "KOVEL3dPortServ.h"
#include "KOVEL3dProductServ.h"
#include "KOVIL3dAttributeServ.h"
#include "KOVIL3dPortServ.h"
#include "KOVIL3dProductServ.h"
#include "KOVITevAppObject.h"
#include "KOVObject.h"
#include "control/Faults.h"
#include "model/Builder.h"

#include "support/Held.h"
#include "support/PlantScene.h"

namespace {

using KOVStandIn::Builder;

// A component made by class name, as other modules make it.
template <class Interface>
KOVSmartPtr<Interface> Made(const char* className, const KOVIID& iid) {
  void* out = nullptr;
  // ASSERT_EQ cannot stand here because it needs a function that returns void. A failed creation
  // is recorded with its class name and null is returned, so the callers that use the component
  // check it with ASSERT_NE first.
  EXPECT_EQ(S_OK, KOVInstantiateComponent(className, iid, &out)) << className;
  KOVSmartPtr<Interface> component(static_cast<Interface*>(out));
  // The smart pointer holds a reference of its own, so the one that came with out is given back
  // here. Without this the component would outlive its last smart pointer.
  if (out)
    static_cast<Interface*>(out)->Release();
  return component;
}

class ServiceComponents : public KOVTest::PlantScene {
 protected:
  // The type is passed twice, so the text a test expects back for a plain part, such as
  // "CentrifugalPump", is the same word it gave here.
  KOVIPLMNavOccurrence_var Part(const std::string& application, const std::string& type) {
    return B().ApplicationPart(Root(), type, type, application, {});
  }
};

TEST_F(ServiceComponents, AreMadeByClassNameAndAnswerForObjectsOfTheirClass) {
  EXPECT_NE(NULL_var, Made<KOVIL3dAttributeServ>("KOVEL3dAttributeServ", IID_KOVIL3dAttributeServ));
  EXPECT_NE(NULL_var, Made<KOVIL3dPortServ>("KOVEL3dPortServ", IID_KOVIL3dPortServ));
  EXPECT_NE(NULL_var, Made<KOVIL3dProductServ>("KOVEL3dProductServ", IID_KOVIL3dProductServ));
  // The static CreateItself gives null for the three services, although creation by class name has
  // just succeeded for each of them.
  EXPECT_EQ(nullptr, KOVEL3dAttributeServ::CreateItself());
  EXPECT_EQ(nullptr, KOVEL3dPortServ::CreateItself());
  EXPECT_EQ(nullptr, KOVEL3dProductServ::CreateItself());
  // A bare object of the class name answers the interface too.
  const auto bare = [](const char* className) {
    KOVBaseUnknown_var object;
    // Attach takes over the reference that new gave, so no Release follows.
    object.Attach(new KOVObject(className));
    return object;
  };
  // Building the interface handler from the base handler asks the object for that interface. A
  // null handler would mean that the object does not answer it.
  EXPECT_NE(NULL_var, KOVIL3dAttributeServ_var(bare("KOVEL3dAttributeServ")));
  EXPECT_NE(NULL_var, KOVIL3dPortServ_var(bare("KOVEL3dPortServ")));
  EXPECT_NE(NULL_var, KOVIL3dProductServ_var(bare("KOVEL3dProductServ")));
}

TEST_F(ServiceComponents, SubTypeOfASupportThatCannotBeReadIsFalse) {
  const auto services =
      Made<KOVIL3dAttributeServ>("KOVEL3dAttributeServ", IID_KOVIL3dAttributeServ);
  ASSERT_NE(NULL_var, services);
  // The old text shows that a refused call empties the output and does not leave it as it was.
  KOVUnicodeString subType("stale");
  EXPECT_EQ(E_INVALIDARG, services->GetSubType(nullptr, subType));
  EXPECT_EQ("", subType.ToUtf8());

  KOVIPLMNavOccurrence_var shoe = Part("KOVPiping", "KOVAttrShoe");
  Builder::MakeSupport(shoe);
  // A support without its sub type attribute gives S_FALSE and an empty text. Once "V_Tev_SubType"
  // is set to "Shoe", the same call on the same part gives S_OK and "Shoe".
  EXPECT_EQ(S_FALSE, services->GetSubType(shoe, subType));
  EXPECT_EQ("", subType.ToUtf8());
  Builder::SetAttribute(shoe, "V_Tev_SubType", "Shoe");
  EXPECT_EQ(S_OK, services->GetSubType(shoe, subType));
  EXPECT_EQ("Shoe", subType.ToUtf8());

  KOVIPLMNavOccurrence_var pump = Part("KOVEquipment", "CentrifugalPump");
  // The equipment part was not made a support, and its type name comes back as the sub type with
  // no attribute set. The piping part below fails outright with E_FAIL, which keeps it apart from
  // the S_FALSE of the support.
  EXPECT_EQ(S_OK, services->GetSubType(pump, subType));
  EXPECT_EQ("CentrifugalPump", subType.ToUtf8());
  KOVIPLMNavOccurrence_var part = Part("KOVPiping", "KOVAttrPart");
  EXPECT_EQ(E_FAIL, services->GetSubType(part, subType));  // no "V_SubPartType"
}

TEST_F(ServiceComponents, PortsAreCreatedOfTheKnowledgeTypeOfTheirApplication) {
  const auto services = Made<KOVIL3dPortServ>("KOVEL3dPortServ", IID_KOVIL3dPortServ);
  ASSERT_NE(NULL_var, services);
  KOVIPLMNavOccurrence_var part = Part("KOVPiping", "KOVPortPart");
  const KOVMathVector up(0, 0, 1);
  // Each application is paired with the port type expected for it. The same piping part serves all
  // three rows, so the type follows the application argument and not the application of the part.
  struct Case {
    const char* application;
    const char* type;
  } cases[] = {{"KOVPiping", "Piping_Port"},
               {"KOVHVAC", "HVAC_PartPort"},
               {"KOVRaceway", "Raceway_PartPort"}};
  for (const Case& c : cases) {
    KOVBaseUnknown* port = nullptr;
    // ASSERT stops the test on a failure, since the lines below use the port. The two directions,
    // x and z, are perpendicular.
    ASSERT_EQ(S_OK, services->CreatePort(part, KOVUnicodeString(c.application), KOVMathPoint(),
                                         KOVMathVector(1, 0, 0), up, KOVL3gGeomPortPlain,
                                         KOVUnicodeString(c.application), port, nullptr));
    const KOVBaseUnknown_var made = KOVTest::Held(port);
    KOVUnicodeString typeName;
    KOVITevAppObject_var(made.get())->GetTypeName(typeName);
    EXPECT_EQ(KOVUnicodeString(c.type), typeName);
  }
  // The equipment application makes no port.
  KOVBaseUnknown* port = nullptr;
  EXPECT_EQ(E_INVALIDARG,
            services->CreatePort(part, KOVUnicodeString("KOVEquipment"), KOVMathPoint(),
                                 KOVMathVector(1, 0, 0), up, KOVL3gGeomPortPlain,
                                 KOVUnicodeString("E"), port, nullptr));
  // The three rows of the table each added a port and the refused equipment call added none, so
  // the part counts 3.
  EXPECT_EQ(3, Builder::PortsOf(part).Size());
}

TEST_F(ServiceComponents, ProductServicesAnswerNothingToHandOutWithFalse) {
  const auto services = Made<KOVIL3dProductServ>("KOVEL3dProductServ", IID_KOVIL3dProductServ);
  ASSERT_NE(NULL_var, services);
  KOVStandIn::RouteSpec spec;
  // Two points give one straight piece, 1000 long on x, with nothing set up that could be its
  // logical line or its branches.
  spec.points = {{0, 0, 0}, {1000, 0, 0}};
  KOVIPLMNavOccurrence_var route = B().RigidRoute(Root(), spec);
  KOVBaseUnknown* line = nullptr;
  // S_FALSE with a null output says that the call worked but found nothing. E_FAIL and
  // E_INVALIDARG below are real refusals, so a caller that tests for failure alone must still
  // check the pointer.
  EXPECT_EQ(S_FALSE, services->GetLogicalLine(route, line));
  EXPECT_EQ(nullptr, line);
  KOVListPtrKOVBaseUnknown* branches = nullptr;
  KOVRawColldouble positions;
  EXPECT_EQ(S_FALSE, services->ListGeometricalBranch(route, branches, positions));
  EXPECT_EQ(nullptr, branches);
  KOVListPtrKOVBaseUnknown* related = nullptr;
  EXPECT_EQ(E_FAIL, services->GetRelatedObject(Part("KOVEquipment", "Pump"), related));
  EXPECT_EQ(nullptr, related);
  KOVListPtrKOVBaseUnknown supports;
  KOVRawCollint first, second;
  EXPECT_EQ(E_INVALIDARG, services->GetLinkedSupportsFromRoute(nullptr, supports, &first, &second));
}

}  // namespace
