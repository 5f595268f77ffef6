// The import of a part port at the start or end of a flexible route of the control-point model:
// the extremity control point gets a routing element tied to the part's port (a plain port, a
// two-point port with its offset point, or a support), and the default directional length of
// such an import.
#include "ImportSteps.h"
#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dPort.h"
#include "KOVIPLMComponent.h"
#include "KOVIPLMRepInstances.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dUpdateManager.h"
#include "KOVPLMNavHelpers.h"
#include "KOVPLMOccurrenceWrapper.h"
#include "KOVTevNewFlexMigration.h"
#include "KOVTevPortServices.h"
#include "KOVUBRTraceServices.h"
#include "KOVYokProxyCNXPort.h"
#include "KOVYokProxyCNXTwoPointsPort.h"
#include "KOVYokProxyRESupport.h"
#include "PLMIOmbVirtualObjectDescriptor.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

using Descriptor = KOVSmartPtr<PLMIOmbVirtualObjectDescriptor>;

void Trace(const char* condition, int line, const char* method = "ImportIntoFlexRoute") {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dUpdateManager", condition, line, method,
                                           "KOVL3dUpdateManager");
}

// The result of GetVODescriptor is not passed on, so callers have to test the returned pointer for
// null.
Descriptor DescriptorOf(KOVBaseUnknown* occurrence) {
  Descriptor descriptor;
  KOVPLMOccurrenceWrapper(occurrence).GetVODescriptor(Into(descriptor));
  return descriptor;
}

// The descriptor of the occurrence extended with the object; null when a step fails (rc says
// why).
Descriptor DescriptorOf(KOVBaseUnknown* occurrence, KOVBaseUnknown* object, long& rc) {
  // Both ways of returning null leave a failure code in rc: E_FAIL without a descriptor, or the
  // code of SetDescribedObject. Callers can therefore return rc as it is.
  Descriptor descriptor = DescriptorOf(occurrence);
  if (!descriptor) {
    rc = E_FAIL;
    return descriptor;
  }
  rc = descriptor->SetDescribedObject(object);
  return FAILED(rc) ? Descriptor() : descriptor;
}

}  // namespace

