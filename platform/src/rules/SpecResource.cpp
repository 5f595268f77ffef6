// The specification resources of the piping, HVAC and raceway application components. Each
// discipline keeps its tables of turns, branches, reducers and connection techniques in one
// specification type, and its insulation tables in the insulation specification.
#include <cstring>
#include <map>
#include <string>

#include "KOVDictionary.h"
#include "KOVITevSpecResource.h"
#include "control/Faults.h"
#include "rules/RuleTables.h"

namespace KOVStandIn {
namespace {

// What one application component offers: the class name it is found by, the one specification type
// behind all its table roles, and its attribute to column map.
struct Resources {
  const char* application;
  const char* specificationType;
  bool insulation;
  std::map<std::string, std::string> columns;  // attribute -> column
};

// The application names serve twice: Of compares them with the class of the extended object, and
// the registration below uses them as dictionary keys. An entry added here takes part in both.
const Resources kResources[] = {
    {"KOVPiping",
     "PipingSpecification",
     true,
     {{"V_NominalSize", "NominalSize"}, {"V_OutsideDiameter", "OutsideDiameter"}}},
    {"KOVHVAC",
     "HVACSpecification",
     true,
     {{"V_Size", "EquivalentDiameter"}, {"V_Height", "Height"}, {"V_Shape", "Shape"}}},
    {"KOVRaceway",
     "RacewaySpecification",
     true,
     {{"V_NominalSize", "NominalSize"}, {"V_RealisationType", "RealisationType"}}},
};

// These roles share the application's single type, so the role in the table key is what keeps,
// say, turn and branch tables of one specification apart.
const char* const kTableRoles[] = {"TurnRules", "BranchRules", "ReducerRules",
                                   "ConnectionTechnoTable"};

class SpecResource : public KOVImplements<KOVITevSpecResource> {
  KOV_DECLARE_CLASS(SpecResource, KOVBaseUnknown)

 public:
  long GetSpecificationType(const KOVUnicodeString& role, KOVUnicodeString& type) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetSpecificationType");
    if (standInCall.Fails())
      return E_FAIL;
    const Resources* resources = Of();
    if (!resources)
      return E_FAIL;
    const std::string name = role.ToUtf8();
    if (name == "InsulationSpec") {
      if (!resources->insulation)
        return E_FAIL;
      // The insulation type is the same text for each application; the tables still differ by the
      // application in their key.
      type = KOVUnicodeString("InsulationSpecification");
      return S_OK;
    }
    for (const char* tableRole : kTableRoles)
      if (name == tableRole) {
        // For a KOVPiping object, "TurnRules" gives "PipingSpecification". For an unknown role the
        // call fails and type keeps the value it came with.
        type = KOVUnicodeString(resources->specificationType);
        return S_OK;
      }
    return E_FAIL;
  }
  long GetRuleTable(const KOVUnicodeString& type, const KOVUnicodeString& specification,
                    const KOVUnicodeString& role, KOVITevPRMTable*& table) override {
    table = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetRuleTable");
    if (standInCall.Fails())
      return E_FAIL;
    const Resources* resources = Of();
    if (!resources)
      return E_FAIL;
    // The type and role are not checked against the lists above; they only form the key. A
    // combination under which no table is alive gives E_FAIL and a null table, otherwise the
    // caller owns the reference that FindRuleTable added.
    table = FindRuleTable(
        {resources->application, type.ToUtf8(), specification.ToUtf8(), role.ToUtf8()});
    return table ? S_OK : E_FAIL;
  }
  long GetColumnOfAttribute(const KOVUnicodeString& attribute, KOVUnicodeString& column) override {
    column = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetColumnOfAttribute");
    if (standInCall.Fails())
      return E_FAIL;
    const Resources* resources = Of();
    if (!resources)
      return E_FAIL;
    // The same attribute can be known to one application and not to another: V_Size gives
    // "EquivalentDiameter" for KOVHVAC, but fails for KOVPiping with column left empty.
    auto found = resources->columns.find(attribute.ToUtf8());
    if (found == resources->columns.end())
      return E_FAIL;
    column = KOVUnicodeString(found->second);
    return S_OK;
  }

 private:
  const Resources* Of() {
    // The class name of the object this extension is attached to selects the entry, so one
    // implementation serves all the applications. The result points into the static table and must
    // not be freed; null means the class is not listed.
    const char* application = GetImpl()->IsA();
    for (const Resources& resources : kResources)
      if (std::strcmp(resources.application, application) == 0)
        return &resources;
    return nullptr;
  }
};

KOVBaseUnknown* MakeSpecResource() {
  return static_cast<KOVITevSpecResource*>(new SpecResource);
}

// Runs during static initialization to register the factory for each application. It must stay
// below kResources, whose maps are built at run time in order of definition within this source.
[[maybe_unused]] const bool registered = [] {
  for (const Resources& resources : kResources)
    KOVFillDictionary(resources.application, IID_KOVITevSpecResource, MakeSpecResource);
  return true;
}();

}  // namespace
}  // namespace KOVStandIn
