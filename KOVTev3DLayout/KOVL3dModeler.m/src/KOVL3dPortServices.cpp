/*
 * Creates ports on a part, cuts the import link behind a point, changes the rotation of port axis
 * systems, and tells whether an imported point comes from a port or from a port's offset point.
 * The entry points keep no state between calls and do not build on each other; what they have in
 * common sits in the small helpers of the unnamed namespaces. Those helpers answer with an empty
 * handle when an object is of the wrong kind, so a caller tests the handle and not a code. Port
 * creation is the one long sequence: check arguments and names, build the axis system, put the
 * port on it, then publish the offset point.
 */
#include "KOVL3dPortServices.h"

#include "KOVIL3dAxisSystemFactory.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVILinkableObject.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIMfBRep.h"
#include "KOVIMmiImportExtLink.h"
#include "KOVIPLMComponent.h"
#include "KOVIPLMPort.h"
#include "KOVIRPFPointBetween.h"
#include "KOVIRPFPointCenter.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIRPFPointOnPlane.h"
#include "KOVIRPFPointOnSurface.h"
#include "KOVIRPFPointTangent.h"
#include "KOVIRPFProject.h"
#include "KOVIStructureAnalyse.h"
#include "KOVITevLifeCycleServices.h"
#include "KOVITevObject.h"
#include "KOVITevPhysReference.h"
#include "KOVITevPort.h"
#include "KOVITevPorts.h"
#include "KOVIType.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dTolerances.h"
#include "KOVL3gFeatureServices.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathConstants.h"
#include "KOVOmxQI.h"
#include "KOVTevPLMObjServices.h"
#include "KOVTevPLMServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevRepServices.h"
#include "PLMIOmbVirtualObjectDescriptor.h"
#include "PLMIPublication.h"
#include "PLMIPublications.h"

using KOVL3d::Guarded;
using KOVL3d::HandOut;
using KOVL3d::Into;

namespace {
// Knowledge types of a new port, by application.
struct PortKnowledgeType {
  const char* application;
  const char* type;
};
// The application name is the key. An application without a row here gets no port, because
// CreatePort refuses it before it touches the part.
constexpr PortKnowledgeType kPortKnowledgeTypes[] = {
    {"KOVPiping", "Piping_Port"},
    {"KOVHVAC", "HVAC_PartPort"},
    {"KOVRaceway", "Raceway_PartPort"},
};
// Knowledge type of a port's published offset point.
constexpr const char* kOffsetKnowledgeType = "WQNPort";

// Exact comparison against each row; the first match wins. The result points into the constant
// table, so nobody releases it, and null means that the application is unknown.
const char* KnowledgeTypeOf(const KOVUnicodeString& application) {
  for (const PortKnowledgeType& entry : kPortKnowledgeTypes)
    if (application == KOVUnicodeString(entry.application))
      return entry.type;
  return nullptr;
}

// The object as a contextual import, or empty.
KOVIMechanicalImportInternal_var ContextualImportOf(KOVBaseUnknown* object) {
  // An object that is no import and an import that is not contextual give the same empty result,
  // so callers need a single test before they cut a link.
  KOVIMechanicalImportInternal_var import = object;
  if (import && import->IsContextualImport() == 1)
    return import;
  return NULL_var;
}

// The descriptor of an object of the component, made with an empty component path.
PLMIOmbVirtualObjectDescriptor_var DescriptorOf(KOVIPLMComponent* component,
                                                KOVILinkableObject* object) {
  // The result code of MakeDescriptor is not read. A missing argument and a failed call both show
  // as an empty descriptor, which CreatePort tests.
  PLMIOmbVirtualObjectDescriptor_var made;
  const KOVListValKOVBaseUnknown_var noPath;
  if (component && object)
    PLMIOmbVirtualObjectDescriptor::MakeDescriptor(noPath, component, object, Into(made));
  return made;
}

// The element a point built on one is built on: the first kind that matches gives it.
KOVISpecObject_var BuiltOnElement(KOVBaseUnknown* point) {
  // For a point between two others just the first point is followed. A point of none of these
  // kinds leaves the element empty. Points on a curve are absent because BreakLink handles them
  // before it comes here.
  KOVISpecObject_var element;
  if (KOVIRPFPointCenter_var center = point)
    center->GetCurve(Into(element));
  else if (KOVIRPFPointBetween_var between = point)
    between->GetFirstPoint(Into(element));
  else if (KOVIRPFPointOnPlane_var onPlane = point)
    onPlane->GetPlane(Into(element));
  else if (KOVIRPFPointTangent_var tangent = point)
    tangent->GetCurve(Into(element));
  else if (KOVIRPFPointOnSurface_var onSurface = point)
    onSurface->GetSurface(Into(element));
  return element;
}

// The rotation parameter of an axis system, or empty.
KOVIVrqParm_var RotationOf(KOVBaseUnknown* axis) {
  KOVIMf3DAxisSystem_var system = axis;
  if (!system)
    return NULL_var;
  // The result code is not read: an axis system that cannot give its parameter yields an empty
  // handle, the same answer as an object that is no axis system.
  KOVIVrqParm_var parameter;
  system->GetRotationParameter(Into<KOVBaseUnknown>(parameter));
  return parameter;
}
}  // namespace