// Works in three stages: a descriptor of the route's extremity is built, a proxy ties it to the
// part's support or port, and the proxy replaces the routing element at the control point. The
// route is changed only in the last stage, so an earlier failure leaves its routing elements as
// they were. The lengths are optional; a null one means that no tangent length is imposed.
long KOVL3dUpdateManager::ImportIntoFlexRoute(KOVL3dPartPositionData* request,
                                              KOVL3dPortDataRoutePoint* routeExtremity,
                                              KOVIVrqParm* tangentLength1,
                                              KOVIVrqParm* tangentLength2) {
  if (!request || !routeExtremity) {
    Trace("!ipPositionData || !ipPlaceOnRoute", __LINE__);
    return E_INVALIDARG;
  }
  const KOVIPLMNavOccurrence_var routeOccurrence = ContextOf(routeExtremity);
  const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(routeOccurrence);
  if (flexible == NULL_var) {
    Trace("!qiFlexRouteOcc", __LINE__);
    return E_FAIL;
  }
  KOVIFluFlexibleRouteReference_var reference;
  flexible->GetFlexibleRouteReference(Into(reference));
  if (reference == NULL_var) {
    Trace("!srFlexRouteRef", __LINE__);
    return E_INVALIDARG;
  }
  // Only the first port of the first assignment counts; a second port in the same assignment is
  // not looked at.
  const Assigned ports = AssignedPorts(request, 1);
  const KOVIPLMNavOccurrence_var partContext = ContextOf(ports.first);
  if (!ports.first || partContext == NULL_var) {
    Trace("!srPartPort || !srPartOcc", __LINE__);
    return E_FAIL;
  }

  // The route extremity: the route's single representation and its start or end feature.
  const Descriptor extremity = DescriptorOf(routeOccurrence);
  if (!extremity)
    return E_FAIL;
  KOVBaseUnknown_var routeReference;
  KOVPLMOccurrenceWrapper(routeOccurrence).GetRelatedReference(Into(routeReference));
  const KOVIPLMRepInstances_var representations = Query<KOVIPLMRepInstances>(routeReference);
  KOVListValKOVBaseUnknown_var instances;
  const long listed =
      representations != NULL_var ? representations->ListRepInstances(instances) : E_FAIL;
  // The extremity features can be addressed only through one known representation, so zero or
  // several instances are refused. The list counts from 1, which makes instances[1] the single
  // entry.
  if (FAILED(listed) || instances.Size() != 1) {
    Trace("(((HRESULT)(hr)) < 0) || 1 != lNavEntities.Size()", __LINE__);
    return E_FAIL;
  }
  // The descriptor is a path built from the outside in: the route occurrence first, then the
  // representation instance, then the extremity feature set below as the described object.
  long rc = extremity->AddComponent(Query<KOVIPLMComponent>(instances[1]));
  if (FAILED(rc))
    return rc;
  KOVIYokControlPoint_var controlPoint;
  routeExtremity->GetControlPoint(Into(controlPoint));
  KOVIYokControlPoint_var start, end;
  reference->GetStartControlPoint(Into(start));
  reference->GetEndControlPoint(Into(end));
  KOVISpecObject_var startFeature, endFeature;
  reference->GetStartExtremity(Into(startFeature));
  reference->GetEndExtremity(Into(endFeature));
  // These getters' return codes are not read; a null output is what marks a failed one. Start and
  // end are both required, even though only one of them is used.
  if (controlPoint == NULL_var || start == NULL_var || end == NULL_var ||
      startFeature == NULL_var || endFeature == NULL_var) {
    Trace("!srCurrentCP || !srStartCP || !srEndCP || !srStartExtr || !srEndExtr", __LINE__);
    return E_FAIL;
  }
  // A control point that is not the start is taken as the end without a further test. The caller
  // must therefore pass an extremity; ImportAtFlexibleExtremity makes sure of it through
  // IsExtremityCP.
  rc = extremity->SetDescribedObject(controlPoint->IsEqual(start) ? startFeature.get()
                                                                  : endFeature.get());
  if (FAILED(rc))
    return rc;
  // Fetched only as a precondition: the last stage replaces a routing element, so the control
  // point must already have one.
  KOVIYokRoutingElement_var current;
  controlPoint->GetRoutingElement(Into(current));
  if (current == NULL_var) {
    Trace("!srCurrentRE", __LINE__);
    return E_FAIL;
  }

  KOVSmartPtr<KOVBaseUnknown> proxy;
  // A support is recognised by its occurrence, before any port is read. It is tied as a whole
  // occurrence, whereas the other parts are tied through a port object.
  if (Query<KOVISptSupportDefinitionOcc>(partContext) != NULL_var) {
    // Each negation turns a pointer into a bool, so the comparison is an exclusive or: a support
    // takes both lengths or neither. One length with a null gives false != true and so
    // E_INVALIDARG; two nulls pass and Init gets the flag 0.
    if (!tangentLength1 != !tangentLength2) {
      Trace("(ipTangentLength1 && !ipTangentLength2) || (!ipTangentLength1 && ipTangentLength2)",
            __LINE__);
      return E_INVALIDARG;
    }
    KOVIPLMNavOccurrence_var root;
    KOVPLMNavHelpers::GetRootOccurrence(partContext, Into(root));
    const Descriptor support = DescriptorOf(partContext);
    if (root == NULL_var || !support)
      return E_FAIL;
    SPTCreateRoutingPointsOptions options;
    options.first = 1;
    options.second = 1;
    const auto made = KOVL3d::Adopt(new KOVYokProxyRESupport);
    rc = made->Init(root, extremity, support, options, 1, tangentLength1 ? 1 : 0, tangentLength1,
                    tangentLength2, 0);
    if (FAILED(rc))
      return rc;
    proxy = made;
  } else {
    KOVBaseUnknown_var portObject;
    ports.first->GetPort(Into(portObject));
    // A route point may have no port object to give through GetPort; its PLM port then stands in.
    // For other classes of port the cast gives null and the test below fails.
    if (portObject == NULL_var)
      if (KOVL3dPortDataRoutePoint* routeEnd = AsRoutePoint(ports.first))
        routeEnd->GetPLMPort(Into(portObject));
    if (portObject == NULL_var) {
      Trace("!srPort", __LINE__);
      return E_FAIL;
    }
    const Descriptor port = DescriptorOf(partContext, portObject, rc);
    if (!port)
      return rc;
    KOVBaseUnknown_var geometryObject;
    KOVTevPortServices::GetPortGeometry(partContext, portObject, Into(geometryObject));
    const KOVIL3dPort_var geometry = Query<KOVIL3dPort>(geometryObject);
    if (geometry == NULL_var)
      return E_FAIL;
    // The geometry type decides between the two proxies. Only KOVL3gGeomPortPlainOffset needs the
    // second point; each other type, KOVL3gGeomPortNone included, takes the one-port proxy.
    KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
    rc = geometry->GetGeometryPortType(type);
    if (FAILED(rc))
      return rc;
    // The flag must agree with the pointer passed beside it in Init. Port proxies take the first
    // length only; tangentLength2 matters just for supports.
    const unsigned char withLength = tangentLength1 ? 1 : 0;
    if (type == KOVL3gGeomPortPlainOffset) {
      KOVISpecObject_var offsetPoint;
      geometry->GetOffsetPoint(Into(offsetPoint));
      if (offsetPoint == NULL_var)
        return E_FAIL;
      // The offset point belongs to the same part occurrence as the port, but it needs a
      // descriptor of its own because a descriptor describes one object.
      const Descriptor offset = DescriptorOf(partContext, offsetPoint, rc);
      if (!offset)
        return rc;
      const auto made = KOVL3d::Adopt(new KOVYokProxyCNXTwoPointsPort);
      // Mind the argument order: this Init takes port, offset point and extremity, while the
      // one-port proxy takes the extremity first. The flag after them is 1 for any answer of
      // TestOffsetPoint other than S_OK, S_FALSE included.
      rc =
          made->Init(port, offset, extremity, geometry->TestOffsetPoint() != S_OK ? 1 : 0,
                     withLength, KOVYokProxyCommon::Along, KOVYokProxyCommon::Both, tangentLength1);
      if (FAILED(rc))
        return rc;
      proxy = made;
    } else {
      const auto made = KOVL3d::Adopt(new KOVYokProxyCNXPort);
      rc = made->Init(extremity, port, withLength, KOVYokProxyCommon::Along,
                      KOVYokProxyCommon::Both, tangentLength1, KOVYokProxyCNXPort::BendAtTangent);
      if (FAILED(rc))
        return rc;
      proxy = made;
    }
  }
  KOVIYokRoutingElement_var element;
  // Up to here only descriptors and proxies were made. This call swaps the element at the control
  // point, where ImportRigidRoutePortIntoFlexRoute adds one instead.
  rc = reference->ReplaceRoutingElement(controlPoint, proxy, Into(element));
  if (FAILED(rc))
    return rc;
  // A success code alone is not enough: without a new element the import counts as failed and the
  // route is not rebuilt.
  if (element == NULL_var) {
    Trace("!srNewRE", __LINE__);
    return E_FAIL;
  }
  // Has to follow the replacement so that the route is computed with the new element. Its result
  // does not affect the returned S_OK.
  reference->Rebuild();
  return S_OK;
}

