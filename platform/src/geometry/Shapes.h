#pragma once
// Wireframe shape features and the factory that a part's feature container answers for them
// (an extension of the container). The factory also keeps the temporary bodies made in the
// part for measurements until they are removed.
#include <vector>

#include "KOVIRPFFactory.h"
#include "KOVIRPFProceduralView.h"
#include "geometry/Body.h"

namespace KOVStandIn {

// A line from one point feature to another (links "Start" and "End").
class Line : public KOVImplementsOn<Feature, KOVIRPFProceduralView> {
  KOV_DECLARE_CLASS(Line, Feature)

 public:
  Line(Feature* start, Feature* end);
  long InsertInProceduralView(KOVBaseUnknown* parent, int mode, KOVISpecObject* reference) override;
};

class ShapeFactory : public KOVImplements<KOVIRPFFactory> {
  KOV_DECLARE_CLASS(ShapeFactory, KOVBaseUnknown)

 public:
  ShapeFactory() = default;
  long CreateLine(KOVISpecObject* first, KOVISpecObject* second, KOVISpecObject* support,
                  KOVBaseUnknown*& line) override;
  // The direction normal to a plane feature ("NX", "NY", "NZ"); E_INVALIDARG for another one.
  long CreateDirection(KOVISpecObject* plane, KOVBaseUnknown*& direction) override;

  // The factory of the part the feature belongs to, or null. No reference is added.
  static ShapeFactory* Of(KOVBaseUnknown* feature);
  // Keeps a reference on the body until it is removed or the part goes away.
  void Keep(Body* body);
  // Drops the kept body; false when it is not kept here.
  bool Remove(KOVBaseUnknown* body);
  int KeptCount() const { return static_cast<int>(_kept.size()); }

 protected:
  ~ShapeFactory() override;

 private:
  std::vector<Body*> _kept;  // one reference each
};

}  // namespace KOVStandIn