// ---------------------------------------------------------------------------------- ports

long KOVL3dPortServices::CreatePort(KOVBaseUnknown* part, const KOVUnicodeString& application,
                                    const KOVMathPoint& position, const KOVMathVector& direction,
                                    const KOVMathVector& up, KOVL3gGeomPortTypeEnum type,
                                    const KOVUnicodeString& name, KOVBaseUnknown*& port,
                                    const KOVMathPoint* offset) {
  // The port pointer must come in null. It is written at the very end, so refusing a filled one
  // keeps a reference the caller still holds from being overwritten.
  if (!part || port)
    return E_INVALIDARG;
  const char* knowledgeType = KnowledgeTypeOf(application);
  if (!knowledgeType)
    return E_INVALIDARG;
  if (type == KOVL3gGeomPortNone || type == KOVL3gGeomPortUnused)
    return E_INVALIDARG;
  // Type and offset must agree in both directions: KOVL3gGeomPortTwoPoint with an offset is
  // refused, and so is KOVL3gGeomPortTwoPointOffset without one.
  const bool carriesOffset =
      type == KOVL3gGeomPortTwoPointOffset || type == KOVL3gGeomPortPlainOffset;
  if (carriesOffset != (offset != nullptr))
    return E_INVALIDARG;
  if (name.IsNull())
    return E_INVALIDARG;
  if (offset) {
    // With an offset, the line from the position to it is tested against up, and the direction
    // argument is not. For position (0,0,0) and up (0,0,1), an offset at (10,0,0) passes while
    // (0,0,10) is refused. The negated comparison also refuses a length that is not a number.
    const KOVMathVector toOffset = *offset - position;
    if (!(toOffset.Norm() > 0.0) || !toOffset.IsOrthogonal(up))
      return E_INVALIDARG;
  } else if (!direction.IsOrthogonal(up)) {
    return E_INVALIDARG;
  }
  // Port "P1" gets the offset name "P1_Offset". It is made here because the check for duplicates
  // below needs it as well as the publication at the end.
  const KOVUnicodeString offsetName = name + KOVUnicodeString("_") + KOVUnicodeString("Offset");

  KOVITevObject_var technological = part;
  KOVITevPorts_var ports = part;
  if (!technological || !ports)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var existing;
  if (FAILED(ports->ListPorts(application, existing, 0, 0)))
    return E_FAIL;
  // Both names must be new among the application's ports on this part. A port whose name cannot be
  // read stops the creation with E_FAIL, since the new name could not be shown to be unique; an
  // existing port with a null name gives E_INVALIDARG. The offset name counts only when an offset
  // is asked for.
  for (const KOVBaseUnknown_var& other : existing) {
    PLMIPublication_var publication = other.get();
    KOVUnicodeString otherName;
    if (!publication || FAILED(publication->GetPublicationName(otherName)))
      return E_FAIL;
    if (otherName.IsNull() || otherName == name || (offset && otherName == offsetName))
      return E_INVALIDARG;
  }

  // The argument and name checks stand before this call so that a refused request leaves the part
  // as it was.
  if (FAILED(KOVTevPLMObjServices::ChangeToDesign(part)))
    return E_FAIL;

  KOVITevPhysReference_var physical = part;
  if (!physical)
    return E_FAIL;
  // Two things are needed from the part: the representation leads to the container whose factory
  // builds the axis system, and the representation's component is what the descriptors are made
  // with.
  KOVBaseUnknown_var representation, representationComponent;
  physical->GetRepresentation(Into(representation), Into(representationComponent));
  if (!representation || !representationComponent)
    return E_FAIL;
  KOVIL3dAxisSystemFactory_var factory;
  KOVTevRepServices::GetPartContainer(representation, Into<KOVBaseUnknown>(factory));
  if (!factory)
    return E_FAIL;

  // Two-point ports (types 2 and 3) get the kind flag 1.
  const int kind = (type == KOVL3gGeomPortTwoPoint || type == KOVL3gGeomPortTwoPointOffset) ? 1 : 0;
  KOVBaseUnknown_var axisSystem, offsetFeature;
  factory->CreatePortAxisSystem(position, direction, up, kind, offset, Into(axisSystem),
                                Into(offsetFeature));
  // Until the port stands on it, a failure takes the axis system (and its offset point) out
  // of the part again: a failed creation leaves no half-made port feature behind.
  const auto withdrawn = [&axisSystem, &offsetFeature]() -> long {
    // The offset point is deleted before the axis system, and empty handles are skipped, so this
    // can be called at any stage after the factory. It returns E_FAIL whether or not the deletions
    // worked, which lets the call sites return it directly.
    KOVITevLifeCycleServices_var lifeCycle;
    if (KOVL3d::EnsureLifeCycle(lifeCycle))
      for (const KOVISpecObject_var& made :
           {KOVISpecObject_var(offsetFeature.get()), KOVISpecObject_var(axisSystem.get())})
        if (made != NULL_var)
          lifeCycle->DeleteFeature(made);
    return E_FAIL;
  };
  // The factory's result code is not read; the features it handed back decide. An axis system that
  // came without its requested offset point counts as a failure and is withdrawn too.
  if (!axisSystem || (offset && !offsetFeature))
    return withdrawn();

  KOVILinkableObject_var linkable = axisSystem.get();
  KOVIPrdObject_var product = part;
  KOVIPLMComponent_var component = KOVOmxQI<KOVIPLMComponent>(representationComponent);
  if (!linkable || !product || !component)
    return withdrawn();
  PLMIOmbVirtualObjectDescriptor_var descriptor = DescriptorOf(component, linkable);
  if (!descriptor)
    return withdrawn();

  KOVIType_var portType;
  KOVTevPLMServices::RetrieveKnowledgeType(KOVUnicodeString(knowledgeType), Into(portType));
  if (!portType)
    return withdrawn();
  KOVBaseUnknown_var created;
  // A success code without a port is treated like a failure, because nothing would then stand on
  // the axis system.
  const long creation = ports->CreatePort(portType, application, name, descriptor, Into(created));
  if (FAILED(creation) || !created)
    return withdrawn();
  // From here the port stands on the axis system and cannot be taken back: a later failure
  // leaves both.
  KOVITevPort_var technologicalPort = created.get();
  if (!technologicalPort)
    return E_FAIL;

  // The port's descriptor covers the axis system alone. The offset point needs a descriptor of its
  // own and is published on the product under the offset name.
  if (offset) {
    KOVILinkableObject_var offsetLinkable = offsetFeature.get();
    PLMIOmbVirtualObjectDescriptor_var offsetDescriptor = DescriptorOf(component, offsetLinkable);
    PLMIPublications_var publications = product.get();
    if (!offsetDescriptor || !publications)
      return E_FAIL;
    KOVBaseUnknown_var publication;
    publications->Publish(nullptr, KOVUnicodeString(kOffsetKnowledgeType), offsetName,
                          offsetDescriptor, Into(publication));
    if (!publication)
      return E_FAIL;
  }

  return HandOut(KOVL3d::QueryBase(created), port);
}

