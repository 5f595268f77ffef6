/*
 * Answers questions about the routes, parts and networks of a 3D layout and places a product
 * relative to its parent. Each service queries the interfaces it needs from the object it is
 * given, and reports a refused argument as E_INVALIDARG. The network check runs the route check or
 * the part check on its members and reads only their flags, so both must clear their flag before
 * anything can fail. The services that build a list for the caller want its pointer null on entry,
 * and the listings of supports, groups and branches answer S_FALSE when the platform lists
 * nothing.
 */
#include "KOVL3dProductServices.h"

#include "KOVError.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dPart.h"
#include "KOVIL3dRoute.h"
#include "KOVIMovable.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIRPFProject.h"
#include "KOVIRPFTranslate.h"
#include "KOVISpecObject.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevApplication.h"
#include "KOVITevAttribute.h"
#include "KOVITevEquipment.h"
#include "KOVITevExtAttribute.h"
#include "KOVITevGroupable.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVITevRoute.h"
#include "KOVITevRowFilter.h"
#include "KOVITevSpecResource.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVTevExtServices.h"
#include "KOVTevPRMSpecification.h"
#include "KOVTevPhysAppServices.h"
#include "KOVTevServListTool.h"

using KOVL3d::Adopt;
using KOVL3d::ApplicationComponent;
using KOVL3d::Guarded;
using KOVL3d::HandOut;
using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::QueryBase;
using KOVL3d::SubObject;

namespace {

// Releases the entries of a list handed out by a platform call, and the list.
void DeleteList(KOVListPtrKOVBaseUnknown*& list) {
  if (!list)
    return;
  for (KOVBaseUnknown* item : *list)
    if (item)
      item->Release();
  // The entries were released above, so the list must be emptied and not used again before it is
  // deleted.
  list->RemoveAll();
  delete list;
  // The pointer is taken by reference and reset here, so a caller's output pointer ends up null
  // and a second call does nothing.
  list = nullptr;
}

// The application the technological object belongs to; empty for no object, a failed read or
// an object of no application.
KOVUnicodeString ApplicationOf(KOVITevObject* object) {
  KOVUnicodeString application;
  if (!object || FAILED(object->GetApplicationName(application)))
    return KOVUnicodeString();
  return application;
}

// The position along its curve of a branch end that rests on the main route: the end must be
// a point on a curve whose reference point comes from the main route (as the branch product
// sees it), and its position from the curve's start must be measured and not negative.
bool PositionOnMainRoute(const KOVISpecObject_var& end, KOVBaseUnknown* main,
                         KOVIPrdObject* branchProduct, double& position) {
  const KOVIRPFPointOnCurve_var onCurve = end;
  if (onCurve == NULL_var)
    return false;
  KOVISpecObject_var reference, curve;
  onCurve->GetReferencePoint(Into(reference));
  onCurve->GetCurve(Into(curve));
  if (reference == NULL_var || curve == NULL_var)
    return false;
  KOVBaseUnknown* found = nullptr;
  KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(reference.get(), branchProduct, found);
  const KOVBaseUnknown_var mainOfEnd = Adopt(found);
  // Identities are compared rather than the pointers themselves, because two interface pointers on
  // the same object can differ in value.
  if (mainOfEnd == NULL_var || Identity(mainOfEnd.get()) != Identity(main))
    return false;
  // The sign test runs only after a successful measure. A position of 0.0, an end resting exactly
  // at the start of the curve, is accepted.
  return SUCCEEDED(KOVL3dGeometryServices::GetElecPositionPointOnCurve(end, curve, position)) &&
         position >= 0.0;
}

}  // namespace

