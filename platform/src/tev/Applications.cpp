// The application components of the piping, HVAC and raceway disciplines: bare KOVObjects of
// the application's name answer KOVITevApplication and KOVITevAppTypes.
#include <cstring>

#include "KOVDictionary.h"
#include "KOVITevAppTypes.h"
#include "KOVITevApplication.h"
#include "KOVITevObject.h"
#include "KOVParmDictionary.h"
#include "control/Faults.h"
#include "specs/SizeTables.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {

// One row per application; the component and ApplicationAttributes both answer from these rows, so
// a new discipline needs just a new row here.
struct AppDefinition {
  const char* name;
  const char* specification;  // empty: the application has none of its own
  // The name of the attribute that carries the size, not a size itself.
  const char* nominalSize;
  const char* routePortType;  // the knowledge type of its routes' PLM ports
  // Attribute names handed out by ListCompatibilityAttributes in this order.
  std::vector<const char*> compatibility;
  // Name and type of each attribute; ListAttributes creates a parameter from each pair.
  std::vector<AppAttribute> attributes;
};

// The table is built on first use, which lets the registration below read it during static
// initialization. Pointers to its rows stay valid because it is not changed afterwards.
const std::vector<AppDefinition>& Definitions() {
  static const std::vector<AppDefinition> definitions = {
      {"KOVPiping",
       "V_PipeSpecification",
       "V_NominalSize",
       "Piping_PipeXPort",
       {"V_NominalSize", "V_PipeSpecification", "V_Standard"},
       {{"V_NominalSize", "STRING"},
        {"V_PipeSpecification", "STRING"},
        {"V_Standard", "STRING"},
        {"V_Shape", "STRING"},
        {"V_Direction", "STRING"},
        {"V_SubPartType", "STRING"},
        {"V_OutsideDiameter", "LENGTH"},
        {"V_WallThickness", "LENGTH"}}},
      {"KOVHVAC",
       "V_HVACSpecification",
       "V_Size",
       "HVAC_DuctXPort",
       {"V_Size", "V_Shape"},
       {{"V_Size", "STRING"},
        {"V_HVACSpecification", "STRING"},
        {"V_Shape", "STRING"},
        {"V_Direction", "STRING"},
        {"V_SubPartType", "STRING"},
        {"V_Width", "LENGTH"},
        {"V_Height", "LENGTH"}}},
      {"KOVRaceway",
       "",
       "V_NominalSize",
       "Raceway_TrayXPort",
       {"V_NominalSize", "V_RealisationType"},
       {{"V_NominalSize", "STRING"},
        {"V_RealisationType", "STRING"},
        {"V_SubPartType", "STRING"},
        {"V_Width", "LENGTH"},
        {"V_Height", "LENGTH"}}},
  };
  return definitions;
}

// The match is exact, case included; null or an unknown name gives null.
const AppDefinition* Find(const char* application) {
  for (const AppDefinition& definition : Definitions())
    if (application && std::strcmp(definition.name, application) == 0)
      return &definition;
  return nullptr;
}

// The component stores nothing of its own: each answer is looked up by the class name of the
// object it is attached to, so one class serves all the applications in the table.
class ApplicationComponent : public KOVImplements<KOVITevApplication, KOVITevAppTypes> {
  KOV_DECLARE_CLASS(ApplicationComponent, KOVBaseUnknown)