// Derives the length from the route's outside diameter. The output pointer must be empty on entry,
// so a length the caller already has is refused with E_INVALIDARG rather than overwritten. Since
// S_OK can come with a null length, callers must test the pointer and not just the code.
long KOVL3dUpdateManager::m_GetDefaultDirectionalLenth(KOVL3dPortDataRoutePoint* routePoint,
                                                       KOVSmartPtr<KOVIVrqParm>& length) {
  constexpr const char* method = "KOVL3dUpdateManager::m_GetDefaultDirectionalLenth";
  if (!routePoint || length) {
    Trace("!ipPlaceOnRoute || osrVrqParmLength", __LINE__, method);
    return E_INVALIDARG;
  }
  const KOVIPLMNavOccurrence_var routeOccurrence = ContextOf(routePoint);
  if (routeOccurrence == NULL_var) {
    Trace("(((HRESULT)(hr)) < 0) || !srRouteOcc", __LINE__, method);
    return E_FAIL;
  }
  // The missing pieces below leave the length to the caller: S_OK without a parameter.
  const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(routeOccurrence);
  if (flexible == NULL_var) {
    Trace("!qiFlexRouteOcc", __LINE__, method);
    return S_OK;
  }
  KOVIFluFlexibleRouteReference_var reference;
  flexible->GetFlexibleRouteReference(Into(reference));
  if (reference == NULL_var) {
    Trace("!srFlexRouteRef", __LINE__, method);
    return S_OK;
  }
  KOVIVrqParm_var diameter;
  const long read = reference->GetOutsideDiameter(Into(diameter));
  if (FAILED(read) || diameter == NULL_var) {
    Trace("(((HRESULT)(hr)) < 0) || !srVrqDiameter", __LINE__, method);
    return S_OK;
  }
  // The diameter's value is multiplied by the shared factor without a unit conversion, so the new
  // parameter is in the same unit as the diameter.
  length = KOVL3d::Adopt(
      KOVParmDictionary::CreateLength(KOVUnicodeString("DirectionalLength"),
                                      diameter->Value() * KOVL3d::kDirectionalLengthPerDiameter));
  if (!length) {
    Trace("!osrVrqParmLength", __LINE__, method);
    return E_FAIL;
  }
  return S_OK;
}