// Searches the size table of the route's application for a row that fits the route's sizing
// attributes, and sets nonStandard to 1 when there is none. The flag is cleared before the first
// test, so whatever error is returned, the caller finds 0 in it.
long KOVL3dProductServices::CheckIfHVACRouteIsNonStandard(const KOVIPLMNavOccurrence_var& route,
                                                          unsigned char& nonStandard) {
  nonStandard = 0;
  if (route == NULL_var || KOVIL3dRoute_var(route) == NULL_var)
    return E_INVALIDARG;
  const KOVITevObject_var tevRoute = route;
  const KOVUnicodeString application = ApplicationOf(tevRoute);
  if (application.IsNull())
    return E_FAIL;
  // Compare answers 2 for equal strings, so this refuses a route of another application. The
  // return value is not a boolean and must not be tested as one.
  if (application.Compare(KOVUnicodeString("KOVHVAC")) != 2)
    return E_INVALIDARG;

  const KOVITevSpecResource_var resource = ApplicationComponent<KOVITevSpecResource>(application);
  if (resource == NULL_var)
    return E_FAIL;
  KOVUnicodeString mainSpecification;
  if (FAILED(resource->GetKeyValue(KOVUnicodeString("MainSpecification"), mainSpecification)) ||
      mainSpecification.IsNull())
    return E_FAIL;
  // Starting from 0 makes a read that sets nothing count as switched off, which refuses the route.
  int inUse = 0;
  resource->GetSwitch(inUse);
  if (inUse == 0)
    return E_INVALIDARG;

  const KOVITevPhysical_var physical = route;
  if (physical == NULL_var)
    return E_FAIL;
  // The specification set on the route itself is preferred. When the route has none, one is built
  // from the main specification key so that the table search below still has something to search
  // with.
  KOVSmartPtr<KOVTevPRMSpecification> specification;
  physical->GetSpecification(mainSpecification, Into(specification));
  if (!specification)
    specification =
        Adopt(new KOVTevPRMSpecification(mainSpecification, KOVUnicodeString(), resource.get()));

  KOVUnicodeString tableName;
  resource->GetKeyValue(KOVUnicodeString("SizeTable"), tableName);
  KOVBaseUnknown_var table;
  const long tableRead = resource->GetTable(specification.get(), tableName, 1, Into(table));
  if (FAILED(tableRead) || table == NULL_var)
    return E_FAIL;

  const KOVITevApplication_var definition = ApplicationComponent<KOVITevApplication>(application);
  if (definition == NULL_var)
    return E_FAIL;
  KOVListValKOVUnicodeString sizing;
  // These attribute names decide which of the route's values are looked up in the table. Without
  // them there would be nothing to compare, hence the failure on an empty list.
  definition->ListAttributeNames(KOVUnicodeString("FluidicPortParaAttrs"), sizing);
  if (sizing.Size() == 0)
    return E_FAIL;
  const KOVITevAttribute_var attributes = SubObject<KOVITevAttribute>(tevRoute.get(), application);
  if (attributes == NULL_var)
    return E_FAIL;

  // The two lists are parallel: each criterion has a kind of 1 at the same index. With three
  // sizing attributes of which one is V_WallThickness, kinds ends as 1, 1 and criteria holds two
  // parameters.
  KOVRawCollint kinds;
  KOVListValKOVBaseUnknown_var criteria;
  for (const KOVUnicodeString& name : sizing) {
    KOVIVrqParm_var parameter;
    const long read = attributes->GetAttribute(name, Into(parameter));
    if (FAILED(read) || parameter == NULL_var)
      return E_FAIL;
    const KOVUnicodeString parameterName = parameter->GetName();
    // The wall thickness takes no part in the comparison, so a route that differs from the table
    // only by it still counts as standard.
    if (parameterName.Compare(KOVUnicodeString("V_WallThickness")) == 2)
      continue;
    kinds.Append(1);
    if (parameterName.IsNull())
      return E_FAIL;
    KOVUnicodeString column;
    // The column is looked up under the attribute's own name, so this must come before the
    // parameter is renamed. The filter then receives criteria that bear column names.
    resource->GetColumnName(tableName, parameterName, column);
    if (column.IsNull())
      return E_FAIL;
    parameter->SetName(column);
    criteria.Append(KOVBaseUnknown_var(parameter));
  }

  KOVITevRowFilter_var filter;
  resource->GetRowFilter(Into(filter));
  if (filter == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var result;
  KOVRawCollint rows;
  filter->Filter(kinds, criteria, table.get(), Into(result), rows);
  // Finding no row is an answer and not an error: the flag goes to 1 and the method still returns
  // S_OK.
  if (result == NULL_var || rows.Size() == 0)
    nonStandard = 1;
  return S_OK;
}

// Combines two values held in different places: the instantiation rule on the part's reference and
// the reference mode on its instance. Routes are refused, as they have their own check. The flag
// is cleared first and set only at the end, so every error leaves it at 0.
long KOVL3dProductServices::CheckIfParametricPart(const KOVIPLMNavOccurrence_var& part,
                                                  unsigned char& parametric) {
  parametric = 0;
  if (part == NULL_var || KOVIL3dRoute_var(part) != NULL_var)
    return E_INVALIDARG;
  KOVBaseUnknown_var reference, instance;
  part->GetRelatedReference(Into(reference));
  part->GetRelatedInstance(Into(instance));
  if (reference == NULL_var || instance == NULL_var)
    return E_FAIL;

  // The application is read from the reference and not from the occurrence, since the rule
  // attribute is looked up on the reference's sub-object for that application.
  const KOVITevObject_var tevReference = reference;
  const KOVUnicodeString application = ApplicationOf(tevReference);
  if (application.IsNull())
    return E_FAIL;
  const KOVITevAttribute_var attributes =
      SubObject<KOVITevAttribute>(tevReference.get(), application);
  if (attributes == NULL_var)
    return E_FAIL;
  KOVIVrqParm_var rule;
  attributes->GetAttribute(KOVUnicodeString("V_InstanciationRule"), Into(rule));
  if (rule == NULL_var)
    return E_FAIL;
  const KOVUnicodeString ruleText = rule->Show();

  // The call's return code is not tested. The pointer starts null, and the null test below decides
  // whether the interface was obtained.
  void* rawExt = nullptr;
  KOVTevExtServices::GetAppInstInterfaces(instance.get(), IID_KOVITevExtAttribute, rawExt);
  const KOVITevExtAttribute_var instanceAttributes =
      Adopt(static_cast<KOVITevExtAttribute*>(rawExt));
  if (instanceAttributes == NULL_var)
    return E_FAIL;
  KOVUnicodeString mode;
  if (FAILED(instanceAttributes->GetStringValue(KOVUnicodeString("V_ReferenceMode"), mode)))
    return E_FAIL;
  // Both texts must match exactly. A part whose rule is NewReference but whose mode is anything
  // other than NewFrom is answered as not parametric, with S_OK.
  parametric = ruleText == KOVUnicodeString("NewReference") && mode == KOVUnicodeString("NewFrom");
  return S_OK;
}

// Walks the objects until one fails its check. A route passes when it is non-standard, a part when
// it is parametric, and an insulation passes without a check. For a non-standard route, an
// insulation and an ordinary part, passed is 1, 1 and 0, so the answer is 0 with S_OK. An empty
// list is an error, not a parametric network.
long KOVL3dProductServices::CheckIfNetworkIsParameteric(const KOVListValKOVBaseUnknown_var& objects,
                                                        unsigned char& parametric) {
  parametric = 0;
  if (objects.Size() == 0)
    return E_FAIL;
  for (const KOVBaseUnknown_var& object : objects) {
    const KOVIPLMNavOccurrence_var occurrence = object;
    if (occurrence == NULL_var)
      return E_FAIL;
    // An object that answers both interfaces is treated as a route, because the route test comes
    // first below. That matters, as the part check refuses routes.
    const bool isRoute = KOVIL3dRoute_var(object) != NULL_var;
    const bool isPart = KOVIL3dPart_var(object) != NULL_var;
    if (!isRoute && !isPart && KOVITevInsulation_var(object) == NULL_var)
      return E_FAIL;
    // The checks' results are not looked at: a failed check leaves its flag at 0.
    unsigned char passed = 1;
    if (isRoute)
      CheckIfHVACRouteIsNonStandard(occurrence, passed);
    else if (isPart)
      CheckIfParametricPart(occurrence, passed);
    // The walk stops at the first object that does not pass, so an object of an unsupported kind
    // later in the list is not reached and does not cause E_FAIL.
    if (!passed)
      return S_OK;
  }
  parametric = 1;
  return S_OK;
}

// Narrows the platform's result to two codes: every failure becomes E_FAIL and every success
// becomes S_OK.
long KOVL3dProductServices::GetAppInstInterfaces(KOVBaseUnknown* object, const IID& iid,
                                                 void*& out) {
  return FAILED(KOVTevExtServices::GetAppInstInterfaces(object, iid, out)) ? E_FAIL : S_OK;
}

long KOVL3dProductServices::IsV1TypeObject(KOVBaseUnknown* object, const KOVUnicodeString& type,
                                           const KOVUnicodeString& package, unsigned char& yes) {
  // Only failures are narrowed here. A success code other than S_OK reaches the caller unchanged,
  // unlike in GetAppInstInterfaces.
  const long rc = KOVTevExtServices::IsV1TypeObject(object, type, package, yes);
  return FAILED(rc) ? E_FAIL : rc;
}

// Fills supports with the parts found on the route and, on request, the pairs of point indices
// between which they rest. supports must be empty on entry; first and second may each be null, and
// are cleared once the arguments are accepted.
long KOVL3dProductServices::GetLinkedSupportsFromRoute(KOVBaseUnknown* route,
                                                       KOVListPtrKOVBaseUnknown& supports,
                                                       KOVRawCollint* first,
                                                       KOVRawCollint* second) {
  if (!route || supports.Size() != 0)
    return E_INVALIDARG;
  if (first)
    first->RemoveAll();
  if (second)
    second->RemoveAll();
  const KOVIL3dRoute_var routeItf = route;
  if (routeItf == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown* found = nullptr;
  KOVRawCollint indices;
  if (FAILED(routeItf->GetPartsOnRoute(0, 1, 0, found, &indices, nullptr, nullptr,
                                       KOVBaseUnknown_var(route)))) {
    // The call may have left a list behind even though it failed, so it is released on this path
    // too.
    DeleteList(found);
    return E_FAIL;
  }
  if (!found)
    return S_FALSE;
  if (found->Size() > 0)
    KOVTevServListTool::CopyList(*found, supports);
  // The code is settled now because DeleteList resets found to null before the return.
  const long rc = found->Size() > 0 ? S_OK : S_FALSE;
  // Each index i stands for the stretch between points i and i + 1. For i = 3, an ordinary point
  // gives first 3 and second 4, while a projected or translated point gives first 4 and second 3.
  // A point that cannot be read adds to neither list, which keeps the two paired with each other.
  for (const int i : indices) {
    KOVISpecObject_var point;
    const long read = routeItf->GetPoint(i, Into(point));
    if (FAILED(read))
      continue;
    // The support rests beyond a projected or translated point.
    const bool beyond =
        KOVIRPFProject_var(point) != NULL_var || KOVIRPFTranslate_var(point) != NULL_var;
    if (first)
      first->Append(beyond ? i + 1 : i);
    if (second)
      second->Append(beyond ? i : i + 1);
  }
  DeleteList(found);
  return rc;
}

// Answers the first group the object belongs to, ignoring further ones; the platform's lists count
// from 1. line must come in null, so that a pointer the caller still holds is not overwritten.
long KOVL3dProductServices::GetLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown*& line) {
  if (!object || line)
    return E_INVALIDARG;
  const KOVITevGroupable_var groupable = object;
  if (groupable == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var groups;
  groupable->ListGroups(groups, 0);
  if (groups.Size() == 0)
    return S_FALSE;
  return HandOut(QueryBase(groups[1].get()), line);
}

long KOVL3dProductServices::GetRelatedObject(KOVBaseUnknown* object,
                                             KOVListPtrKOVBaseUnknown*& related) {
  if (!object || related)
    return E_INVALIDARG;
  // Failure is the default, so an object that matches none of the cases below is answered with
  // E_FAIL.
  long rc = E_FAIL;
  if (const KOVIL3dRoute_var route = object; route != NULL_var) {
    rc = route->GetPartsOnRoute(1, 1, 1, related, nullptr, nullptr, nullptr,
                                KOVBaseUnknown_var(object));
  } else if (KOVISptSupportDefinitionOcc_var(object) != NULL_var) {
    // Support definitions are turned away here, before the insulated part test, whatever other
    // interfaces they answer.
    rc = E_FAIL;
  } else if (const KOVITevObject_var tev = object;
             tev != NULL_var &&
             SubObject<KOVITevEquipment>(tev.get(), KOVUnicodeString()) == NULL_var) {
    if (const KOVITevInsulatedPart_var insulated = object; insulated != NULL_var) {
      // What the part lists is what it has: a failed listing leaves the list empty.
      related = new KOVListPtrKOVBaseUnknown;
      insulated->ListRelatedObjects(0, *related);
      // An empty list is not handed out: related goes back to null while the result stays S_OK, so
      // a caller must test the pointer as well as the code.
      if (related->Size() == 0)
        DeleteList(related);
      rc = S_OK;
    }
  }
  // A route listing that failed may have left a partial list. Dropping it means that a failure
  // comes with a null pointer.
  if (FAILED(rc))
    DeleteList(related);
  return rc;
}

// Lists the branches of the route that have an end resting on it, with the position of that end
// along its curve. Both outputs must start empty, because entry n of branches belongs to entry n
// of positions.
long KOVL3dProductServices::ListGeometricalBranch(KOVBaseUnknown* route,
                                                  KOVListPtrKOVBaseUnknown*& branches,
                                                  KOVRawColldouble& positions) {
  if (!route || branches || positions.Size() != 0)
    return E_INVALIDARG;
  const KOVITevRoute_var tevRoute = route;
  if (tevRoute == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var listed;
  if (FAILED(tevRoute->ListBranches(listed)))
    return E_FAIL;
  if (listed.Size() == 0)
    return S_FALSE;
  long rc = S_OK;
  for (const KOVBaseUnknown_var& branch : listed) {
    const KOVIL3dRoute_var branchRoute = branch;
    const KOVIPrdObject_var product = branch;
    if (branchRoute == NULL_var || product == NULL_var) {
      // One unusable branch does not stop the listing. The method can therefore return E_FAIL
      // together with a filled list, which the caller still has to release.
      rc = E_FAIL;
      continue;
    }
    KOVListValKOVISpecObject_var points;
    branchRoute->GetAllPoints(points);
    // With fewer than two points there are no two distinct ends to test, so the branch is passed
    // over without an error.
    if (points.Size() < 2)
      continue;
    // Its first end, then its last: a branch with both ends on the route is listed twice.
    for (const int index : {1, points.Size()}) {
      // A branch with ends at 250 and 900 along the route is appended twice, with positions 250
      // and then 900.
      double position = 0.0;
      if (!PositionOnMainRoute(points[index], route, product.get(), position))
        continue;
      // The list is created at the first match only, so S_OK with a null pointer means that
      // branches exist but none was found to rest on the route.
      if (!branches)
        branches = new KOVListPtrKOVBaseUnknown;
      KOVBaseUnknown* held = nullptr;
      HandOut(branch, held);
      branches->Append(held);
      positions.Append(position);
    }
  }
  return rc;
}

// Turns the requested position into one relative to the parent and applies it. In mode 1 the
// centre of the product's base lands on the requested spot; otherwise the product's own origin
// does.
long KOVL3dProductServices::PositionProduct(KOVIPrdObject* product,
                                            const KOVMathTransformation& position,
                                            const int& mode) {
  if (!product || product->IsReference())
    return E_INVALIDARG;
  const KOVIFluMovable_var movable = product;
  if (movable == NULL_var)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    KOVIPrdObject_var parent;
    product->GetFatherProduct(Into<KOVBaseUnknown>(parent));
    const KOVIMovable_var parentMovable = parent;
    if (parent == NULL_var || parentMovable == NULL_var)
      return E_FAIL;
    // The local position is computed from the parent's position and, in mode 1, the base
    // centre: when either cannot be read the product is not moved to a wrong place.
    KOVMathTransformation parentPosition;
    const KOVIFluMovable_var parentFluMovable = parent;
    if (parentFluMovable == NULL_var || FAILED(parentFluMovable->GetPosition(parentPosition, 1)))
      return E_FAIL;
    // Removing the parent's position from the left expresses the request in the parent's axes.
    // With no rotation, a parent at x = 100 and a request at x = 150 give a local x of 50.
    KOVMathTransformation local = parentPosition.Inverse() * position;
    if (mode == 1) {
      KOVMathPoint center;
      if (FAILED(KOVL3dGeometryServices::GetBaseCenter(product, parentMovable.get(), center)))
        return E_FAIL;
      // The centre is taken as a vector from the origin so that it can be turned with the product
      // and then subtracted. With no rotation, a local x of 50 and a centre at x = 10 give a
      // translation of 40, which puts the centre back at 50.
      const KOVMathVector turned = local * (center - KOVMathPoint());
      local.SetTranslation(local.GetTranslation() - turned);
    }
    // A refused move is the caller's to know: its result is answered.
    return movable->SetRelativePosition(local, parentMovable.get());
  });
}
