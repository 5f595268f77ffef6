#include "RigidPipe.h"

#include "SampleRoutes.h"

namespace KOVSamples {

long RigidPipe::GetGeomRoute(KOVISpecObject_var& geometricRoute) {
  return KeptGeomRoute(GetImpl(), _geometricRoute, geometricRoute);
}

long RigidPipe::SetAttributeOnNewRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&, int) {
  return S_OK;
}

}  // namespace KOVSamples
