#include "control/Faults.h"
#include "model/Builder.h"
#include "product/Product.h"
#include "specs/SizeTables.h"
#include "spool/Spools.h"

namespace KOVStandIn {

KOVBaseUnknown_var Builder::Spool(const std::string& alias, int mode) {
  const StandInScope standInScope;
  KOVBaseUnknown_var spool;
  spool.Attach(MakeSpool(alias, mode));
  return spool;
}

bool Builder::AddToSpool(KOVBaseUnknown* spool, KOVBaseUnknown* object) {
  const StandInScope standInScope;
  return AddSpoolMember(spool, object);
}

KOVIPLMNavOccurrence_var Builder::SpoolProduct(KOVIPLMNavOccurrence* father,
                                               const std::string& name, int mode) {
  const StandInScope standInScope;
  BindSpoolProduct("SpoolProduct");
  KOVStandIn::BindBuildPath("SpoolProduct");
  KOVIPLMNavOccurrence_var spool = Part(father, "SpoolProduct", name);
  SetSpoolProductMode(spool, mode);
  return spool;
}

void Builder::MakeGroupFactory(KOVBaseUnknown* occurrence) {
  const StandInScope standInScope;
  if (Occurrence* model = Occurrence::FromInterface(occurrence))
    BindGroupFactory(model->IsA());
}

KOVBaseUnknown_var Builder::NodeGroup(const KOVListValKOVBaseUnknown_var& occurrences) {
  const StandInScope standInScope;
  KOVBaseUnknown_var group;
  group.Attach(MakeNodeGroup(occurrences));
  return group;
}

bool Builder::MakePhysical(KOVBaseUnknown* occurrence) {
  const StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  if (!model)
    return false;
  BindPhysicalInterface(model->IsA());
  return true;
}

void Builder::SetMainApplication(bool withApplication, bool withManager) {
  KOVStandIn::SetMainApplication(withApplication, withManager);
}

void Builder::SetPLMID(KOVBaseUnknown* object, const std::string& id) {
  const StandInScope standInScope;
  KOVStandIn::SetPLMID(object, id);
}

void Builder::BindBuildPath(const std::string& type) {
  KOVStandIn::BindBuildPath(type);
}

void Builder::SetItemManagement(bool withPreference, bool active, bool withManager) {
  const StandInScope standInScope;
  KOVStandIn::SetItemManagement(withPreference, active, withManager);
}

void Builder::SetItem(KOVBaseUnknown* occurrence, int facets, bool twoDimensional,
                      const KOVListValKOVBaseUnknown_var& shown) {
  const StandInScope standInScope;
  KOVStandIn::SetItem(occurrence, facets, twoDimensional, shown);
}

}  // namespace KOVStandIn
