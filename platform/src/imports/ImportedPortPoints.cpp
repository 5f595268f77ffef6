// What an imported port tells of the route points bound to it and of its direction.
#include "control/Faults.h"
#include "imports/Imports.h"

namespace KOVStandIn {

long ImportedPort::GetExistingPortPoint(KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetExistingPortPoint");
  if (standInCall.Fails())
    return E_FAIL;
  for (const auto& [source, name] : PointingLinks()) {
    if (name != "Port")
      continue;
    KOVIL3gGeomPortPoint_var portPoint(static_cast<KOVISpecObject*>(source));
    if (portPoint != NULL_var)
      return PointBase::HandOut(source, point);
  }
  return S_FALSE;
}

long ImportedPort::GetDirectionReference(KOVISpecObject*& element) {
  element = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3dPort::GetDirectionReference");
  if (standInCall.Fails())
    return E_FAIL;
  return PointBase::HandOut(this, element);
}

}  // namespace KOVStandIn
