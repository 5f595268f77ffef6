// The workers of the placement dispatch that are not built yet. Each reports the unexpected call
// (with the indices it was given) and answers E_NOTIMPL, so that a placement reaching one fails
// visibly and changes nothing.
#include <string>

#include "KOVL3dUpdateManager.h"
#include "KOVUBRTraceServices.h"

namespace {

long NotBuilt(const std::string& call, int line) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dUpdateManager", call.c_str(), line, call.c_str(),
                                           __FILE__);
  return E_NOTIMPL;
}

std::string Indices(std::initializer_list<int> indices) {
  std::string text;
  for (int index : indices)
    text += (text.empty() ? "" : ", ") + std::to_string(index);
  return "(" + text + ")";
}

}  // namespace

long KOVL3dUpdateManager::InsertBetweenParts(KOVL3dPartPositionData*, KOVL3dPortDataTevPort*,
                                             KOVL3dPortDataTevPort*) {
  return NotBuilt("InsertBetweenParts(part port, part port)", __LINE__);
}

long KOVL3dUpdateManager::InsertBetweenRouteExtremity(KOVL3dPartPositionData*, int firstIndex,
                                                      int secondIndex) {
  return NotBuilt("InsertBetweenRouteExtremity" + Indices({firstIndex, secondIndex}), __LINE__);
}

long KOVL3dUpdateManager::InsertBranch(KOVL3dPartPositionData*, int extremityIndex,
                                       int segmentIndex) {
  return NotBuilt("InsertBranch" + Indices({extremityIndex, segmentIndex}), __LINE__);
}

long KOVL3dUpdateManager::InsertAtJunction(KOVL3dPartPositionData*, int firstIndex,
                                           int secondIndex) {
  return NotBuilt("InsertAtJunction" + Indices({firstIndex, secondIndex}), __LINE__);
}

long KOVL3dUpdateManager::InsertAtBranchJunction(KOVL3dPartPositionData*, int segmentIndex,
                                                 int firstExtremityIndex,
                                                 int secondExtremityIndex) {
  return NotBuilt(
      "InsertAtBranchJunction" + Indices({segmentIndex, firstExtremityIndex, secondExtremityIndex}),
      __LINE__);
}