// ---------------------------------------------------------------------------------- links

namespace {
// A point on a curve: its curve's and its reference point's imports are cut, unless another
// point on a curve uses the same curve. The result of each cut lands in rc as it runs, so that
// an error raised later leaves the result the operation had.
void CutPointOnCurve(KOVIRPFPointOnCurve* onCurve, long& rc) {
  // Cuts at most two links, the curve's first and the reference point's second. Without a curve
  // the sharing test is skipped and just the reference point is looked at.
  KOVISpecObject_var curve;
  onCurve->GetCurve(Into(curve));
  if (curve) {
    // A list of one user is taken as this point alone. With two or more, the return comes before
    // both cuts, so the reference point keeps its link as well and rc stays as it came in.
    KOVListValKOVBaseUnknown_var users;
    const bool listed = Guarded(false, [&] {
      KOVIStructureAnalyse_var analyse = curve.get();
      return analyse &&
             SUCCEEDED(analyse->GetPointingFeatures(users, KOVIRPFPointOnCurve::ClassId().name));
    });
    // Users that cannot be told count as sharing the curve: cutting a shared curve would
    // move the other points.
    if (!listed || users.Size() > 1)
      return;
  }
  if (KOVIMechanicalImportInternal_var import = ContextualImportOf(curve))
    rc = import->BreakImportLink();
  // When both the curve and the reference point are contextual imports, rc ends with the result of
  // this second cut.
  KOVISpecObject_var reference;
  onCurve->GetReferencePoint(Into(reference));
  if (KOVIMechanicalImportInternal_var import = ContextualImportOf(reference))
    rc = import->BreakImportLink();
}
}  // namespace

