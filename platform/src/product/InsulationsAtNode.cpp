// An insulated route's insulations at a node and the notice of a node's removal. The stand-in
// models no insulation objects per node: the lists come empty, and a point carries insulation
// when the builder said so; the first two are journaled.
#include <string>

#include "KOVRawCollint.h"

#include "KOVListPtrKOVBaseUnknown.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "product/Product.h"

namespace KOVStandIn {

long Occurrence::GetInsulationsAtNode(int index, KOVListPtrKOVBaseUnknown*& insulations) {
  insulations = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::GetInsulationsAtNode");
  if (standInCall.Fails())
    return E_FAIL;
  Record("KOVIL3dInsulatedRoute::GetInsulationsAtNode", {std::to_string(index)});
  insulations = new KOVListPtrKOVBaseUnknown;
  return S_OK;
}

long Occurrence::InsulationsAtRemovedNode(int index) {
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::InsulationsAtRemovedNode");
  if (standInCall.Fails())
    return E_FAIL;
  Record("KOVIL3dInsulatedRoute::InsulationsAtRemovedNode", {std::to_string(index)});
  return S_OK;
}

long Occurrence::ListInsulationsAtPoint(int index, KOVBaseUnknown*, unsigned char& found,
                                        KOVListPtrKOVBaseUnknown&, KOVListPtrKOVBaseUnknown&,
                                        KOVRawCollint&) {
  found = 0;
  KOVStandIn::StandInCall standInCall("KOVIL3dInsulatedRoute::ListInsulationsAtPoint");
  if (standInCall.Fails())
    return E_FAIL;
  for (int insulated : _insulatedPoints)
    if (insulated == index)
      found = 1;
  return S_OK;
}

}  // namespace KOVStandIn