// Guards ImportIntoFlexRoute: it confirms that the route point is the start or end of a flexible
// route, settles the length and then imports. A null routeExtremity leaves the control point null
// and ends in E_FAIL.
long KOVL3dUpdateManager::ImportAtFlexibleExtremity(KOVL3dPartPositionData* request,
                                                    KOVL3dPortDataRoutePoint* routeExtremity,
                                                    KOVIVrqParm* length) {
  const KOVIFluFlexibleRouteOccHelper_var helper =
      Query<KOVIFluFlexibleRouteOccHelper>(ContextOf(routeExtremity));
  KOVIYokControlPoint_var controlPoint;
  if (routeExtremity)
    routeExtremity->GetControlPoint(Into(controlPoint));
  unsigned char isStart = 0, isEnd = 0;
  // The order of the tests matters: the helper is called only once both pointers are known to be
  // set. A successful answer with both flags 0 means a control point inside the route, which is
  // refused too.
  if (controlPoint == NULL_var || helper == NULL_var ||
      FAILED(helper->IsExtremityCP(controlPoint, isStart, isEnd)) || (!isStart && !isEnd)) {
    Trace(
        "(((HRESULT)(qiFlexRouteOccHelper->IsExtremityCP(srCurrentCP, bIsStartCP, bIsEndCP))) "
        ">= 0) && (bIsStartCP || bIsEndCP)",
        __LINE__, "ImportIntoRouteExtremity");
    // Nothing was imported: the placement must not go on as if it had been.
    return E_FAIL;
  }
  // A length given by the caller wins; the default is computed only without one and with
  // _AdjustOption set. The result of that call is not read, because a length that stays null
  // simply means an import without a tangent length.
  KOVSmartPtr<KOVIVrqParm> directional(length);
  if (!directional && _AdjustOption)
    m_GetDefaultDirectionalLenth(routeExtremity, directional);
  // The same parameter goes to both sides, which keeps the both-or-neither rule that
  // ImportIntoFlexRoute has for supports.
  return ImportIntoFlexRoute(request, routeExtremity, directional, directional);
}

