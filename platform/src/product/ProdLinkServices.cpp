// The product link services over the stand-in's connection registry and its imports.
#include "KOVTevProdLinkServices.h"

#include <vector>

#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "control/Faults.h"
#include "imports/Imports.h"
#include "product/Product.h"
#include "specs/Feature.h"
#include "tev/Connections.h"

namespace {
// Stores the object in the out parameter and adds the reference the caller has to release; null
// passes through as null without an AddRef.
void HandOut(KOVBaseUnknown* object, KOVBaseUnknown*& out) {
  out = object;
  if (out)
    out->AddRef();
}
}  // namespace

// Answers only for connections in which the port is the first end, and hands out the second end.
// All outputs are cleared up front, so a failing call leaves them null. A port that is merely the
// second end of its connections gets E_FAIL, unlike in GetPortConnectable.
long KOVTevProdLinkServices::GetPortConnectedPort(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                                  KOVBaseUnknown*& connectedProduct,
                                                  KOVBaseUnknown*& connectedPort,
                                                  KOVBaseUnknown*& connection) {
  connectedProduct = connectedPort = connection = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdLinkServices::GetPortConnectedPort");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product || !port)
    return E_INVALIDARG;
  KOVStandIn::Connection* first = nullptr;
  // With the port at end 1 of the first connection and at end 0 of the second, the first is passed
  // over and the second gives the answer.
  for (KOVStandIn::Connection* atPort : KOVStandIn::ConnectionsAt(product, port))
    if (atPort->EndOf(product, port) == 0) {
      first = atPort;
      break;
    }
  if (!first)
    return E_FAIL;
  const KOVStandIn::Connection::End& other = first->ends[1];
  auto* occurrence = KOVStandIn::Occurrence::FromInterface(other.product);
  // An occurrence goes out as its KOVIPLMNavOccurrence interface; another kind of object goes out
  // as the pointer stored in the connection.
  HandOut(occurrence ? static_cast<KOVIPLMNavOccurrence*>(occurrence) : other.product,
          connectedProduct);
  HandOut(other.port.get(), connectedPort);
  HandOut(first, connection);
  return standInCall.Done(S_OK, connectedProduct, connectedPort, connection);
}

// Takes the connections of the port whichever end it is. They are appended to the caller's list,
// which is not cleared, and a port without connections is S_OK.
long KOVTevProdLinkServices::ListPortConnections(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                                 KOVListValKOVBaseUnknown_var& connections) {
  KOVStandIn::StandInCall standInCall("KOVTevProdLinkServices::ListPortConnections");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product || !port)
    return E_INVALIDARG;
  for (KOVStandIn::Connection* connection : KOVStandIn::ConnectionsAt(product, port))
    connections.Append(connection);
  return S_OK;
}

// Walks the external references of the product's part. The three lists are filled in step, so the
// entries added by one pass belong to the same link. A part without external references, or a
// product without a part, is S_OK with nothing added.
long KOVTevProdLinkServices::ListPointedCtxObjectsNew(KOVBaseUnknown* product, const KOVIID& iid,
                                                      KOVListValKOVBaseUnknown_var& links,
                                                      KOVListValKOVBaseUnknown_var& pointed,
                                                      KOVListValKOVBaseUnknown_var& sources) {
  KOVStandIn::StandInCall standInCall("KOVTevProdLinkServices::ListPointedCtxObjectsNew");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product)
    return E_INVALIDARG;
  KOVStandIn::Occurrence* occurrence = KOVStandIn::Occurrence::FromInterface(product);
  if (!occurrence)
    return E_FAIL;
  KOVStandIn::Feature* part = occurrence->Reference()->Part();
  KOVStandIn::Feature* set = part ? KOVStandIn::ExternalReferencesOf(part, false) : nullptr;
  if (!set)
    return S_OK;
  long rc = S_OK;
  for (KOVStandIn::Feature* feature : set->Children()) {
    KOVStandIn::ImportCopy* copy =
        KOVStandIn::ImportCopy::FromInterface(static_cast<KOVISpecObject*>(feature));
    if (!copy || !copy->Linked() || !copy->Contextual())
      continue;
    KOVStandIn::Occurrence* source = copy->SourceOccurrence();
    KOVStandIn::Feature* sourceFeature = copy->Source();
    // A link whose source cannot be found is skipped but remembered: three contextual links with
    // one lost source add two entries to each list and return S_FALSE.
    if (!source || !sourceFeature) {
      rc = S_FALSE;
      continue;
    }
    // The iid is the same on each pass, so an unsupported one ends the call at the first resolved
    // link, before anything is appended.
    KOVBaseUnknown_var target;
    if (iid == IID_KOVIPrdObject)
      target = static_cast<KOVIPrdObject*>(source);
    else if (iid == IID_KOVIPLMNavOccurrence)
      target = static_cast<KOVIPLMNavOccurrence*>(source);
    else
      return E_FAIL;
    links.Append(KOVBaseUnknown_var(static_cast<KOVISpecObject*>(feature)));
    pointed.Append(target);
    sources.Append(KOVBaseUnknown_var(static_cast<KOVISpecObject*>(sourceFeature)));
  }
  return rc;
}

// No connection is S_OK with both outputs null, so callers must test the pointers and not just the
// return code.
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
  // Relies on own being 0 or 1: 1 - own then picks the opposite end, ends[1] for 0 and ends[0] for
  // 1.
  const int own = found->EndOf(product, port);
  connectedProduct = found->ends[1 - own].product;
  connection = found;
  connectedProduct->AddRef();
  connection->AddRef();
  return S_OK;
}
