#include "tev/LayoutParts.h"

#include <vector>

#include "KOVDictionary.h"
#include "KOVIL3dInsulationRoute.h"
#include "KOVIL3dPart.h"
#include "KOVITevApplication.h"
#include "KOVITevGroupable.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevLogicalLine.h"
#include "KOVITevObject.h"
#include "KOVITevRoute.h"
#include "KOVITevTechGenericServices.h"
#include "KOVObject.h"
#include "control/Faults.h"
#include "imports/Imports.h"
#include "product/Product.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {

// A logical line knows the objects that joined it by identity (not held: they hold the line).
class LogicalLine : public KOVImplements<KOVITevLogicalLine> {
  KOV_DECLARE_CLASS(LogicalLine, KOVBaseUnknown)

 public:
  explicit LogicalLine(const KOVUnicodeString& name) : _name(name) {}

  long ListObjects(KOVListPtrKOVBaseUnknown& objects, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevLogicalLine::ListObjects");
    if (standInCall.Fails())
      return E_FAIL;
    for (KOVBaseUnknown* object : _objects) {
      object->AddRef();
      objects.Append(object);
    }
    return S_OK;
  }
  void Add(KOVBaseUnknown* object) { _objects.push_back(object->GetImpl()); }

 private:
  KOVUnicodeString _name;
  std::vector<KOVBaseUnknown*> _objects;
};

// The generic technological services: a line identifier stands for itself.
class TechGenericServices : public KOVImplements<KOVITevTechGenericServices> {
  KOV_DECLARE_CLASS(TechGenericServices, KOVBaseUnknown)

 public:
  long GetLineIdentifier(KOVBaseUnknown* lineId, KOVBaseUnknown*, KOVBaseUnknown*& line) override {
    line = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevTechGenericServices::GetLineIdentifier");
    if (standInCall.Fails() || !lineId)
      return E_FAIL;
    line = lineId->GetImpl();
    line->AddRef();
    return S_OK;
  }
};

KOVBaseUnknown* MakeTechGenericServices() {
  return static_cast<KOVITevTechGenericServices*>(new TechGenericServices);
}

[[maybe_unused]] const bool techServicesBound = [] {
  KOVFillDictionary("KOVTevTechServices", IID_KOVITevTechGenericServices, MakeTechGenericServices);
  return true;
}();

class InsulationRoute : public KOVImplements<KOVIL3dInsulationRoute> {
  KOV_DECLARE_CLASS(InsulationRoute, KOVBaseUnknown)

 public:
  InsulationRoute(const KOVUnicodeString& type, double thickness)
      : _type(type), _thickness(thickness) {}

  long GetInsulationType(KOVUnicodeString& type) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulationRoute::GetInsulationType");
    if (standInCall.Fails())
      return E_FAIL;
    type = _type;
    return S_OK;
  }
  long GetThickness(double& thickness) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulationRoute::GetThickness");
    if (standInCall.Fails())
      return E_FAIL;
    thickness = _thickness;
    return S_OK;
  }

 private:
  KOVUnicodeString _type;
  double _thickness;
};

// The application of a part or route occurrence; a reference has none.
KOVUnicodeString ApplicationOf(KOVBaseUnknown* object) {
  KOVUnicodeString application;
  KOVITevObject_var tev(object);
  if (tev)
    tev->GetApplicationName(application);
  return application;
}

Feature* HolderOf(KOVBaseUnknown* object) {
  if (Product* product = Product::FromInterface(object))
    return product->Part();
  return AttributeHolder(object);
}

// The specification is the value of the application's specification attribute.
class LayoutPart : public KOVImplements<KOVIL3dPart, KOVITevGroupable> {
  KOV_DECLARE_CLASS(LayoutPart, KOVBaseUnknown)

 public:
  long GetSpecification(KOVUnicodeString& specification) override {
    specification = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVIL3dPart::GetSpecification");
    if (standInCall.Fails())
      return E_FAIL;
    const KOVUnicodeString application = ApplicationOf(GetImpl());
    if (application.IsNull())
      return S_OK;
    const std::string lateType = application.ToUtf8();
    KOVObject* component = new KOVObject(lateType.c_str());
    KOVITevApplication_var definition(static_cast<KOVBaseUnknown*>(component));
    component->Release();
    KOVUnicodeString attribute;
    if (definition)
      definition->GetSpecificationAttributeName(attribute);
    Feature* holder = HolderOf(GetImpl());
    if (!attribute.IsNull() && holder)
      holder->GetString(attribute.ToUtf8().c_str(), specification);
    return S_OK;
  }

  long ListGroups(KOVListValKOVBaseUnknown_var& groups, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevGroupable::ListGroups");
    if (standInCall.Fails())
      return E_FAIL;
    groups.Append(_groups);
    return S_OK;
  }

  // The stand-in keeps no real beside the flag; it gives 0.
  long GetRefRuleFlag(unsigned char& flag, double& value) override {
    flag = 0;
    value = 0.0;
    KOVStandIn::StandInCall standInCall("KOVIL3dPart::GetRefRuleFlag");
    if (standInCall.Fails())
      return E_FAIL;
    flag = _refRuleFlag;
    return S_OK;
  }

  void Join(KOVBaseUnknown* group) { _groups.Append(KOVBaseUnknown_var(group)); }
  void SetRefRuleFlag(unsigned char flag) { _refRuleFlag = flag; }

 private:
  KOVListValKOVBaseUnknown_var _groups;
  unsigned char _refRuleFlag = 0;
};

