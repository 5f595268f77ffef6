// The resize retriever: the reference size (or section) and shape read at the start, the
// attribute check of each connected object, and the classification that keeps the walk on
// objects of the reference's size.
#include "KOVEL3dRetrieveNetworkImplForResize.h"

#include "KOVDictionary.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevAttribute.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevPorts.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"
#include "KOVTevTechVariable.h"

using namespace KOVL3d;

namespace {

const KOVUnicodeString kShape("V_Shape");
const KOVUnicodeString kHeight("V_Height");
const KOVUnicodeString kWidth("V_Width");
const KOVUnicodeString kCornerRadius("V_CornerRadius");

bool Equal(const KOVUnicodeString& a, const KOVUnicodeString& b) {
  return a.Compare(b) > 0;
}

// The value of the port's attribute; false when the port gives none.
bool PortValue(KOVITevAttribute* access, const KOVUnicodeString& name, KOVUnicodeString& value) {
  // The output is written only on success, so after a false the caller's string still has its
  // former content.
  KOVIVrqParm_var parameter;
  const long rc = access->GetAttribute(name, Into(parameter));
  if (FAILED(rc) || parameter == NULL_var)
    return false;
  value = parameter->Show();
  return true;
}

}  // namespace

// Reads the reference that PortCounts and CheckAttributeOfInputPart compare with: either the
// nominal size, or height, width and corner radius when _CompareSections is set. The reference
// port wins over the start port, and the start object is used when there is neither.
long KOVEL3dRetrieveNetworkImplForResize::InitializeRetrieval(
    KOVBaseUnknown* start, KOVL3dPortData* startPort, KOVL3dPortData* referencePort,
    const KOVL3dRetrievalOptions* options) {
  _IgnoreShape = options && options->ignoreShape ? 1 : 0;
  _ParametricFilteringFlag = 0;
  int status = 0;
  KOVTevTechVariable::GetVariableStatus(KOVString("LA_KRB_ParametricPartFiltering"), status);
  _ParametricFilteringFlag = static_cast<unsigned char>(status);
  // Sections are compared only when the variable's status is exactly 1 and the application is
  // KOVHVAC. A status of 2, or another application, leaves the comparison on the nominal size,
  // although _ParametricFilteringFlag keeps the status itself.
  _CompareSections = status == 1 && Identical(_ApplicationName, "KOVHVAC") ? 1 : 0;
  KOVL3dPortData* port = referencePort ? referencePort : startPort;

  if (_CompareSections == 0) {
    if (port)
      KOVL3dAttributeServices::GetPortNominalSize(_ApplicationName, port, _NominalSizeName,
                                                  _NominalSize);
    else if (start)
      KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, start, _NominalSizeName,
                                                    _NominalSize);
  } else if (port) {
    port->GetAttributeValue(kHeight, _Height, _ApplicationName);
    port->GetAttributeValue(kWidth, _Width, _ApplicationName);
    port->GetAttributeValue(kCornerRadius, _CornerRadius, _ApplicationName);
  } else if (Query<KOVIL3dRoute>(start) != NULL_var) {
    KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, start, kHeight, _Height);
    KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, start, kWidth, _Width);
    KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, start, kCornerRadius,
                                                _CornerRadius);
  } else if (const KOVITevPorts_var ports = Query<KOVITevPorts>(start); ports != NULL_var) {
    KOVListValKOVBaseUnknown_var listed;
    // The first port stands for the whole start part, and the lists count from 1. A part whose
    // ports cannot be listed, or that has none, gives no reference section, so the initialisation
    // fails.
    if (FAILED(ports->ListPorts(_ApplicationName, listed)) || listed.Size() == 0 ||
        listed[1] == NULL_var)
      return E_FAIL;
    const KOVITevAttribute_var access = Query<KOVITevAttribute>(listed[1].get());
    if (access == NULL_var || !PortValue(access.get(), kHeight, _Height))
      return E_FAIL;
    // Only the height is required. A missing width or corner radius is accepted, since a round
    // section is compared by height alone.
    PortValue(access.get(), kWidth, _Width);
    PortValue(access.get(), kCornerRadius, _CornerRadius);
  }

  if (_IgnoreShape == 0) {
    if (port)
      port->GetAttributeValue(kShape, _Shape, _ApplicationName);
    else if (start)
      KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, start, kShape, _Shape);
  }
  return S_OK;
}

