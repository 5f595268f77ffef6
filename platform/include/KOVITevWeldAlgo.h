#pragma once
// The weld algorithm of the fluidic applications: the connection technology between two
// objects, read from the connections that join them or, with fastener bundles, from the two
// occurrences.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevWeldAlgo);

class KOV_PLATFORM_API KOVITevWeldAlgo : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevWeldAlgo, KOVBaseUnknown)

 public:
  // Whether the two objects are joined, with the connections that join them (filled anew).
  virtual long AreConnected(KOVBaseUnknown* first, KOVBaseUnknown* second, unsigned char& joined,
                            KOVListValKOVBaseUnknown_var& connections) = 0;
  // The technology of the connection (empty when it has none).
  virtual long GetConnectionTechnology(KOVBaseUnknown* connection,
                                       KOVUnicodeString& technology) = 0;
  // The technology between the two occurrences, as the fastener bundle joining them gives it.
  virtual long GetTechnologyBetween(KOVIPLMNavOccurrence* first, KOVIPLMNavOccurrence* second,
                                    KOVUnicodeString& technology) = 0;
  // What the part's deletion asks of its connections: a new list of engineering connections
  // (one reference each; the caller releases them and deletes the list), the object they are
  // read against and whether they are only to be deleted (1) or made again between the
  // neighbours (0).
  virtual long GetWeldRequest(KOVBaseUnknown* part, KOVListPtrKOVBaseUnknown*& connections,
                              KOVBaseUnknown_var& object, unsigned char& deleteOnly) = 0;
};

KOV_DECLARE_VAR(KOVITevWeldAlgo);
