// The engineering connections of a weld-case part that is deleted: deleted, or each replaced by
// a new connection between the same master and slave ports, with the same clocking, under the
// connection's parent or the context product.
#include "KOVIPrdObject.h"
#include "KOVITevConnectable.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdateManager.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevAsmServices.h"

using KOVL3d::Adopt;
using KOVL3d::Query;

namespace {

KOVBaseUnknown_var Held(KOVBaseUnknown* object) {
  return Adopt(object);
}

// What re-creating one connection needs, read before the connection is deleted.
struct Recreation {
  KOVIPrdObject_var parent, slave, master;
  KOVBaseUnknown_var slavePort, masterPort;
  KOVBaseUnknown_var clockingProduct;
  double angle = 0.0;
};

// Whether the connection still joins its ends (after a deletion that reported a failure).
bool StillThere(KOVBaseUnknown* connection) {
  KOVBaseUnknown *master = nullptr, *slave = nullptr;
  const long read = KOVTevAsmServices::GetMCXMasterSlave(connection, nullptr, master, slave);
  const KOVBaseUnknown_var heldMaster = Held(master), heldSlave = Held(slave);
  return SUCCEEDED(read) && heldMaster != NULL_var && heldSlave != NULL_var;
}

// How one connection is handled: re-created, left in place (its master, slave, connection
// list or clocking missing), left in place as unsound (its slave not among its master's
// connected objects, or no parent), or the work stops.
enum class Outcome { Ready, Kept, Unsound, Stop };

}  // namespace

long KOVL3dUpdateManager::DeleteAndCreateConnection(const KOVListPtrKOVBaseUnknown& connections,
                                                    const KOVBaseUnknown_var& context,
                                                    const unsigned char& deleteOnly,
                                                    KOVListPtrKOVBaseUnknown& newConnections) {
  if (connections.Size() == 0)
    return E_INVALIDARG;
  newConnections.RemoveAll();
  if (deleteOnly == 1) {
    for (int i = 1; i <= connections.Size(); ++i)
      if (connections[i])
        KOVTevAsmServices::DeleteMCX(connections[i]);
    return S_OK;
  }

  bool unsound = false;
  for (int i = 1; i <= connections.Size(); ++i) {
    KOVBaseUnknown* const connection = connections[i];
    if (!connection)
      continue;
    Recreation made;
    unsigned char flag = 0;
    KOVIPrdObject_var contextProduct;
    const Outcome outcome = [&]() {
      KOVBaseUnknown* rawParent = nullptr;
      KOVTevAsmServices::GetMCXParent(connection, rawParent);
      const KOVBaseUnknown_var parent = Held(rawParent);
      KOVBaseUnknown_var contextObject = context;
      if (contextObject == NULL_var) {
        const KOVIPrdObject_var parentProduct = Query<KOVIPrdObject>(parent);
        if (parentProduct == NULL_var)
          return parent == NULL_var ? Outcome::Unsound : Outcome::Stop;
        void* related = nullptr;
        parentProduct->GetRelatedObject(IID_KOVIPrdObject, &related);
        contextObject = Held(static_cast<KOVIPrdObject*>(related));
        if (contextObject == NULL_var)
          return Outcome::Stop;
      }
      contextProduct = Query<KOVIPrdObject>(contextObject);
      if (contextProduct == NULL_var)
        return Outcome::Stop;

      KOVBaseUnknown *rawMaster = nullptr, *rawSlave = nullptr;
      KOVTevAsmServices::GetMCXMasterSlave(connection, contextProduct, rawMaster, rawSlave);
      const KOVBaseUnknown_var master = Held(rawMaster), slave = Held(rawSlave);
      if (master == NULL_var || slave == NULL_var)
        return Outcome::Kept;

      const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(master);
      if (connectable == NULL_var)
        return Outcome::Stop;
      KOVListPtrKOVBaseUnknown ownPorts, connected, connectedPorts;
      if (FAILED(connectable->ListConnections(ownPorts, connected, connectedPorts, 1)))
        return Outcome::Stop;
      if (ownPorts.Size() == 0)
        return Outcome::Kept;
      if (connected.Size() != ownPorts.Size() || connectedPorts.Size() != ownPorts.Size())
        return Outcome::Stop;
      KOVBaseUnknown *masterPort = nullptr, *slavePort = nullptr;
      bool found = false;
      for (int k = 1; k <= connected.Size() && !found; ++k) {
        if (!connected[k])
          return Outcome::Stop;
        if (KOVComCmp(connected[k], slave)) {
          masterPort = ownPorts[k];
          slavePort = connectedPorts[k];
          found = true;
        }
      }
      // A connection whose ports cannot be found, or that has no parent, could not be made
      // again: it is kept rather than deleted.
      if (!found || parent == NULL_var)
        return Outcome::Unsound;
      if (!masterPort || !slavePort)
        return Outcome::Stop;

      KOVBaseUnknown* rawClocking = nullptr;
      const long clocked = KOVTevAsmServices::GetMCXClocking(connection, rawClocking, made.angle);
      made.clockingProduct = Held(rawClocking);
      if (FAILED(clocked) || made.clockingProduct == NULL_var)
        return Outcome::Kept;
      KOVBaseUnknown* info = nullptr;
      KOVTevAsmServices::GetMCXInfo(connection, info, flag);
      Held(info);

      // Every piece of the new connection is had before the old one goes: the products as
      // product objects, the ports as they are.
      made.parent = Query<KOVIPrdObject>(flag == 1 ? KOVBaseUnknown_var(contextProduct) : parent);
      made.slave = Query<KOVIPrdObject>(slave);
      made.slavePort = slavePort;
      made.master = Query<KOVIPrdObject>(master);
      made.masterPort = masterPort;
      if (made.parent == NULL_var || made.slave == NULL_var || made.slavePort == NULL_var ||
          made.master == NULL_var || made.masterPort == NULL_var)
        return Outcome::Stop;
      return Outcome::Ready;
    }();
    if (outcome == Outcome::Stop)
      return E_FAIL;
    if (outcome == Outcome::Unsound)
      unsound = true;
    if (outcome != Outcome::Ready)
      continue;

    // The new connection is made, with its clocking, before the old one goes, so that a
    // failure of either leaves the ports joined.
    KOVBaseUnknown* raw = nullptr;
    KOVTevAsmServices::CreateMCX(made.parent, made.slave, made.slavePort, made.master,
                                 made.masterPort, raw, 0, flag);
    const KOVBaseUnknown_var created = Held(raw);
    if (created == NULL_var)
      return E_FAIL;
    if (KOVComCmp(made.clockingProduct, made.slave))
      KOVTevAsmServices::SetMCXClocking(created, made.slave, made.slavePort, made.angle);
    else if (KOVComCmp(made.clockingProduct, made.master))
      KOVTevAsmServices::SetMCXClocking(created, made.master, made.masterPort, made.angle);
    if (FAILED(KOVTevAsmServices::DeleteMCX(connection)) && StillThere(connection)) {
      KOVTevAsmServices::DeleteMCX(created);
      continue;
    }
    created->AddRef();
    newConnections.Append(created.get());  // with a reference for the caller
  }
  return unsound ? E_FAIL : S_OK;
}
