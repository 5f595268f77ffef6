#pragma once
// Product link services of the domain: what a product's port is joined to, and the objects
// its contextual links point to.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

class KOV_PLATFORM_API KOVTevProdLinkServices {
 public:
  // The product joined at the product's port by an engineering connection (a route for a
  // route point), with that connection, one reference each; both null, S_OK, when nothing is
  // joined there. The option is accepted and not read. E_INVALIDARG for a null product or port.
  static long GetPortConnectable(KOVBaseUnknown* product, KOVBaseUnknown* port, int option,
                                 KOVBaseUnknown*& connectedProduct, KOVBaseUnknown*& connection);
  // The product and port that the product's port drives: the other end of the first
  // engineering connection made from that port (its master end), with that connection (one
  // reference each). E_FAIL with nulls when no connection was made from there; E_INVALIDARG for
  // a null product or port.
  static long GetPortConnectedPort(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                   KOVBaseUnknown*& connectedProduct,
                                   KOVBaseUnknown*& connectedPort, KOVBaseUnknown*& connection);
  // The engineering connections at the product's port, appended in the order they were made.
  // E_INVALIDARG for a null product or port.
  static long ListPortConnections(KOVBaseUnknown* product, KOVBaseUnknown* port,
                                  KOVListValKOVBaseUnknown_var& connections);
  // The contextual links of the product's imported features, appended as three parallel
  // lists: the imported feature, the object pointed to (the source occurrence, as the
  // interface) and the source feature. S_FALSE when a link's source cannot be reached (its
  // entries are then left out); E_INVALIDARG for a null product, E_FAIL for an object that is
  // no occurrence or an interface other than KOVIPrdObject and KOVIPLMNavOccurrence.
  static long ListPointedCtxObjectsNew(KOVBaseUnknown* product, const KOVIID& iid,
                                       KOVListValKOVBaseUnknown_var& links,
                                       KOVListValKOVBaseUnknown_var& pointed,
                                       KOVListValKOVBaseUnknown_var& sources);
};