// Looks for the import from the nearest place outwards: the point itself, then the feature it
// stands for, then the elements it is built on. The first contextual import found is cut and the
// search ends; a point on a curve is the one case that can lose two links. If there is nothing to
// cut, rc is returned as Guarded supplied it.
long KOVL3dPortServices::BreakLink(KOVBaseUnknown* point) {
  if (!point)
    return E_FAIL;
  return Guarded([&](long& rc) -> long {
    KOVIMechanicalImportInternal_var import = ContextualImportOf(point);
    if (!import) {
      // A port point leads to its underlying point and a boundary reference to its feature. The
      // projection is tried just when neither gave a candidate.
      KOVISpecObject_var candidate;
      if (KOVIL3gGeomPortPoint_var portPoint = point)
        portPoint->GetUnderlyingPoint(Into(candidate));
      else if (KOVIMfBRep_var reference = point)
        reference->GetFeature(Into(candidate));
      if (candidate) {
        import = ContextualImportOf(candidate);
      } else if (KOVIRPFProject_var projection = point) {
        KOVISpecObject_var input;
        projection->GetInputElement(Into(input));
        import = ContextualImportOf(input);
      }
    }
    // The branches exclude each other. A point on a curve that keeps its links because the curve
    // is shared therefore does not fall through to the element search.
    if (import) {
      rc = import->BreakImportLink();
    } else if (KOVIRPFPointOnCurve_var onCurve = point) {
      CutPointOnCurve(onCurve, rc);
    } else if (KOVIMechanicalImportInternal_var builtOn =
                   ContextualImportOf(BuiltOnElement(point))) {
      rc = builtOn->BreakImportLink();
    }
    return rc;
  });
}

// ---------------------------------------------------------------------------------- rotation

long KOVL3dPortServices::CopyPortAxisRotation(KOVBaseUnknown* sourceAxis,
                                              KOVBaseUnknown* targetAxis) {
  if (!sourceAxis || !targetAxis)
    return E_INVALIDARG;
  // A missing argument is E_INVALIDARG, while an axis that has no rotation parameter is E_FAIL.
  // Both parameters are fetched before the target is written.
  KOVIVrqParm_var source = RotationOf(sourceAxis);
  KOVIVrqParm_var target = RotationOf(targetAxis);
  if (!source || !target)
    return E_FAIL;
  target->ValuateFrom(source);  // a source without a value leaves the target as it was
  return S_OK;
}

