// The physical-in-logical retriever: the start's logical line, the attribute check of mode 5,
// the stops at equipment, related objects and objects outside the line, and the trimming of
// the members to the path explored last. Unexpected failures are traced.
#include "KOVEL3dRetrieveNetworkForPhyInLogDrivenPart.h"

#include "KOVDictionary.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevAttribute.h"
#include "KOVITevGroupable.h"
#include "KOVITevLogicalLine.h"
#include "KOVITevPhysical.h"
#include "KOVITevPorts.h"
#include "KOVITevTechGenericServices.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"
#include "KOVUBRTraceServices.h"

using namespace KOVL3d;

namespace {

const KOVUnicodeString kShape("V_Shape");

// Traces the failed condition of the method and gives E_FAIL.
long Traced(const char* condition, int line, const char* method) {
  // __FILE__ can be taken here because the callers sit in this same file. The line cannot: it has
  // to come from the macro below, or the trace would name this line for every failure.
  KOVUBRTraceServices::DumpUnexpectedError("", condition, line, method, __FILE__);
  return E_FAIL;
}
#define KOV_L3D_TRACED(condition, method) Traced(condition, __LINE__, method)

// These names are plain text handed to the trace, so renaming a method or the class means changing
// them by hand; the compiler will not notice a stale one.
constexpr const char* kLineInfo =
    "KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::GetPartLineIDInformation";
constexpr const char* kCheck =
    "KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::CheckAttributeOfInputPart";
constexpr const char* kUpdate =
    "KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::UpdateDataMembersSpecific";
constexpr const char* kTrim = "KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::RemoveUselessMembers";
constexpr const char* kAttached =
    "KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::RemoveUselessSupportsAndInsulation";

bool Equal(const KOVUnicodeString& a, const KOVUnicodeString& b) {
  return a.Compare(b) > 0;
}

// Scans the list from the front and compares by Identity rather than by pointer, because two
// interface pointers to one object may differ. Null entries are skipped, and an empty list gives
// false.
bool InLine(const KOVListPtrKOVBaseUnknown& line, KOVBaseUnknown* object) {
  for (KOVBaseUnknown* member : line)
    if (member && Identity(member) == Identity(object))
      return true;
  return false;
}

}  // namespace

KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::~KOVEL3dRetrieveNetworkForPhyInLogDrivenPart() {
  _IgnoreShape = 0;
  ReleaseLineMembers();
}

// The list holds raw pointers that carry a reference each, so the entries are released before
// RemoveAll; clearing the list alone would leak them. The destructor relies on this, as no smart
// pointer does it.
void KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::ReleaseLineMembers() {
  for (KOVBaseUnknown* member : _ListPUnkLineIdMembers)
    if (member)
      member->Release();
  _ListPUnkLineIdMembers.RemoveAll();
}

// Finds the logical line in steps: the object's occurrence, its first group, the line identifier
// that the technological services give for that group and occurrence, and last the objects listed
// by that line. A null object is refused before lineMembers is touched; after that the old content
// is gone, whatever the outcome.
long KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::GetPartLineIDInformation(
    KOVBaseUnknown* object, KOVListPtrKOVBaseUnknown& lineMembers) {
  if (!object)
    return E_INVALIDARG;
  // The caller's list may still hold the references of an earlier lookup, so they are given back
  // before the list is refilled.
  for (KOVBaseUnknown* member : lineMembers)
    if (member)
      member->Release();
  lineMembers.RemoveAll();
  long rc = S_OK;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object, &rc);
  if (FAILED(rc) || occurrence == NULL_var)
    return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kLineInfo);
  const KOVITevGroupable_var groupable = Query<KOVITevGroupable>(occurrence.get());
  if (groupable == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var groups;
  if (FAILED(groupable->ListGroups(groups, 0)))
    return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kLineInfo);
  // An object in no group is not an error and is not traced. S_FALSE passes a FAILED test, so a
  // caller has to look at the size of lineMembers to learn that nothing was found.
  if (groups.Size() == 0)
    return S_FALSE;
  if (groups[1] == NULL_var)
    return KOV_L3D_TRACED("0 == pIUnkCurrentLineID", kLineInfo);

  KOVBaseUnknown_var component = Adopt<KOVBaseUnknown>(new KOVObject("KOVTevTechServices"));
  const KOVITevTechGenericServices_var services =
      Query<KOVITevTechGenericServices>(component.get());
  if (services == NULL_var)
    return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kLineInfo);
  KOVBaseUnknown_var line;
  const long found = services->GetLineIdentifier(groups[1].get(), occurrence.get(), Into(line));
  if (FAILED(found) || line == NULL_var)
    return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kLineInfo);
  const KOVITevLogicalLine_var logical = Query<KOVITevLogicalLine>(line.get());
  if (logical == NULL_var)
    return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kLineInfo);
  // A line that lists no objects counts as a failure, so S_OK from this method means at least one
  // member.
  if (FAILED(logical->ListObjects(lineMembers, 2)) || lineMembers.Size() < 1)
    return KOV_L3D_TRACED("( (((HRESULT)(hr)) < 0) ) || ( 1 > iListloglineObjects )", kLineInfo);
  return S_OK;
}