// Tells through counts whether one port fits the reference. S_OK with counts false means that the
// port was read and does not fit; E_FAIL means that a needed attribute could not be read, which
// makes CheckAttributeOfInputPart fail as a whole.
long KOVEL3dRetrieveNetworkImplForResize::PortCounts(KOVBaseUnknown* port, bool& counts) {
  counts = false;
  const KOVITevAttribute_var access = Query<KOVITevAttribute>(port);
  if (!port || access == NULL_var)
    return E_FAIL;
  KOVUnicodeString shape;
  if (_IgnoreShape == 0 && !PortValue(access.get(), kShape, shape))
    return E_FAIL;
  const bool shapeMatches = _IgnoreShape == 1 || Equal(shape, _Shape);
  if (_CompareSections == 0) {
    KOVUnicodeString size;
    if (!PortValue(access.get(), _NominalSizeName, size))
      return E_FAIL;
    counts = shapeMatches && Equal(size, _NominalSize);
    return S_OK;
  }
  const bool round = Identical(shape, "Circle");
  KOVUnicodeString height, width;
  if (!PortValue(access.get(), kHeight, height))
    return E_FAIL;
  // For a "Circle" the width is neither read nor compared, so a round port that has no width
  // attribute still gets an answer.
  if (!round && !PortValue(access.get(), kWidth, width))
    return E_FAIL;
  counts = shapeMatches && Equal(height, _Height) && (round || Equal(width, _Width));
  return S_OK;
}

// Sets matches when the walk may pass the object and keepAsMember when it stops there but the
// object still belongs to the result. Both stay 0 for supports, equipment and parts without a port
// view, which ClassifyConnectedObject turns into a stop at an extremity if it gets that far.
long KOVEL3dRetrieveNetworkImplForResize::CheckAttributeOfInputPart(KOVBaseUnknown* connected,
                                                                    unsigned char& matches,
                                                                    unsigned char& keepAsMember) {
  if (!connected)
    return E_INVALIDARG;
  matches = 0;
  keepAsMember = 0;
  if (Query<KOVIL3dRoute>(connected) != NULL_var) {
    KOVUnicodeString shape;
    if (_IgnoreShape == 0 && FAILED(KOVL3dAttributeServices::GetObjectAttribute(
                                 _ApplicationName, connected, kShape, shape)))
      return E_FAIL;
    const bool shapeMatches = _IgnoreShape == 1 || Equal(shape, _Shape);
    // A route has no ports to count here, so its own attributes are read, by the same choice
    // between section and nominal size that PortCounts makes.
    if (_CompareSections == 1) {
      KOVUnicodeString height, width, radius;
      KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, connected, kHeight, height);
      KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, connected, kWidth, width);
      KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, connected, kCornerRadius,
                                                  radius);
      matches = shapeMatches && Equal(height, _Height) && Equal(width, _Width) ? 1 : 0;
    } else {
      KOVUnicodeString name, size;
      KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, connected, name, size);
      matches = shapeMatches && Equal(size, _NominalSize) ? 1 : 0;
    }
    return S_OK;
  }
  if (Query<KOVISptSupportDefinitionOcc>(connected) != NULL_var)
    return S_OK;
  const ObjectFacts& facts = FactsOf(connected);
  if (!facts.technological)
    return E_FAIL;
  if (facts.equipment)
    return S_OK;
  const KOVITevPorts_var portsView = Query<KOVITevPorts>(connected);
  if (portsView == NULL_var)
    return S_OK;
  KOVListValKOVBaseUnknown_var ports;
  portsView->ListPorts(_ApplicationName, ports);
  int counted = 0;
  for (const KOVBaseUnknown_var& port : ports) {
    bool counts = false;
    if (FAILED(PortCounts(port.get(), counts)))
      return E_FAIL;
    counted += counts ? 1 : 0;
  }
  const int n = ports.Size();
  // Two of two ports, or two of three, give matches; one of two gives keepAsMember, as on a part
  // where the size changes. One of three, or three of four, sets neither flag.
  if (n > 0 && counted == n)
    matches = 1;
  else if (n == 2 && counted == 1)
    keepAsMember = 1;
  else if (n == 3 && counted == 2)
    matches = 1;
  return S_OK;
}

