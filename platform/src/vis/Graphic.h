#pragma once
// The graphic side of the stand-in's model objects: every feature and occurrence keeps a show
// flag and visual properties per geometry kind and sends its notifications to the journal;
// occurrences also give a 3D representation of their geometry. Model classes take these on
// as bases (WithGraphics<...>, WithGeoVisu<...>).
#include <map>

#include "KOVI3DGeoVisu.h"
#include "KOVIGraphicProperties.h"
#include "KOVIModelEvents.h"
#include "KOVIVisProperties.h"

namespace KOVStandIn {

class GraphicState {
 public:
  long SetShow(int show);
  long GetShow(int& show) const;
  long Get(KOVVisPropertiesValues& values, int type, int geometry) const;
  long Set(const KOVVisPropertiesValues& values, int type, int geometry);
  // Journals the notification with the object it came through.
  long Dispatch(KOVBaseUnknown* object, KOVModelNotification& notification);

 private:
  int _show = 1;
  std::map<int, KOVVisPropertiesValues> _properties;  // by geometry kind
};

template <class Base>
class WithGraphics
    : public KOVImplementsOn<Base, KOVIGraphicProperties, KOVIVisProperties, KOVIModelEvents> {
 public:
  long SetShowFlag(int show) override { return _graphic.SetShow(show); }
  long GetShowFlag(int& show) override { return _graphic.GetShow(show); }
  long GetPropertiesAtt(KOVVisPropertiesValues& values, int type, int geometry, int, int) override {
    return _graphic.Get(values, type, geometry);
  }
  long SetPropertiesAtt(const KOVVisPropertiesValues& values, int type, int geometry, int,
                        int) override {
    return _graphic.Set(values, type, geometry);
  }
  long Dispatch(KOVModelNotification& notification) override {
    return _graphic.Dispatch(static_cast<KOVIModelEvents*>(this), notification);
  }

 private:
  GraphicState _graphic;
};

// The representation of an occurrence: the point features of its part and, placed by their
// positions, the representations of its children.
long MakeOccurrenceRep(KOVBaseUnknown* occurrence, KOV3DRep*& rep);

template <class Base>
class WithGeoVisu : public KOVImplementsOn<Base, KOVI3DGeoVisu> {
 public:
  long GetRep(KOV3DRep*& rep) override {
    return MakeOccurrenceRep(static_cast<KOVI3DGeoVisu*>(this), rep);
  }
};

}  // namespace KOVStandIn