// Sets the options, the start's group, the reference size and shape, and the members of the
// start's line. CheckAttributeOfInputPart reads its reference values from here and
// UpdateDataMembersSpecific its line, so this has to run before the walk.
long KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::InitializeRetrieval(
    KOVBaseUnknown* start, KOVL3dPortData* startPort, KOVL3dPortData* referencePort,
    const KOVL3dRetrievalOptions* options) {
  _IgnoreShape = options && options->ignoreShape ? 1 : 0;
  _StopAtOtherGroup = options && options->stopAtOtherGroup ? 1 : 0;
  _StayInStartGroup = options && options->stayInStartGroup ? 1 : 0;
  _RetrievalStopped = 0;
  if (!start)
    return E_INVALIDARG;
  KOVBaseUnknown_var group;
  if (FAILED(GroupOf(start, group)))
    return E_FAIL;
  // As in the default initialisation, a start without a group leaves none.
  _hUnkStartGroup = group;

  // The reference port wins over the start port; with neither, size and shape are read from the
  // start object itself. The call also fills _NominalSizeName, the attribute name under which the
  // ports of connected parts are later asked for their size.
  KOVL3dPortData* port = referencePort ? referencePort : startPort;
  if (port)
    KOVL3dAttributeServices::GetPortNominalSize(_ApplicationName, port, _NominalSizeName,
                                                _NominalSize);
  else
    KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, start, _NominalSizeName,
                                                  _NominalSize);
  if (_IgnoreShape == 0) {
    if (port)
      port->GetAttributeValue(kShape, _Shape, _ApplicationName);
    else
      KOVL3dAttributeServices::GetObjectAttribute(_ApplicationName, start, kShape, _Shape);
  }
  // The result is not checked: a start without a group must not fail the initialisation. If the
  // list stays empty, UpdateDataMembersSpecific looks the line up again from the current object.
  GetPartLineIDInformation(start, _ListPUnkLineIdMembers);
  return S_OK;
}

// Answers through two flags, both 0 unless set below. A route is judged by its own size and shape;
// another part is judged by its ports, where matches needs all of them to count and keepAsMember
// needs at least one. S_OK with both flags at 0 is a regular answer, given for supports, equipment
// and parts without a port view.
long KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::CheckAttributeOfInputPart(
    KOVBaseUnknown* connected, unsigned char& matches, unsigned char& keepAsMember) {
  if (!connected)
    return E_INVALIDARG;
  matches = 0;
  keepAsMember = 0;
  if (Query<KOVIL3dRoute>(connected) != NULL_var) {
    KOVUnicodeString name, size, shape;
    KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, connected, name, size);
    if (_IgnoreShape == 0 && FAILED(KOVL3dAttributeServices::GetObjectAttribute(
                                 _ApplicationName, connected, kShape, shape)))
      return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kCheck);
    matches = Equal(size, _NominalSize) && (_IgnoreShape == 1 || Equal(shape, _Shape)) ? 1 : 0;
    return S_OK;
  }
  // Tested before the facts are asked for, so that a support which is not technological gets S_OK
  // with both flags at 0 instead of the traced failure below.
  if (Query<KOVISptSupportDefinitionOcc>(connected) != NULL_var)
    return S_OK;
  const ObjectFacts& facts = FactsOf(connected);
  if (!facts.technological)
    return KOV_L3D_TRACED("(static_cast<KOVBaseUnknown*>(nullptr)) == hTevObj", kCheck);
  if (facts.equipment)
    return S_OK;
  const KOVITevPorts_var portsView = Query<KOVITevPorts>(connected);
  if (portsView == NULL_var)
    return S_OK;
  KOVListValKOVBaseUnknown_var ports;
  portsView->ListPorts(_ApplicationName, ports);
  int counted = 0;
  for (const KOVBaseUnknown_var& port : ports) {
    // One port that is null or cannot be read fails the whole check, since a skipped port would
    // distort the comparison of counted with the number of ports.
    if (port == NULL_var)
      return KOV_L3D_TRACED("NULL_var == hPort", kCheck);
    const KOVITevAttribute_var access = Query<KOVITevAttribute>(port.get());
    if (access == NULL_var)
      return KOV_L3D_TRACED("NULL_var == hAttribute", kCheck);
    KOVIVrqParm_var sizeParameter, shapeParameter;
    const long sized = access->GetAttribute(_NominalSizeName, Into(sizeParameter));
    if (FAILED(sized) || sizeParameter == NULL_var)
      return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kCheck);
    bool counts = Equal(sizeParameter->Show(), _NominalSize);
    // The shape is asked for only when it matters, so with _IgnoreShape at 1 a port without that
    // attribute does not fail the check.
    if (_IgnoreShape == 0) {
      const long shaped = access->GetAttribute(kShape, Into(shapeParameter));
      if (FAILED(shaped) || shapeParameter == NULL_var)
        return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kCheck);
      counts = counts && Equal(shapeParameter->Show(), _Shape);
    }
    counted += counts ? 1 : 0;
  }
  // With three ports, three counted give matches and one or two give keepAsMember. The size test
  // keeps a part without ports from matching, as 0 counted would equal 0 ports.
  if (ports.Size() > 0 && counted == ports.Size())
    matches = 1;
  else if (counted > 0)
    keepAsMember = 1;
  return S_OK;
}

