#pragma once
// How the stand-in's technological objects (occurrences, ports) give their application
// sub-objects: each area registers a maker for the interface it provides, so a new kind of
// sub-object does not touch the objects themselves.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

namespace KOVStandIn {

// Makes the sub-object of the object for the application (one reference), or null.
using TevSubObjectMaker = KOVBaseUnknown* (*)(KOVBaseUnknown* object,
                                              const KOVUnicodeString& application);

KOV_PLATFORM_API void RegisterTevSubObject(const KOVIID& iid, TevSubObjectMaker maker);
// The sub-object of an object of the application ownApplication, for the application asked
// (empty: its own): the object itself for its application object, else what the maker of the
// interface gives, queried for it; E_NOINTERFACE for another application or no maker.
KOV_PLATFORM_API long MakeTevSubObject(KOVBaseUnknown* object,
                                       const KOVUnicodeString& ownApplication,
                                       const KOVUnicodeString& application, const KOVIID& iid,
                                       void** out);

}  // namespace KOVStandIn
