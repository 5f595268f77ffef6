#pragma once
// Product link services of the domain: what a product's port is joined to.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVTevProdLinkServices {
 public:
  // The product joined at the product's port by an engineering connection (a route for a
  // route point), with that connection, one reference each; both null, S_OK, when nothing is
  // joined there. The option is accepted and not read. E_INVALIDARG for a null product or port.
  static long GetPortConnectable(KOVBaseUnknown* product, KOVBaseUnknown* port, int option,
                                 KOVBaseUnknown*& connectedProduct, KOVBaseUnknown*& connection);
};