 public:
  long GetSpecificationAttributeName(KOVUnicodeString& name) override {
    KOVStandIn::StandInCall standInCall("KOVITevApplication::GetSpecificationAttributeName");
    if (standInCall.Fails())
      return E_FAIL;
    const AppDefinition* definition = Definition();
    if (!definition)
      return E_FAIL;
    // KOVRaceway answers S_OK with an empty name, so success alone does not mean that there is a
    // specification attribute.
    name = KOVUnicodeString(definition->specification);
    return S_OK;
  }
  long GetName(KOVUnicodeString& name) override {
    KOVStandIn::StandInCall standInCall("KOVITevApplication::GetName");
    if (standInCall.Fails())
      return E_FAIL;
    // The name comes straight from the object's class, so unlike its neighbours this method needs
    // no row in the table.
    name = KOVUnicodeString(GetImpl()->IsA());
    return S_OK;
  }
  long GetNominalSizeAttributeName(KOVUnicodeString& name) override {
    KOVStandIn::StandInCall standInCall("KOVITevApplication::GetNominalSizeAttributeName");
    if (standInCall.Fails())
      return E_FAIL;
    const AppDefinition* definition = Definition();
    if (!definition)
      return E_FAIL;
    name = KOVUnicodeString(definition->nominalSize);
    return S_OK;
  }
  long ListCompatibilityAttributes(KOVListValKOVUnicodeString& names) override {
    KOVStandIn::StandInCall standInCall("KOVITevApplication::ListCompatibilityAttributes");
    if (standInCall.Fails())
      return E_FAIL;
    const AppDefinition* definition = Definition();
    if (!definition)
      return E_FAIL;
    // Names are added behind whatever the caller's list already holds; the list is not cleared.
    for (const char* name : definition->compatibility)
      names.Append(KOVUnicodeString(name));
    return S_OK;
  }
  long ListAttributeNames(const KOVUnicodeString& key, KOVListValKOVUnicodeString& names) override {
    KOVStandIn::StandInCall standInCall("KOVITevApplication::ListAttributeNames");
    if (standInCall.Fails())
      return E_FAIL;
    // These lists come from the application's resource rather than from the table. A missing
    // resource or an unknown key is no error: the call succeeds and adds nothing.
    const AppResource* resource = ExistingResource(GetImpl()->IsA());
    if (!resource)
      return S_OK;
    auto it = resource->attributeLists.find(key.ToUtf8());
    if (it != resource->attributeLists.end())
      for (const std::string& name : it->second)
        names.Append(KOVUnicodeString(name));
    return S_OK;
  }
  // Every object type of the stand-in's applications has all the application's attributes.
  long ListAttributes(const KOVUnicodeString&, KOVListValKOVUnicodeString& names,
                      KOVListValKOVBaseUnknown_var& parameters) override {
    KOVStandIn::StandInCall standInCall("KOVITevAppTypes::ListAttributes");
    if (standInCall.Fails())
      return E_FAIL;
    const AppDefinition* definition = Definition();
    if (!definition)
      return E_FAIL;
    // Both lists grow by one in each round, so when they start out equally long the name and the
    // parameter of an attribute share an index.
    for (const AppAttribute& attribute : definition->attributes) {
      names.Append(KOVUnicodeString(attribute.name));
      KOVIVrqParm* parameter = KOVParmDictionary::Create(KOVUnicodeString(attribute.name),
                                                         KOVUnicodeString(attribute.type));
      parameters.Append(KOVBaseUnknown_var(parameter));
      // The handle in the list holds its own reference, so the one received from Create is given
      // up here; without this the parameter would outlive the list.
      parameter->Release();
    }
    return S_OK;
  }

  // A valid typed object of an application is one of that application.
  long IsValidTypedObject(KOVBaseUnknown* object, unsigned char& valid) override {
    // Cleared before the first exit, so that a failing call also leaves a defined answer.
    valid = 0;
    KOVStandIn::StandInCall standInCall("KOVITevAppTypes::IsValidTypedObject");
    // A null object is a failure, whereas an object of another application gives S_OK with valid
    // at 0.
    if (standInCall.Fails() || !object)
      return E_FAIL;
    KOVITevObject_var tev(object);
    KOVUnicodeString application;
    // An object without KOVITevObject, or one that cannot tell its application, counts as not
    // valid rather than as an error.
    if (tev && SUCCEEDED(tev->GetApplicationName(application)) &&
        application == KOVUnicodeString(GetImpl()->IsA()))
      valid = 1;
    return S_OK;
  }

  long GetRoutePortTypeName(KOVUnicodeString& name) override {
    KOVStandIn::StandInCall standInCall("KOVITevAppTypes::GetRoutePortTypeName");
    if (standInCall.Fails())
      return E_FAIL;
    const AppDefinition* definition = Definition();
    if (!definition)
      return E_FAIL;
    name = KOVUnicodeString(definition->routePortType);
    return S_OK;
  }

 private:
  // Looked up anew on each call; null when the object's class has no row, which the callers turn
  // into E_FAIL.
  const AppDefinition* Definition() { return Find(GetImpl()->IsA()); }
};

// Makes a new component per call. The cast chooses the interface through which it is handed out as
// a KOVBaseUnknown.
KOVBaseUnknown* MakeApplication() {
  return static_cast<KOVITevApplication*>(new ApplicationComponent);
}

// Runs while the library's statics are initialized and binds both interfaces of each application
// to the same factory. The value itself is not read; it exists to make the lambda run.
[[maybe_unused]] const bool registered = [] {
  for (const AppDefinition& definition : Definitions()) {
    KOVFillDictionary(definition.name, IID_KOVITevApplication, MakeApplication);
    KOVFillDictionary(definition.name, IID_KOVITevAppTypes, MakeApplication);
  }
  return true;
}();

}  // namespace

// An unknown application gives a shared empty list, so the returned reference is valid in either
// case and stays so after the call.
const std::vector<AppAttribute>& ApplicationAttributes(const KOVUnicodeString& application) {
  static const std::vector<AppAttribute> none;
  // Find compares through a pointer into this string, so it needs a name that lives beyond the
  // conversion.
  const std::string name = application.ToUtf8();
  const AppDefinition* definition = Find(name.c_str());
  return definition ? definition->attributes : none;
}

}  // namespace KOVStandIn
