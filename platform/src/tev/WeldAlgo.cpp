// The stand-in's weld algorithm: the technology of a connection is what the builder set on it
// (empty otherwise), and the technology between two occurrences what it set between them.
#include "KOVTevFluidicAlgoFactory.h"

#include <map>
#include <string>
#include <utility>

#include "control/Faults.h"
#include "control/World.h"
#include "om/ImplCast.h"
#include "product/Product.h"
#include "tev/Connections.h"
#include "tev/WeldAlgo.h"

namespace KOVStandIn {
namespace {

struct Technologies {
  std::map<KOVBaseUnknown*, std::string> byConnection;  // connections are held by the registry
  std::map<std::pair<KOVBaseUnknown*, KOVBaseUnknown*>, std::string> between;
};

KOVBaseUnknown* Key(KOVBaseUnknown* object) {
  return object ? object->GetImpl() : nullptr;
}

// The product a connection end keeps for the object: its implementation, or an instance's
// occurrence. Read once for a listing, so that each connection is compared in place.
KOVBaseUnknown* EndKey(KOVBaseUnknown* object) {
  KOVBaseUnknown* impl = Key(object);
  if (Instance* instance = ImplCast<Instance>(impl))
    return static_cast<KOVIPLMNavOccurrence*>(instance->Of())->GetImpl();
  return impl;
}

class WeldAlgo : public KOVImplements<KOVITevWeldAlgo> {
  KOV_DECLARE_CLASS(WeldAlgo, KOVBaseUnknown)

 public:
  long AreConnected(KOVBaseUnknown* first, KOVBaseUnknown* second, unsigned char& joined,
                    KOVListValKOVBaseUnknown_var& connections) override {
    joined = 0;
    connections.RemoveAll();
    KOVStandIn::StandInCall standInCall("KOVITevWeldAlgo::AreConnected");
    if (standInCall.Fails() || !first || !second)
      return E_FAIL;
    KOVBaseUnknown* const other = EndKey(second);
    for (Connection* connection : ConnectionsOf(first))
      if (connection->ends[0].product == other || connection->ends[1].product == other)
        connections.Append(KOVBaseUnknown_var(connection));
    joined = connections.Size() > 0 ? 1 : 0;
    return S_OK;
  }
  long GetConnectionTechnology(KOVBaseUnknown* connection, KOVUnicodeString& technology) override {
    technology = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVITevWeldAlgo::GetConnectionTechnology");
    if (standInCall.Fails() || !connection)
      return E_FAIL;
    const Technologies* held = CurrentWorld().Existing<Technologies>();
    if (held)
      if (auto it = held->byConnection.find(Key(connection)); it != held->byConnection.end())
        technology = KOVUnicodeString(it->second);
    return S_OK;
  }
  long GetTechnologyBetween(KOVIPLMNavOccurrence* first, KOVIPLMNavOccurrence* second,
                            KOVUnicodeString& technology) override {
    technology = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVITevWeldAlgo::GetTechnologyBetween");
    if (standInCall.Fails() || !first || !second)
      return E_FAIL;
    const Technologies* held = CurrentWorld().Existing<Technologies>();
    if (held) {
      for (auto key :
           {std::make_pair(Key(first), Key(second)), std::make_pair(Key(second), Key(first))})
        if (auto it = held->between.find(key); it != held->between.end()) {
          technology = KOVUnicodeString(it->second);
          break;
        }
    }
    return S_OK;
  }
  // The stand-in prescribes that every connection of the part be made again between its
  // neighbours: the part's live connections, read against the part.
  long GetWeldRequest(KOVBaseUnknown* part, KOVListPtrKOVBaseUnknown*& connections,
                      KOVBaseUnknown_var& object, unsigned char& deleteOnly) override {
    connections = nullptr;
    object = NULL_var;
    deleteOnly = 0;
    KOVStandIn::StandInCall standInCall("KOVITevWeldAlgo::GetWeldRequest");
    if (standInCall.Fails() || !part)
      return E_FAIL;
    connections = new KOVListPtrKOVBaseUnknown;
    for (Connection* connection : ConnectionsOf(part)) {
      static_cast<KOVBaseUnknown*>(connection)->AddRef();
      connections->Append(connection);
    }
    object = part;
    return S_OK;
  }
};

}  // namespace

void SetConnectionTechnology(KOVBaseUnknown* connection, const std::string& technology) {
  if (connection)
    CurrentWorld().Get<Technologies>().byConnection[Key(connection)] = technology;
}

void SetTechnologyBetween(KOVBaseUnknown* first, KOVBaseUnknown* second,
                          const std::string& technology) {
  CurrentWorld().Get<Technologies>().between[{Key(first), Key(second)}] = technology;
}

}  // namespace KOVStandIn

long KOVTevFluidicAlgoFactory::GetWeldAlgorithm(KOVITevWeldAlgo*& algorithm) {
  algorithm = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevFluidicAlgoFactory::GetWeldAlgorithm");
  if (standInCall.Fails())
    return E_FAIL;
  algorithm = new KOVStandIn::WeldAlgo;
  return S_OK;
}
