#pragma once
// The PLM ports of a product occurrence (those its reference publishes), walked in their
// order by an iterator.
#include "KOVBaseUnknown.h"
#include "KOVIPLMPort.h"

KOV_DECLARE_IID(KOVIPLMPortIterator);

class KOV_PLATFORM_API KOVIPLMPortIterator : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMPortIterator, KOVBaseUnknown)

 public:
  // The next port (one reference for the caller) and S_OK; S_FALSE with null after the last.
  virtual long Next(KOVIPLMPort*& port) = 0;
};
KOV_DECLARE_VAR(KOVIPLMPortIterator);

KOV_DECLARE_IID(KOVIPLMPorts);

class KOV_PLATFORM_API KOVIPLMPorts : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMPorts, KOVBaseUnknown)

 public:
  // An iterator over the ports (one reference for the caller).
  virtual long EnumPorts(KOVIPLMPortIterator*& iterator) = 0;
};
KOV_DECLARE_VAR(KOVIPLMPorts);