// Decides whether the walk stops at the connected object, in a fixed order: equipment, then a
// related object, then absence from the line. The first case that applies sets stop and takes the
// object out of members; if none does, stop is left as it came in.
long KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::UpdateDataMembersSpecific(
    KOVBaseUnknown* current, KOVBaseUnknown*, KOVBaseUnknown* connected, KOVBaseUnknown*,
    KOVBaseUnknown_var& stop, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities) {
  if (!connected || !current)
    return E_INVALIDARG;
  const ObjectFacts& facts = FactsOf(connected);
  if (!facts.technological)
    return KOV_L3D_TRACED("NULL_var == hTevObj", kUpdate);
  // Equipment is settled before the line is needed, so it works even when no line can be found.
  // This branch leaves _RetrievalStopped alone, unlike the two stops further down.
  if (facts.equipment) {
    stop = connected;
    RemoveFrom(members, connected);
    if (!IsListed(extremities, connected))
      AppendTo(extremities, connected);
    return S_OK;
  }
  // Second chance for a start whose line was not found. The members found from the current object
  // then serve for the rest of the walk, because a filled list is not looked up again.
  if (_ListPUnkLineIdMembers.Size() == 0)
    GetPartLineIDInformation(current, _ListPUnkLineIdMembers);
  if (_ListPUnkLineIdMembers.Size() == 0)
    return KOV_L3D_TRACED("0 >= _ListPUnkLineIdMembers.Size()", kUpdate);
  const KOVITevPhysical_var physical = Query<KOVITevPhysical>(connected);
  if (physical == NULL_var)
    return KOV_L3D_TRACED("NULL_var == hPhysical", kUpdate);
  KOVBaseUnknown_var related;
  physical->GetRelatedObject(Into(related));
  // A physical part with a related object is an end of the network: it goes into extremities once,
  // even if it is reached again over another connection.
  if (related != NULL_var) {
    _RetrievalStopped = 1;
    RemoveFrom(members, connected);
    if (!IsListed(extremities, connected))
      AppendTo(extremities, connected);
    stop = connected;
    return S_OK;
  }
  // An object outside the line stops the walk and leaves members, but is not entered in
  // extremities here.
  if (!InLine(_ListPUnkLineIdMembers, connected)) {
    stop = connected;
    RemoveFrom(members, connected);
    _RetrievalStopped = 1;
  }
  return S_OK;
}

long KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::RemoveUselessMembers(
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& attached,
    KOVBaseUnknown_var object) {
  // The callback leads the shared trimming back to this class's
  // RemoveUselessSupportsAndInsulation, so that a missing part list is traced under this class's
  // name. There is no default case: a new Trim value would fall through to S_OK.
  switch (TrimMembersAfter(
      members, attached, object,
      [this](KOVBaseUnknown_var& member, KOVListValKOVBaseUnknown_var& fromAttached) {
        return RemoveUselessSupportsAndInsulation(member, fromAttached);
      })) {
    case Trim::NotListed:
      return KOV_L3D_TRACED("LocationinList <= 0", kTrim);
    case Trim::AttachedUnread:
      return KOV_L3D_TRACED("(((HRESULT)(hr)) < 0)", kTrim);
    case Trim::Done:
      break;
  }
  return S_OK;
}

long KOVEL3dRetrieveNetworkForPhyInLogDrivenPart::RemoveUselessSupportsAndInsulation(
    KOVBaseUnknown_var& member, KOVListValKOVBaseUnknown_var& attached) {
  // RemoveAttachedOf reports a missing part list through this flag. It is looked at before rc, so
  // that case ends in a traced E_FAIL whatever rc says; other results are passed on untraced.
  bool noPartList = false;
  const long rc = RemoveAttachedOf(member, attached, noPartList);
  if (noPartList)
    return KOV_L3D_TRACED("0 == pListPartsOnRoute", kAttached);
  return rc;
}

namespace {

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkForPhyInLogDrivenPart() {
  // The pointer goes through KOVIL3dRetrieveNetwork first, so what is returned is the base of the
  // very interface that is registered with this function below.
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkForPhyInLogDrivenPart);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkForPhyInLogDrivenPart() {
  // The late type is spelled without the E of the class name. It is a lookup key, so changing it
  // breaks whoever creates the retriever by that name.
  KOVFillDictionary("KOVL3dRetrieveNetworkForPhyInLogDrivenPart", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkForPhyInLogDrivenPart);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkForPhyInLogDrivenPart);
