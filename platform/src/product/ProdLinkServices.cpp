#include "KOVTevProdLinkServices.h"

#include "control/Faults.h"
#include "tev/Connections.h"

long KOVTevProdLinkServices::GetPortConnectable(KOVBaseUnknown* product, KOVBaseUnknown* port, int,
                                                KOVBaseUnknown*& connectedProduct,
                                                KOVBaseUnknown*& connection) {
  connectedProduct = nullptr;
  connection = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdLinkServices::GetPortConnectable");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product || !port)
    return E_INVALIDARG;
  // The first live connection at the end, as they were made.
  const std::vector<KOVStandIn::Connection*> atEnd = KOVStandIn::ConnectionsAt(product, port);
  if (atEnd.empty())
    return S_OK;
  KOVStandIn::Connection* found = atEnd.front();
  const int own = found->EndOf(product, port);
  connectedProduct = found->ends[1 - own].product;
  connection = found;
  connectedProduct->AddRef();
  connection->AddRef();
  return S_OK;
}