// Ties the end of a rigid route to an extremity of a flexible one. The roles are fixed, unlike in
// UpdateForConnectBetweenFlxRouteAndPort: the place-on port must be the flexible end and the first
// assigned port the rigid end. The extremity descriptor is built as in ImportIntoFlexRoute, but
// the routing element is added, not replaced.
long KOVL3dUpdateManager::ImportRigidRoutePortIntoFlexRoute(KOVL3dPartPositionData* request,
                                                            KOVIVrqParm* tangentLength) {
  constexpr const char* method = "ImportRigidRoutePortIntoFlexRoute";
  if (!request) {
    Trace("!ipPositionData", __LINE__, method);
    return E_INVALIDARG;
  }
  if (request->NumberPlaceOnPorts() != 1) {
    Trace("1 != ipPositionData->NumberPlaceOnPorts()", __LINE__, method);
    return E_FAIL;
  }
  const Port placeOn = PlaceOnPort(request, 1);
  const Assigned ports = AssignedPorts(request, 1);
  KOVL3dPortDataRoutePoint* flexibleEnd = AsRoutePoint(placeOn);
  KOVL3dPortDataRoutePoint* rigidEnd = AsRoutePoint(ports.first);
  // The casts are tested first, so PortType is not called on a null port.
  if (!flexibleEnd || !rigidEnd || placeOn->PortType() != KOVL3dPortTypeExtremityNode ||
      ports.first->PortType() != KOVL3dPortTypeExtremityNode) {
    Trace(
        "locPortType != KOVL3dPortData::KOVL3dPortTypeExtremityNode || connectingType != "
        "KOVL3dPortData::KOVL3dPortTypeExtremityNode",
        __LINE__, method);
    return E_FAIL;
  }
  const KOVIPLMNavOccurrence_var rigidOccurrence = ContextOf(rigidEnd);
  const KOVIFluRouteOcc_var rigid = Query<KOVIFluRouteOcc>(rigidOccurrence);
  // Both ends are route points of the same class, so only the occurrence can tell a rigid route
  // from a flexible one.
  if (rigid == NULL_var || rigid->IsFlexibleRoute())
    return E_FAIL;
  const KOVIPLMNavOccurrence_var routeOccurrence = ContextOf(flexibleEnd);
  const KOVIFluFlexibleRouteOcc_var flexible = Query<KOVIFluFlexibleRouteOcc>(routeOccurrence);
  KOVIFluFlexibleRouteReference_var reference;
  if (flexible != NULL_var)
    flexible->GetFlexibleRouteReference(Into(reference));
  // Covers two cases at once: an occurrence that is no flexible route and a flexible route without
  // a reference.
  if (reference == NULL_var)
    return E_FAIL;

  const Descriptor extremity = DescriptorOf(routeOccurrence);
  KOVBaseUnknown_var routeReference;
  KOVPLMOccurrenceWrapper(routeOccurrence).GetRelatedReference(Into(routeReference));
  const KOVIPLMRepInstances_var representations = Query<KOVIPLMRepInstances>(routeReference);
  KOVListValKOVBaseUnknown_var instances;
  if (!extremity || representations == NULL_var ||
      FAILED(representations->ListRepInstances(instances)) || instances.Size() != 1) {
    Trace("(((HRESULT)(hr)) < 0) || 1 != lNavEntities.Size()", __LINE__, method);
    return E_FAIL;
  }
  // As in ImportIntoFlexRoute, the representation instance must be on the path before the
  // extremity feature is described.
  long rc = extremity->AddComponent(Query<KOVIPLMComponent>(instances[1]));
  if (FAILED(rc))
    return rc;
  KOVIYokControlPoint_var controlPoint, start, end;
  flexibleEnd->GetControlPoint(Into(controlPoint));
  reference->GetStartControlPoint(Into(start));
  reference->GetEndControlPoint(Into(end));
  // Start and end are each matched explicitly. A control point that equals neither leaves the
  // feature null, and the method returns E_FAIL instead of assuming the end.
  KOVISpecObject_var feature;
  if (controlPoint != NULL_var && start != NULL_var && controlPoint->IsEqual(start))
    reference->GetStartExtremity(Into(feature));
  else if (controlPoint != NULL_var && end != NULL_var && controlPoint->IsEqual(end))
    reference->GetEndExtremity(Into(feature));
  if (feature == NULL_var)
    return E_FAIL;
  rc = extremity->SetDescribedObject(feature);
  if (FAILED(rc))
    return rc;

  KOVBaseUnknown_var portObject;
  rigidEnd->GetPort(Into(portObject));
  // A rigid end without a port object is tied through its PLM port.
  if (portObject == NULL_var)
    rigidEnd->GetPLMPort(Into(portObject));
  if (portObject == NULL_var)
    return E_FAIL;
  const Descriptor port = DescriptorOf(rigidOccurrence, portObject, rc);
  if (!port)
    return rc;
  // The one-port proxy is used whatever the geometry of the rigid end, whose port type is not
  // asked for here.
  const auto proxy = KOVL3d::Adopt(new KOVYokProxyCNXPort);
  rc = proxy->Init(extremity, port, tangentLength ? 1 : 0, KOVYokProxyCommon::Along,
                   KOVYokProxyCommon::Both, tangentLength, KOVYokProxyCNXPort::BendAtTangent);
  if (FAILED(rc))
    return rc;
  KOVIYokRoutingElement_var element;
  // The return code is not read; a null element is the sign of failure, and it stops the method
  // before the rebuild.
  reference->AddRoutingElement(proxy, Into(element));
  if (element == NULL_var)
    return E_FAIL;
  reference->Rebuild();
  return S_OK;
}
