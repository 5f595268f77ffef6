#pragma once
// The scene of the network suites: a plant root, retrievers made as other modules make them
// (a bare KOVObject of the late type queried for KOVIL3dRetrieveNetwork), and the walk's
// lists read as the names of their objects.
#include <string>
#include <vector>

#include "KOVIL3dRetrieveNetwork.h"
#include "KOVIPrdObject.h"
#include "KOVObject.h"
#include "support/PlantScene.h"

namespace KOVTest {

// The four output lists of a walk and its secondary results, as names.
struct WalkResult {
  long rc = 0;
  std::vector<std::string> members, extremities, attached, equipmentSide, insulations, terminals;
  bool operator==(const WalkResult&) const = default;
};

inline std::vector<std::string> Names(const KOVListValKOVBaseUnknown_var& list) {
  std::vector<std::string> names;
  for (const KOVBaseUnknown_var& object : list) {
    const KOVIPrdObject_var product(object.get());
    names.push_back(product != NULL_var ? product->GetPartNumber().ToUtf8() : "?");
  }
  return names;
}

inline void PrintTo(const WalkResult& r, std::ostream* os) {
  auto join = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
      text += (text.empty() ? "" : " ") + name;
    return "[" + text + "]";
  };
  *os << "rc " << r.rc << " members " << join(r.members) << " extremities " << join(r.extremities)
      << " attached " << join(r.attached) << " equipment side " << join(r.equipmentSide)
      << " insulations " << join(r.insulations) << " terminals " << join(r.terminals);
}

// The arguments of a walk that the suites vary.
struct WalkCall {
  int mode = 1;
  unsigned char includeStart = 1;
  unsigned char stopAtOtherGroup = 0;
  unsigned char stayInStartGroup = 0;
  KOVL3dPortData* startPort = nullptr;
};

class NetworkScene : public PlantScene {
 protected:
  // A retriever of the late type, or null when the type gives none.
  static KOVIL3dRetrieveNetwork_var Retriever(const char* lateType) {
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject(lateType));
    return KOVIL3dRetrieveNetwork_var(object);
  }

  using Call = WalkCall;

  static WalkResult Walk(KOVIL3dRetrieveNetwork* retriever, KOVBaseUnknown* start,
                         const Call& call = Call()) {
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide, insulations,
        terminals;
    WalkResult result;
    result.rc = retriever->GetAllConnectedParts(
        call.mode, start, call.includeStart, 0, members, extremities, attached, equipmentSide,
        call.startPort, nullptr, call.stopAtOtherGroup, call.stayInStartGroup, 0);
    retriever->GetListOfInsulations(insulations);
    retriever->GetListOfTerminalParts(terminals);
    result.members = Names(members);
    result.extremities = Names(extremities);
    result.attached = Names(attached);
    result.equipmentSide = Names(equipmentSide);
    result.insulations = Names(insulations);
    result.terminals = Names(terminals);
    return result;
  }
};

}  // namespace KOVTest