long KOVL3dPortServices::ReversePortAxisRotation(KOVBaseUnknown* axis) {
  if (!axis)
    return E_INVALIDARG;
  KOVIVrqParm_var rotation = RotationOf(axis);
  // A parameter without a value has nothing to negate and is reported as a failure, not taken as
  // zero. A value of 0.5 becomes -0.5, and a second call restores it.
  if (!rotation || !rotation->HasValue())
    return E_FAIL;
  rotation->Valuate(-rotation->Value());
  return S_OK;
}

// Angles are in radians. Mode 0 adds the angle to the present value, mode 1 accepts a quarter turn
// either way and makes a half turn of everything else, and other modes set the angle as given. The
// result is not brought back into one full turn.
long KOVL3dPortServices::SetPortAxisRotation(KOVBaseUnknown* axis, double angle,
                                             unsigned char mode) {
  if (!axis)
    return E_INVALIDARG;
  KOVIVrqParm_var rotation = RotationOf(axis);
  if (!rotation)
    return E_FAIL;
  double value = angle;
  // With 0.5 in the parameter, an angle of 0.25 gives 0.75. A parameter without a value counts as
  // zero, so the angle is then set as it is.
  if (mode == 0) {
    if (rotation->HasValue())
      value = angle + rotation->Value();
  } else if (mode == 1) {
    // An angle within the tolerance of plus or minus KOVPIBY2 is kept with its sign; an angle of
    // 1.0, or of 0, becomes KOVPI.
    const bool quarterTurn =
        KOVL3dMathServices::IsEqual(angle, KOVPIBY2, KOVL3d::kQuarterTurnToleranceRad) ||
        KOVL3dMathServices::IsEqual(angle, -KOVPIBY2, KOVL3d::kQuarterTurnToleranceRad);
    value = quarterTurn ? angle : KOVPI;
  }
  rotation->Valuate(value);
  return S_OK;
}

// ---------------------------------------------------------------------------------- route points

long KOVL3dPortServices::IsOffSetPoint(KOVISpecObject* point, unsigned char& isOffset,
                                       KOVIPrdObject** product, KOVBaseUnknown** source,
                                       KOVBaseUnknown_var context) {
  // The outputs are cleared before the point is tested, so they are defined even when the call is
  // refused.
  isOffset = 0;
  if (product)
    *product = nullptr;
  if (source)
    *source = nullptr;
  if (!point)
    return E_INVALIDARG;

  KOVBaseUnknown_var first, shallowSource, holder;
  // This result code is not read. The shallow search supplies the holder used below, while its
  // source may be empty as long as the deep search finds one.
  KOVTevProdServices::GetImportFeatureSourceShallow(point, Into(first), Into(shallowSource),
                                                    Into(holder), 1, 0, context);
  KOVBaseUnknown_var deepFirst, deepSource, deepHolder;
  const long deep = KOVTevProdServices::GetImportFeatureSourceDeep(
      point, Into(deepFirst), Into(deepSource), Into(deepHolder), 1, 0, context);
  // A point without a traceable source is a valid "no", so the answer is S_OK with isOffset at 0
  // and not an error.
  if (FAILED(deep))
    return S_OK;
  if ((!shallowSource && !deepSource) || !holder)
    return S_OK;

  KOVIPrdObject_var holderProduct = holder.get();
  if (!holderProduct)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var ports;
  if (FAILED(KOVTevPortServices::ListPorts(holderProduct, ports)))
    return E_FAIL;
  // Goes through the holder's ports for one whose offset point is the source of the import.
  // Entries that are no PLM port, have no geometry or have no offset point are passed over.
  for (const KOVBaseUnknown_var& candidate : ports) {
    KOVIPLMPort_var plmPort = candidate.get();
    if (!plmPort)
      continue;
    KOVIL3dPort_var geometry;
    KOVTevPortServices::GetPortGeometry(holderProduct, plmPort, Into<KOVBaseUnknown>(geometry));
    if (!geometry)
      continue;
    KOVISpecObject_var offsetPoint;
    geometry->GetOffsetPoint(Into(offsetPoint));
    if (!offsetPoint)
      continue;
    KOVBaseUnknown_var offsetElement = offsetPoint.get();
    if (!offsetElement)
      return E_FAIL;
    // Identity with the shallow source is tried first. If that fails, the offset point is compared
    // as a boundary reference with the deep source.
    bool match = KOVComCmp(offsetElement, shallowSource) == 1;
    if (!match && deepSource)
      if (KOVIMfBRep_var reference = offsetElement.get())
        match = reference->Compare(deepSource) == 1;
    // The first matching port ends the search. The source handed out is the shallow one where it
    // exists, otherwise the deep one.
    if (match) {
      isOffset = 1;
      if (product)
        HandOut(holderProduct, *product);
      if (source)
        HandOut(shallowSource ? shallowSource : deepSource, *source);
      return S_OK;
    }
  }
  return S_OK;
}

