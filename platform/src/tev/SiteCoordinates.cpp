// The site reference system converter: absolute coordinates less the site origin, one text
// per axis of the system ("%g", millimetres).
#include "KOVObject.h"
#include "KOVSrsInstantiateService.h"
#include "control/Faults.h"
#include "control/World.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {

struct SiteSystem {
  KOVMathPoint origin;
  int axes = 3;
};

// The current world's: a fresh Model starts at the global origin.
SiteSystem& Site() {
  return CurrentWorld().Get<SiteSystem>();
}

class SrsCoordinateConverter : public KOVImplements<KOVISrsCoordinateConverter> {
  KOV_DECLARE_CLASS(SrsCoordinateConverter, KOVBaseUnknown)

 public:
  long ConvertToSrsCoordinates(const KOVMathPoint& point, KOVListValKOVUnicodeString& coordinates,
                               KOVBaseUnknown*& system) override {
    system = nullptr;
    KOVStandIn::StandInCall standInCall("KOVISrsCoordinateConverter::ConvertToSrsCoordinates");
    if (standInCall.Fails())
      return E_FAIL;
    const SiteSystem& site = Site();
    const double values[3] = {point.GetX() - site.origin.GetX(), point.GetY() - site.origin.GetY(),
                              point.GetZ() - site.origin.GetZ()};
    // Axes beyond the three of space (a site elevation datum) read 0.
    for (int axis = 0; axis < site.axes; ++axis)
      coordinates.Append(KOVUnicodeString::FromNum(axis < 3 ? values[axis] : 0.0, "%g"));
    system = new KOVObject("KOVSrsSystem");
    return S_OK;
  }
};

}  // namespace

void SetSiteSystem(const KOVMathPoint& origin, int axes) {
  Site().origin = origin;
  Site().axes = axes;
}

void GetSiteSystem(KOVMathPoint& origin, int& axes) {
  origin = Site().origin;
  axes = Site().axes;
}

}  // namespace KOVStandIn

long KOVSrsInstantiateService::CreateSrsCoordinateConverter(
    KOVISrsCoordinateConverter*& converter) {
  converter = nullptr;
  KOVStandIn::StandInCall standInCall("KOVSrsInstantiateService::CreateSrsCoordinateConverter");
  if (standInCall.Fails())
    return E_FAIL;
  converter = new KOVStandIn::SrsCoordinateConverter;
  return standInCall.Done(S_OK, converter);
}
