#pragma once
// Control of the object modeler for tests: reference counts and interfaces an object is told
// not to answer.
#include "KOVBaseUnknown.h"

namespace KOVStandIn {
// Objects alive in the process (every KOVBaseUnknown, model objects and records alike).
KOV_PLATFORM_API long LiveObjectCount();
// The object's reference count (the extended object's, for an extension).
KOV_PLATFORM_API unsigned long RefCount(KOVBaseUnknown* object);
// From now on the object does not answer the interface (nor do its extensions).
KOV_PLATFORM_API void Refuse(KOVBaseUnknown* object, const KOVIID& iid);
// The object refuses the interface to `times` queries from outside the stand-in, after letting
// `passes` of them through, then answers it again. The stand-in's own queries, made while one
// of its calls runs, are answered throughout (control/Faults.h).
KOV_PLATFORM_API void Refuse(KOVBaseUnknown* object, const KOVIID& iid, int times, int passes = 0);
// Undoes Refuse, counted or not.
KOV_PLATFORM_API void Answer(KOVBaseUnknown* object, const KOVIID& iid);
}  // namespace KOVStandIn
