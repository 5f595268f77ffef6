#pragma once
// The geometric container of a part, answered by the part's feature container through an
// extension: it makes geometric points and keeps the temporary bodies made in the part for
// measurements until they are removed.
#include <memory>
#include <vector>

#include "KOVGeoFactory.h"

namespace KOVStandIn {

// The integer attribute of a feature that gives its kind of geometry its own number
// (KOVGmoUtilitiesBody::GetGeometryType).
inline constexpr const char* kGeometryTypeAttribute = "GmoGeometryType";

class Body;

class GeoFactory : public KOVImplements<KOVGeoFactory> {
  KOV_DECLARE_CLASS(GeoFactory, KOVBaseUnknown)

 public:
  GeoFactory();
  double GetResolution(int mode) override;
  KOVPoint* CreateCartesianPoint(const KOVMathPoint& coordinates) override;
  long Remove(KOVBaseUnknown* object, int mode) override;

  // The factory of the part the feature belongs to, or null. No reference is added.
  static GeoFactory* Of(KOVBaseUnknown* feature);
  static GeoFactory* FromInterface(KOVGeoFactory* factory) {
    return dynamic_cast<GeoFactory*>(factory);
  }
  // Reads this factory while it exists and null once it is gone: what bodies keep of it.
  const std::shared_ptr<GeoFactory*>& Handle() const { return _handle; }
  // Keeps a reference on the body until it is removed or the part goes away; the body
  // belongs to the factory from then on.
  void Keep(Body* body);
  // Drops the kept body; false when it is not kept here.
  bool Drop(KOVBaseUnknown* body);
  int KeptCount() const { return static_cast<int>(_kept.size()); }

 protected:
  ~GeoFactory() override;

 private:
  std::shared_ptr<GeoFactory*> _handle;
  std::vector<Body*> _kept;  // one reference each
};

}  // namespace KOVStandIn
