/*
 * Answers a part's port points, port lines and discipline markers from records that SetSelectPorts
 * stores. One class implements all four interfaces and is registered under each, so a marker query
 * may land on a different instance from the one that holds the records; Marker therefore goes back
 * through KOVICluSelectPort to find them. BindSelectPorts has to run for the type first, as
 * SetSelectPorts finds the instance through the same interface.
 */
#include "tev/SelectPorts.h"

#include "KOVDictionary.h"
#include "KOVICluSelectPort.h"
#include "KOVITevHvacObj.h"
#include "KOVITevPipingObj.h"
#include "KOVITevRwyObj.h"
#include "control/Faults.h"

namespace KOVStandIn {
namespace {
class SelectPorts
    : public KOVImplements<KOVICluSelectPort, KOVITevPipingObj, KOVITevRwyObj, KOVITevHvacObj> {
  KOV_DECLARE_CLASS(SelectPorts, KOVBaseUnknown)

 public:
  long GetPortPoints(KOVBaseUnknown*, KOVListValKOVMathPoint& points, int&) override {
    KOVStandIn::StandInCall standInCall("KOVICluSelectPort::GetPortPoints");
    if (standInCall.Fails())
      return E_FAIL;
    // Points are added after whatever the caller's list already holds.
    for (const KOVMathPoint& point : _points)
      points.Append(point);
    return S_OK;
  }
  long GetPortLines(KOVBaseUnknown*, KOVListValKOVMathLine& first,
                    KOVListValKOVMathLine& second) override {
    KOVStandIn::StandInCall standInCall("KOVICluSelectPort::GetPortLines");
    if (standInCall.Fails())
      return E_FAIL;
    // The two line lists are copied independently; nothing here pairs them or checks that their
    // lengths match.
    for (const KOVMathLine& line : _first)
      first.Append(line);
    for (const KOVMathLine& line : _second)
      second.Append(line);
    return S_OK;
  }
  // The number passed is the position in _markers and must agree with the order given to
  // SetSelectPorts: markers {0, 1, 0} make only IsRacewayObject answer 1.
  unsigned char IsPipingObject() override { return Marker("KOVITevPipingObj::IsPipingObject", 0); }
  unsigned char IsRacewayObject() override { return Marker("KOVITevRwyObj::IsRacewayObject", 1); }
  unsigned char IsHvacObject() override { return Marker("KOVITevHvacObj::IsHvacObject", 2); }

  // Replaces all the records, so a second call does not add to the first. The array parameter is
  // really a pointer, so the compiler does not check that three markers are supplied.
  void Set(const std::vector<KOVMathPoint>& points, const std::vector<KOVMathLine>& first,
           const std::vector<KOVMathLine>& second, const unsigned char markers[3]) {
    _points = points;
    _first = first;
    _second = second;
    for (int k = 0; k < 3; ++k)
      _markers[k] = markers[k];
  }

 private:
  // A failed marker query answers no.
  unsigned char Marker(FaultPointName call, int k) {
    KOVStandIn::StandInCall standInCall(call);
    if (standInCall.Fails())
      return 0;
    // The records are the selection's extension's (the markers may be extensions of their own).
    KOVICluSelectPort_var select(GetImpl());
    // When another class answers the selection interface the cast gives null, and the marker reads
    // 0.
    const SelectPorts* own = dynamic_cast<SelectPorts*>(select.get());
    return own ? own->_markers[k] : 0;
  }

  std::vector<KOVMathPoint> _points;
  std::vector<KOVMathLine> _first;
  std::vector<KOVMathLine> _second;
  unsigned char _markers[3] = {0, 0, 0};
};

// Returns the object through its KOVICluSelectPort base whichever of the four interfaces it was
// registered for.
KOVBaseUnknown* MakeSelectPorts() {
  return static_cast<KOVICluSelectPort*>(new SelectPorts);
}
}  // namespace

void BindSelectPorts(const char* type) {
  KOVFillDictionary(type, IID_KOVICluSelectPort, MakeSelectPorts);
  KOVFillDictionary(type, IID_KOVITevPipingObj, MakeSelectPorts);
  KOVFillDictionary(type, IID_KOVITevRwyObj, MakeSelectPorts);
  KOVFillDictionary(type, IID_KOVITevHvacObj, MakeSelectPorts);
}

bool SetSelectPorts(KOVBaseUnknown* occurrence, const std::vector<KOVMathPoint>& points,
                    const std::vector<KOVMathLine>& first, const std::vector<KOVMathLine>& second,
                    const unsigned char markers[3]) {
  KOVICluSelectPort_var select(occurrence);
  SelectPorts* own = dynamic_cast<SelectPorts*>(select.get());
  if (!own)
    return false;
  own->Set(points, first, second, markers);
  return true;
}

}  // namespace KOVStandIn