// Sorts the connected object into the lists and sets stop where the walk must not go on.
// Insulation and supports are settled first and return at once; the remaining objects need
// readable facts, then pass the attribute check and the branch check as long as nothing has
// stopped them.
long KOVEL3dRetrieveNetworkImplForResize::ClassifyConnectedObject(
    KOVBaseUnknown* current, KOVBaseUnknown*, KOVBaseUnknown* connected, KOVBaseUnknown*,
    KOVBaseUnknown_var& stop, KOVListPtrKOVBaseUnknown& stoppedInsulations,
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& extremities,
    KOVListValKOVBaseUnknown_var& attached, KOVListValKOVBaseUnknown_var& equipmentSide) {
  if (!current || !connected)
    return E_INVALIDARG;
  const ObjectFacts& connectedFacts = FactsOf(connected);
  const bool currentRoute = FactsOf(current).route;
  if (connectedFacts.insulation) {
    stop = connected;
    AppendTo(attached, connected);
    // _ListOfInsulations takes only the insulation met from a route, while attached takes it in
    // either case. CollectInsulationsOfPart keeps to the same split.
    if (currentRoute)
      AppendTo(_ListOfInsulations, connected);
    // stoppedInsulations holds raw pointers, so the entry gets a reference of its own and has to
    // be released when the list is emptied.
    connected->AddRef();
    stoppedInsulations.Append(connected);
    return S_OK;
  }
  if (Query<KOVISptSupportDefinitionOcc>(connected) != NULL_var) {
    stop = connected;
    AppendTo(attached, connected);
    return S_OK;
  }
  // As in the default classification, a name that cannot be read fails the walk.
  if (!connectedFacts.technological || !connectedFacts.named)
    return E_FAIL;
  if (!connectedFacts.equipment) {
    if (connectedFacts.unnamed)
      stop = connected;
  } else if (!currentRoute) {
    // A part that is not a route and touches equipment moves from members to equipmentSide. If it
    // is not among the members the lists no longer agree, and the walk fails.
    if (!RemoveFrom(members, current))
      return E_FAIL;
    AppendTo(equipmentSide, current);
  }
  // Equipment reaches this check with stop still unset. It gets both flags at 0 and so ends as an
  // extremity, whereas an unnamed object has already stopped and is entered in neither list here.
  if (stop == NULL_var) {
    unsigned char matches = 0;
    unsigned char keepAsMember = 0;
    if (FAILED(CheckAttributeOfInputPart(connected, matches, keepAsMember)))
      return E_FAIL;
    if (matches != 1) {
      stop = connected;
      // A part that fits on one side only, such as one with one of two ports counted, stays a
      // member although the walk ends there. Any other misfit becomes an extremity and leaves
      // members.
      if (keepAsMember == 1) {
        if (!IsListed(members, connected))
          AppendTo(members, connected);
      } else {
        AppendTo(extremities, connected);
        RemoveFrom(members, connected);
      }
    }
  }
  // Asked last, and only for an object that would otherwise be passed.
  if (stop == NULL_var && FAILED(StopAtBranchPart(connected, stop, members, extremities)))
    return E_FAIL;
  return S_OK;
}

long KOVEL3dRetrieveNetworkImplForResize::CollectInsulationsOfPart(
    int&, KOVBaseUnknown* current, const KOVIL3dRoute_var& route,
    KOVListPtrKOVBaseUnknown& insulations, KOVListValKOVBaseUnknown_var& attached) {
  // A null entry ends the collection with E_FAIL, but the insulations before it have already been
  // entered in the lists.
  for (KOVBaseUnknown* insulation : insulations) {
    if (!insulation)
      return E_FAIL;
    AppendTo(attached, insulation);
    // One sign of a route is enough: the route handed in, or a current object whose facts say so.
    if (route != NULL_var || (current && FactsOf(current).route))
      AppendTo(_ListOfInsulations, insulation);
  }
  return S_OK;
}

namespace {

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkImplForResize() {
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkImplForResize);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkImplForResize() {
  KOVFillDictionary("KOVL3dRetrieveNetworkForResize", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkImplForResize);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkImplForResize);
