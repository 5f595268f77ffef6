// The piping application's connection factory, bound to the late type "KOVPiping"; every
// discipline's connections go through it.
#include "KOVDictionary.h"
#include "KOVITevConnectionFactory.h"
#include "control/Faults.h"
#include "tev/Connections.h"

namespace KOVStandIn {
namespace {

// Answers connection requests by passing them to the current world's connection registry, so the
// object has no state of its own. Each method first opens a StandInCall and returns E_FAIL when
// that call is told to fail, before it checks arguments or touches the registry. The methods that
// change connections return their result through Done.
class ConnectionFactory : public KOVImplements<KOVITevConnectionFactory> {
  KOV_DECLARE_CLASS(ConnectionFactory, KOVBaseUnknown)

 public:
  long CanConnect(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                  KOVBaseUnknown* portB, unsigned char& accepted) override {
    // Cleared before any return, so a failed call also leaves 0. A refused pair is no error: it
    // gives S_OK with 0.
    accepted = 0;
    KOVStandIn::StandInCall standInCall("KOVITevConnectionFactory::CanConnect");
    if (standInCall.Fails())
      return E_FAIL;
    if (!productA || !portA || !productB || !portB)
      return E_INVALIDARG;
    accepted = MayConnect(productA, portA, productB, portB) ? 1 : 0;
    return S_OK;
  }

  long IsConnected(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                   KOVBaseUnknown* portB, unsigned char& connected) override {
    connected = 0;
    KOVStandIn::StandInCall standInCall("KOVITevConnectionFactory::IsConnected");
    if (standInCall.Fails())
      return E_FAIL;
    if (!productA || !portA || !productB || !portB)
      return E_INVALIDARG;
    // The order of the ends does not matter, because a connection is listed under both.
    connected = Joined(productA, portA, productB, portB) ? 1 : 0;
    return S_OK;
  }

  // The parent is not kept: the stand-in's connections belong to no assembly.
  long CreateConnection(KOVBaseUnknown*, KOVBaseUnknown* productA, KOVBaseUnknown* portA,
                        KOVBaseUnknown* productB, KOVBaseUnknown* portB, unsigned char clocking,
                        KOVBaseUnknown*& connection, const double& gap,
                        unsigned char masterSlave) override {
    connection = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevConnectionFactory::CreateConnection");
    if (standInCall.Fails())
      return E_FAIL;
    // Null arguments are refused here too, so they give E_FAIL and not E_INVALIDARG. An existing
    // connection is not looked for: the same call made twice adds two.
    if (!MayConnect(productA, portA, productB, portB))
      return E_FAIL;
    connection = AddConnection(productA, portA, productB, portB, gap, clocking, masterSlave, 0);
    // The registry keeps the creation's reference, so the caller needs one of its own to release.
    connection->AddRef();
    return standInCall.Done(S_OK, connection);
  }

  long RemoveConnections(KOVBaseUnknown* product, KOVBaseUnknown* port) override {
    KOVStandIn::StandInCall standInCall("KOVITevConnectionFactory::RemoveConnections");
    if (standInCall.Fails())
      return E_FAIL;
    if (!product || !port)
      return E_INVALIDARG;
    // This must be a copy, since RemoveConnection erases from the registry's own list during the
    // loop.
    const std::vector<Connection*> atEnd = ConnectionsAt(product, port);
    for (Connection* connection : atEnd)
      RemoveConnection(connection);
    return standInCall.Done(atEnd.empty() ? S_FALSE : S_OK);
  }

  long SetGap(KOVBaseUnknown* connection, const double& gap) override {
    KOVStandIn::StandInCall standInCall("KOVITevConnectionFactory::SetGap");
    if (standInCall.Fails())
      return E_FAIL;
    Connection* model = Connection::FromInterface(connection);
    // A caller may still hold a connection after its removal, when it has no ends left.
    if (!model || !model->live)
      return E_INVALIDARG;
    model->gap = gap;
    return standInCall.Done(S_OK);
  }
};

KOVBaseUnknown* MakeConnectionFactory() {
  return static_cast<KOVITevConnectionFactory*>(new ConnectionFactory);
}

// Initializing this constant runs the registration; the comma expression only supplies its value.
[[maybe_unused]] const bool registered =
    (KOVFillDictionary("KOVPiping", IID_KOVITevConnectionFactory, &MakeConnectionFactory), true);

}  // namespace
}  // namespace KOVStandIn