long KOVL3dPortServices::IsPortPoint(KOVISpecObject* point, unsigned char& isPort,
                                     KOVIPrdObject** product, KOVIL3dPort** port,
                                     KOVBaseUnknown_var context, unsigned char* noSource) {
  if (noSource)
    *noSource = 0;
  isPort = 0;
  if (product)
    *product = nullptr;
  if (port)
    *port = nullptr;
  if (!point)
    return E_INVALIDARG;

  // A port point is traced through its underlying point and a port through itself. Other points
  // leave here with isPort and noSource both 0.
  KOVISpecObject_var feature;
  if (KOVIL3gGeomPortPoint_var portPoint = point) {
    portPoint->GetUnderlyingPoint(Into(feature));
  } else if (KOVIL3dPort_var geometry = point) {
    feature = point;
  } else {
    return S_OK;
  }

  KOVBaseUnknown_var first, source, holder;
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(
      feature, Into(first), Into(source), Into(holder), 1, 0, context);
  // noSource separates two kinds of "no": 1 means a point of the right kind whose source, first
  // element or holder could not be found, while 0 means that it is no port point or that its
  // source is no port.
  if (FAILED(rc) || !first || !source || !holder) {
    if (noSource)
      *noSource = 1;
    return S_OK;
  }
  KOVIL3dPort_var sourcePort = source.get();
  if (!sourcePort)
    return S_OK;
  isPort = 1;
  if (port)
    HandOut(sourcePort, *port);
  KOVIPrdObject_var holderProduct = holder.get();
  if (product)
    HandOut(holderProduct, *product);
  return S_OK;
}

// ----------------------------------------------------------------------------------
// synchronisation

long KOVL3dPortServices::ManageSynchronizationOfCtxLinks(KOVBaseUnknown* object,
                                                         unsigned char& synchronize,
                                                         unsigned char& state) {
  if (!object)
    return E_INVALIDARG;
  return Guarded(S_OK, [&]() -> long {
    KOVIMmiImportExtLink_var links = object;
    if (!links)
      return E_FAIL;
    KOVListPtrKOVOmbOutputRelation relations;
    if (FAILED(links->GetOutputRelations(relations)))
      return E_FAIL;
    // The relations are switched one by one, so a failure midway leaves the earlier ones already
    // switched.
    for (KOVOmbOutputRelation* relation : relations) {
      if (!relation)
        return E_FAIL;
      // Read before the switch below. After the loop the caller holds the state of the last
      // relation; with no relations it keeps the value it passed in.
      state = relation->GetSynchronizationState();
      // Switching on is applied to each relation, even one already synchronised. Switching off is
      // applied just to those that are synchronised.
      if (synchronize || relation->IsSynchronized())
        if (FAILED(relation->SetSynchronization(synchronize)))
          return E_FAIL;
    }
    return S_OK;
  });
}

// Reduces the result to two codes: a failure of whatever kind becomes E_FAIL and a success of
// whatever kind S_OK. The outputs pass through unchanged.
long KOVL3dPortServices::GetBranchPortGeomSetOfABranchPortGeomElemWrapper(
    KOVIL3gGeomRoute* route, KOVISpecObject* element, KOVISpecObject*& geometricSet,
    KOVListValKOVISpecObject_var& elements) {
  return FAILED(KOVL3gFeatureServices::GetBranchPortGeomSetOfABranchPortGeomElem(
             route, element, geometricSet, elements))
             ? E_FAIL
             : S_OK;
}
