#pragma once
// What the proxies of the branch modeler share: the directions a port is taken in.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVYokProxyCommon : public KOVBaseUnknown {
 public:
  enum KOVYokPortDirection { None = 0, Along = 1, Against = 2, Both = 3 };

  // 1 once Init succeeded.
  int IsInitialized() const { return _initialized ? 1 : 0; }
  // The descriptor the routing element made from the proxy ties its control point to.
  KOVBaseUnknown* TiedObject() const { return _tied; }
  // The routing-element type (a KOVYok::Enumere::RoutingElementTypeEnum) made from it.
  virtual int RoutingElementType() const = 0;

 protected:
  KOVYokProxyCommon() = default;
  ~KOVYokProxyCommon() override = default;
  void Initialized(const KOVBaseUnknown_var& tied) {
    _tied = tied;
    _initialized = true;
  }

 private:
  KOVBaseUnknown_var _tied;
  bool _initialized = false;
};