class TevRoute : public KOVImplements<KOVITevRoute> {
  KOV_DECLARE_CLASS(TevRoute, KOVBaseUnknown)

 public:
  long ListBranchPoints(KOVListValKOVBaseUnknown_var& points,
                        KOVListValKOVBaseUnknown_var& routes) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::ListBranchPoints");
    if (standInCall.Fails())
      return E_FAIL;
    for (const Branch& branch : _branches) {
      points.Append(branch.point);
      Occurrence* other = branch.other.Get();
      routes.Append(
          KOVBaseUnknown_var(other ? static_cast<KOVIPLMNavOccurrence*>(other) : nullptr));
    }
    return S_OK;
  }

  long ListBranches(KOVListValKOVBaseUnknown_var& branches) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::ListBranches");
    if (standInCall.Fails())
      return E_FAIL;
    KOVListValKOVBaseUnknown_var listed;
    for (const Branch& branch : _branches) {
      Occurrence* other = branch.other.Get();
      if (!other)
        continue;
      const KOVBaseUnknown_var route(static_cast<KOVIPLMNavOccurrence*>(other));
      if (!listed.Locate(route))
        listed.Append(route);
    }
    branches.Append(listed);
    return S_OK;
  }

  void Add(KOVISpecObject* point, KOVBaseUnknown* other) {
    // The other route is seen, not held: two routes that branch on each other would hold
    // each other.
    _branches.push_back(
        {KOVBaseUnknown_var(point), OccurrenceHandle(Occurrence::FromInterface(other))});
  }

 private:
  struct Branch {
    KOVBaseUnknown_var point;
    OccurrenceHandle other;
  };
  std::vector<Branch> _branches;
};

class Insulation : public KOVImplements<KOVITevInsulation> {
  KOV_DECLARE_CLASS(Insulation, KOVBaseUnknown)
};

class InsulatedPart : public KOVImplements<KOVITevInsulatedPart> {
  KOV_DECLARE_CLASS(InsulatedPart, KOVBaseUnknown)

 public:
  long ListRelatedObjects(int, KOVListPtrKOVBaseUnknown& related) override {
    KOVStandIn::StandInCall standInCall("KOVITevInsulatedPart::ListRelatedObjects");
    if (standInCall.Fails())
      return E_FAIL;
    for (const KOVBaseUnknown_var& object : _related) {
      object->AddRef();
      related.Append(object.get());
    }
    return S_OK;
  }

  void Relate(KOVBaseUnknown* object) { _related.Append(KOVBaseUnknown_var(object)); }

 private:
  KOVListValKOVBaseUnknown_var _related;
};

KOVBaseUnknown* MakeInsulation() {
  return static_cast<KOVITevInsulation*>(new Insulation);
}
KOVBaseUnknown* MakeInsulatedPart() {
  return static_cast<KOVITevInsulatedPart*>(new InsulatedPart);
}

KOVBaseUnknown* MakeLayoutPart() {
  return static_cast<KOVIL3dPart*>(new LayoutPart);
}
KOVBaseUnknown* MakeTevRoute() {
  return static_cast<KOVITevRoute*>(new TevRoute);
}

}  // namespace

void BindLayoutPartInterfaces(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVIL3dPart, MakeLayoutPart);
  KOVFillDictionary(type.c_str(), IID_KOVITevGroupable, MakeLayoutPart);
}

void BindTevRouteInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevRoute, MakeTevRoute);
}

void BindInsulationInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevInsulation, MakeInsulation);
}

void BindInsulatedPartInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevInsulatedPart, MakeInsulatedPart);
}

bool AddRelatedObject(KOVBaseUnknown* part, KOVBaseUnknown* related) {
  KOVITevInsulatedPart_var insulated(part);
  auto* model = insulated ? dynamic_cast<InsulatedPart*>(insulated.get()) : nullptr;
  if (!model || !related)
    return false;
  model->Relate(related);
  return true;
}

KOVBaseUnknown* MakeLogicalLine(const KOVUnicodeString& name) {
  return new LogicalLine(name);
}

KOVBaseUnknown* MakeInsulationRoute(const KOVUnicodeString& type, double thickness) {
  return static_cast<KOVIL3dInsulationRoute*>(new InsulationRoute(type, thickness));
}

bool JoinGroup(KOVBaseUnknown* object, KOVBaseUnknown* group) {
  KOVITevGroupable_var groupable(object);
  auto* part = groupable ? dynamic_cast<LayoutPart*>(groupable.get()) : nullptr;
  if (!part)
    return false;
  part->Join(group);
  if (auto* line = dynamic_cast<LogicalLine*>(group ? group->GetImpl() : nullptr))
    line->Add(object);
  return true;
}

bool SetRefRuleFlag(KOVBaseUnknown* object, unsigned char flag) {
  KOVIL3dPart_var layoutPart(object);
  auto* part = layoutPart ? dynamic_cast<LayoutPart*>(layoutPart.get()) : nullptr;
  if (!part)
    return false;
  part->SetRefRuleFlag(flag);
  return true;
}

bool AddBranchPoint(KOVBaseUnknown* route, KOVISpecObject* point, KOVBaseUnknown* other) {
  KOVITevRoute_var tev(route);
  auto* branches = tev ? dynamic_cast<TevRoute*>(tev.get()) : nullptr;
  if (!branches || !point)
    return false;
  branches->Add(point, other);
  return true;
}

}  // namespace KOVStandIn
