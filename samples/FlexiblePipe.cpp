/*
 * Fetches the pipe's geometric route through the shared cached look-up and accepts new route
 * attributes without reading any.
 */
#include "FlexiblePipe.h"

#include "SampleRoutes.h"

namespace KOVSamples {

long FlexiblePipe::GetGeomRoute(KOVISpecObject_var& geometricRoute) {
  return KeptGeomRoute(GetImpl(), _geometricRoute, geometricRoute);
}

long FlexiblePipe::SetAttributeOnNewRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&,
                                          int) {
  return S_OK;
}

}  // namespace KOVSamples
