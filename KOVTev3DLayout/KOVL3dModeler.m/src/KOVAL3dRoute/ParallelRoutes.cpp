// The route adapter's parallel routes: the points of a slave route made parallel to a
// master route, with the copies they rest on, undone when the creation fails.
#include "KOVAL3dRoute.h"

#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3gFactory.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIPLMProducts.h"
#include "KOVITevLifeCycleServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3gMdlServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVTevProdServices.h"

using KOVL3d::EnsureLifeCycle;
using KOVL3d::Identity;
using KOVL3d::Into;

namespace {
// The feature a copy import gives, as a feature; E_FAIL when none comes back.
long ImportInto(KOVBaseUnknown* feature, const KOVBaseUnknown_var& slavePart,
                KOVIPLMProducts* masterProducts, KOVIPLMProducts* slaveProducts,
                KOVISpecObject_var& copy) {
  const unsigned char one = 1, zero = 0;
  const long rc = KOVTevProdServices::Import(feature, slavePart, 2, Into<KOVBaseUnknown>(copy),
                                             masterProducts, slaveProducts, one, one, zero, one);
  // A call that reports success but gives back no feature counts as a failure too, so callers need
  // to test just the return code before they use the copy.
  return FAILED(rc) || copy == NULL_var ? E_FAIL : S_OK;
}

// The direct children of a feature, as identities; false when they cannot be read.
bool ChildrenOf(KOVBaseUnknown* feature, std::vector<KOVBaseUnknown_var>& children) {
  // Cleared first, so that a failed read leaves an empty list and not the children of an earlier
  // call.
  children.clear();
  KOVIDescendants_var descendants = feature;
  KOVListValKOVBaseUnknown_var listed;
  if (descendants == NULL_var || FAILED(descendants->GetDirectChildren(nullptr, listed)))
    return false;
  for (const KOVBaseUnknown_var& child : listed)
    children.push_back(child);
  return true;
}

// The "External References" set among a part's shape tools, null when it has none; false when
// the part's tools cannot be read.
bool FindExternalReferenceSet(const KOVBaseUnknown_var& part, KOVISpecObject_var& found) {
  // Two answers are kept apart: the return value says whether the tools could be read, the handle
  // says whether the set is there. Taking an unreadable part for one without the set would let
  // Undo treat an existing set as new.
  found = NULL_var;
  KOVIDescendants_var descendants = part;
  if (descendants == NULL_var)
    return false;
  KOVListValKOVBaseUnknown_var tools;
  if (FAILED(descendants->GetDirectChildren("KOVIRPFTool", tools)))
    return false;
  const KOVUnicodeString setName("External References");
  for (const KOVBaseUnknown_var& tool : tools) {
    KOVISpecObject_var feature = tool;
    if (feature != NULL_var && feature->GetName().Compare(setName) == 2) {
      // The first match ends the search; a second set of the same name would be ignored.
      found = feature;
      return true;
    }
  }
  return true;
}

// What a creation found in the slave part and under the slave's geometric route before it made
// anything: on failure every copy and every point made since goes again (whether or not the
// call that made it handed it out), and a set that was not there before, so that a failed
// creation leaves the model as it found it.
class ParallelCreation {
 public:
  // The caller's list may already hold entries. Its size is taken here, before the creation
  // appends anything, so that Undo can cut the list back to those entries and no further.
  explicit ParallelCreation(KOVListValKOVBaseUnknown_var& created) : _created(created) {
    _createdAtEntry = created.Size();
  }

  // False when what is there cannot be read; then nothing may be made, and nothing is undone.
  bool Snapshot(const KOVBaseUnknown_var& slavePart, const KOVISpecObject_var& geometricRoute) {
    // Must run before the first import or point creation, since whatever is missing from these two
    // lists of children is later taken as made by this creation and deleted.
    _slavePart = slavePart;
    _geometricRoute = geometricRoute;
    KOVISpecObject_var set;
    if (!FindExternalReferenceSet(slavePart, set))
      return false;
    _hadSet = set != NULL_var;
    // Without a set there is nothing to list and _inSet stays empty, so on failure every child of
    // a set that appeared since counts as new.
    if (_hadSet && !ChildrenOf(set, _inSet))
      return false;
    if (!ChildrenOf(geometricRoute, _underRoute))
      return false;
    // Set last, once both lists are complete. Working from a half-read snapshot, Undo would delete
    // features that were there before.
    _taken = true;
    return true;
  }

  void Undo() {
    // Positions count from 1, so Size() is the last one. With 3 entries at the start and 5 now,
    // position 5 goes, then 4, and the first 3 stay. This happens even when no snapshot was taken.
    while (_created.Size() > _createdAtEntry)
      _created.RemovePosition(_created.Size());
    if (!_taken)
      return;
    // Cleared before the deletions, so that a second call leaves the model alone.
    _taken = false;
    KOVITevLifeCycleServices_var lifeCycle;
    if (!EnsureLifeCycle(lifeCycle))
      return;
    // The points first: they rest on the copies.
    DeleteNew(lifeCycle, _geometricRoute, _underRoute);
    // Looked up afresh, because the set may not have existed when the snapshot was taken. If it is
    // still absent, there are no copies in it to remove.
    KOVISpecObject_var set;
    if (!FindExternalReferenceSet(_slavePart, set) || set == NULL_var)
      return;
    DeleteNew(lifeCycle, set, _inSet);
    std::vector<KOVBaseUnknown_var> left;
    // The set goes only when it was absent at the snapshot, its children can be read now, and none
    // is left. A copy whose deletion failed therefore keeps the set in place.
    if (!_hadSet && ChildrenOf(set, left) && left.empty())
      lifeCycle->DeleteFeature(set);
  }

 private:
  // Deletes, last first, the children of the feature that were not among those it had.
  static void DeleteNew(KOVITevLifeCycleServices* lifeCycle, KOVBaseUnknown* feature,
                        const std::vector<KOVBaseUnknown_var>& had) {
    // Both sides are compared through Identity, not by the handles themselves. The set holds plain
    // pointers, which is enough because the list it is filled from outlives it.
    std::unordered_set<KOVBaseUnknown*> before;
    for (const KOVBaseUnknown_var& child : had)
      before.insert(Identity(child));
    std::vector<KOVBaseUnknown_var> now;
    // When the children cannot be read, nothing can be told apart as new, so nothing is deleted.
    if (!ChildrenOf(feature, now))
      return;
    // Each new point is made with the one before it as its predecessor. Going backwards removes a
    // follower ahead of the point it follows, as long as the children are listed in the order they
    // were made.
    for (auto child = now.rbegin(); child != now.rend(); ++child)
      if (KOVISpecObject_var made = *child; made != NULL_var && !before.count(Identity(made)))
        lifeCycle->DeleteFeature(made);
  }

  // The caller's own list, not a copy; it has to outlive this object.
  KOVListValKOVBaseUnknown_var& _created;
  int _createdAtEntry = 0;
  KOVBaseUnknown_var _slavePart;
  KOVISpecObject_var _geometricRoute;
  bool _hadSet = true;
  bool _taken = false;
  std::vector<KOVBaseUnknown_var> _inSet, _underRoute;
};
}  // namespace

// Takes the positions of the new points straight from the given math points; the rest of the work
// is shared with the other overload through CreateParallelPoints. A null entry in the list makes
// the whole creation fail.
long KOVAL3dRoute::CreateParallelRoutePtsWithLink(
    KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
    KOVISpecObject* previousSlavePoint, KOVListPtrKOVMathPoint& coordinates,
    KOVListValKOVBaseUnknown_var& masterPoints, KOVListValKOVBaseUnknown_var& nextMasterReferences,
    KOVListValKOVBaseUnknown_var& createdPoints) {
  // The index counts from 1, as the loop in CreateParallelPoints does. The three values are
  // appended, so the array has to arrive empty.
  const auto coordinatesAt = [&coordinates](int i, KOVRawColldouble& xyz) -> long {
    const KOVMathPoint* at = coordinates[i];
    if (!at)
      return E_FAIL;
    double x = 0.0, y = 0.0, z = 0.0;
    at->GetCoord(x, y, z);
    xyz.Append(x);
    xyz.Append(y);
    xyz.Append(z);
    return S_OK;
  };
  return CreateParallelPoints(masterRoute, pointData, previousSlavePoint, coordinates.Size(),
                              coordinatesAt, masterPoints, nextMasterReferences, createdPoints);
}

// Places the new points where existing ones lie: each position is read from the old point of the
// same index, and the number of old points decides how many are made. The old points are only read
// here.
long KOVAL3dRoute::CreateParallelRoutePtsWithLink(
    KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
    KOVISpecObject* previousSlavePoint, KOVListValKOVBaseUnknown_var& oldPoints,
    KOVListValKOVBaseUnknown_var& masterPoints, KOVListValKOVBaseUnknown_var& nextMasterReferences,
    KOVListValKOVBaseUnknown_var& createdPoints) {
  const auto coordinatesAt = [this, &oldPoints](int i, KOVRawColldouble& xyz) -> long {
    KOVISpecObject_var point = oldPoints[i];
    if (point == NULL_var)
      return E_FAIL;
    return FAILED(GetCoordinatesOfRoutePtInSlaveLocal(point, xyz)) ? E_FAIL : S_OK;
  };
  return CreateParallelPoints(masterRoute, pointData, previousSlavePoint, oldPoints.Size(),
                              coordinatesAt, masterPoints, nextMasterReferences, createdPoints);
}

// What every point of one creation shares: its inputs, what it read of the routes before it
// began, and what it made so far.
struct KOVAL3dRoute::ParallelRun {
  // The size of the created list is recorded through the creation member, so a run has to be built
  // before any point is appended.
  ParallelRun(KOVIL3dRoute* master, const std::function<long(int, KOVRawColldouble&)>& coordinates,
              KOVListValKOVBaseUnknown_var& masters, KOVListValKOVBaseUnknown_var& nextMasters,
              KOVListValKOVBaseUnknown_var& created)
      : masterRoute(master),
        coordinatesAt(coordinates),
        masterPoints(masters),
        nextMasterReferences(nextMasters),
        createdPoints(created),
        creation(created) {}

  KOVIL3dRoute* masterRoute;
  // A reference to a function object that the calling overload makes just for its call to
  // CreateParallelPoints. That is long enough for a run that lives inside that call, but a run
  // must not be kept beyond it.
  const std::function<long(int, KOVRawColldouble&)>& coordinatesAt;
  KOVListValKOVBaseUnknown_var& masterPoints;
  KOVListValKOVBaseUnknown_var& nextMasterReferences;
  KOVListValKOVBaseUnknown_var& createdPoints;
  ParallelCreation creation;
  KOVISpecObject_var geometricRoute;
  KOVIL3gFactory_var factory;
  double offset = 0.0;
  int firstMode = 0, secondMode = 0;
  KOVIPLMProducts_var masterProducts, slaveProducts;
  KOVBaseUnknown_var slavePart;
  KOVISpecObject_var masterCurve, masterSection, slaveSection;
  KOVISpecObject_var previous;  // the slave point the next one follows
};

// Checks the inputs and reads the slave route first, while nothing has been made yet, then copies
// the master's shape and creates the points in order inside a guarded body that has Undo as its
// way back.
long KOVAL3dRoute::CreateParallelPoints(
    KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
    KOVISpecObject* previousSlavePoint, int count,
    const std::function<long(int, KOVRawColldouble&)>& coordinatesAt,
    KOVListValKOVBaseUnknown_var& masterPoints, KOVListValKOVBaseUnknown_var& nextMasterReferences,
    KOVListValKOVBaseUnknown_var& createdPoints) {
  if (!masterRoute || !pointData)
    return E_INVALIDARG;
  ParallelRun run(masterRoute, coordinatesAt, masterPoints, nextMasterReferences, createdPoints);
  // A previous point is optional, but one that is given must be usable as a feature; otherwise the
  // first new point would silently start a chain of its own.
  if (previousSlavePoint) {
    long rc = E_FAIL;
    run.previous = KOVL3d::Query<KOVISpecObject>(previousSlavePoint, &rc);
    if (FAILED(rc) || run.previous == NULL_var)
      return E_FAIL;
  }
  // Each point needs its master point, while the next master reference may be missing for the last
  // one. For 4 points, 4 master points and either 3 or 4 next references are accepted; a single
  // point may come with none.
  const int n = count, m = masterPoints.Size(), k = nextMasterReferences.Size();
  if (n < 1 || m != n || (k != n && k != n - 1))
    return E_FAIL;

  GetGeomRoute(run.geometricRoute);
  if (run.geometricRoute == NULL_var)
    return E_FAIL;
  run.geometricRoute->GetFeatContainer(Into<KOVBaseUnknown>(run.factory));
  if (run.factory == NULL_var)
    return E_FAIL;
  // The offset and modes are the same for all points of the run, so they are checked once: first
  // mode 1 or 2, second mode 1 to 3, offset zero or more.
  if (FAILED(
          pointData->GetAlgoDetailsForParallelPoint(run.offset, run.firstMode, run.secondMode)) ||
      (run.firstMode != 1 && run.firstMode != 2) || run.secondMode < 1 || run.secondMode > 3 ||
      run.offset < 0.0)
    return E_FAIL;

  run.masterProducts = masterRoute;
  run.slaveProducts = static_cast<KOVIL3dRoute*>(this);
  const auto body = [&]() -> long {
    if (FAILED(CopyMasterShape(run)))
      return E_FAIL;
    // The order matters, as each point follows the one made before it. A failure at point 3 of 5
    // stops the loop with two points already in the created list, which the undo step takes out
    // again.
    for (int i = 1; i <= n; ++i)
      if (FAILED(CreateParallelPointAt(run, i)))
        return E_FAIL;
    return S_OK;
  };
  return KOVL3d::GuardedOrUndone(body, [&run] { run.creation.Undo(); });
}

// Finds the slave part, takes the snapshot, and only then imports the master's curve and section.
// Moving an import ahead of the snapshot would make its copy look as if it had been there before.
// The copies are made once and used by all points.
long KOVAL3dRoute::CopyMasterShape(ParallelRun& run) {
  if (FAILED(GetSlavePipePrtPart(run.slavePart)) || run.slavePart == NULL_var)
    return E_FAIL;
  if (!run.creation.Snapshot(run.slavePart, run.geometricRoute))
    return E_FAIL;
  const long imported = CreateExtRefOfMasterCrvAndMasterSection(run.masterRoute, run.slavePart,
                                                                run.masterCurve, run.masterSection);
  if (FAILED(imported) || run.masterCurve == NULL_var || run.masterSection == NULL_var ||
      FAILED(GetSlaveSection(run.slaveSection)) || run.slaveSection == NULL_var)
    return E_FAIL;
  if (run.masterProducts == NULL_var || run.slaveProducts == NULL_var)
    return E_FAIL;
  return S_OK;
}

// Makes point i, counted from 1: it gets the position, copies the master point and its successor
// into the slave part, fills a record from those copies and hands it to the factory. It cleans up
// nothing on failure; that is left to the undo of the whole run.
long KOVAL3dRoute::CreateParallelPointAt(ParallelRun& run, int i) {
  // One record per point, gone once the point exists.
  std::unique_ptr<KOVL3gParallelPointData> record(new (std::nothrow) KOVL3gParallelPointData);
  if (!record)
    return E_FAIL;
  KOVRawColldouble at;
  if (FAILED(run.coordinatesAt(i, at)))
    return E_FAIL;
  // With 3 points and 2 next references this is true for points 1 and 2 and false for point 3,
  // which then gets a null next reference and an empty direction.
  const bool withNext = i <= run.nextMasterReferences.Size();
  // Tested ahead of the imports, so that a missing reference is noticed before anything is copied
  // for this point.
  if ((withNext && run.nextMasterReferences[i] == NULL_var) || run.masterPoints[i] == NULL_var)
    return E_FAIL;

  KOVISpecObject_var masterReference, nextReference;
  const long current = ImportInto(run.masterPoints[i], run.slavePart, run.masterProducts,
                                  run.slaveProducts, masterReference);
  if (FAILED(current))
    return E_FAIL;
  if (withNext) {
    const long next = ImportInto(run.nextMasterReferences[i], run.slavePart, run.masterProducts,
                                 run.slaveProducts, nextReference);
    if (FAILED(next))
      return E_FAIL;
  }

  // Position and direction are read from the copies in the slave part, not from the master's own
  // points, because the record needs them in the slave's context.
  KOVRawColldouble masterAt, zDirection;
  if (FAILED(GetCoordinatesOfRoutePtInSlaveLocal(masterReference, masterAt)) ||
      (withNext &&
       FAILED(CalcVectorFromCurrentToNextMasterPt(masterReference, nextReference, zDirection))))
    return E_FAIL;

  record->SetAlgoDetailsForParallelPoint(run.offset, run.firstMode, run.secondMode);
  record->SetCurrentMasterExtRefForParallelPoint(masterReference);
  record->SetNextMasterExtRefForParallelPoint(nextReference);
  // Null for the first point unless the caller gave a previous slave point.
  record->SetPreviousSlaveForParallelPoint(run.previous);
  record->SetMasterCrvExtRefForParallelPoint(run.masterCurve);
  record->SetSectionsForParallelPoint(run.masterSection, run.slaveSection);
  record->SetMasterCoordsInSlaveContextForParallelPoint(masterAt);
  record->SetZDirInSlaveContextForParallelPoint(zDirection);
  KOVBaseUnknown_var point;
  // The factory is only lent the record; it is freed when this method returns.
  const long made =
      run.factory->CreateParallelPoint(run.geometricRoute, at, record.get(), Into(point));
  KOVISpecObject_var pointFeature = point;
  if (FAILED(made) || pointFeature == NULL_var)
    return E_FAIL;
  // Moved on only after success. Starting from a given point P, the first new point follows P, the
  // second follows the first, and so on.
  run.previous = pointFeature;
  run.createdPoints.Append(point);
  return S_OK;
}

// Goes from the route's product to its representation and from there to the part. The handle must
// come in null, and it is filled only once a part has been found.
long KOVAL3dRoute::GetSlavePipePrtPart(KOVBaseUnknown_var& part) {
  if (part != NULL_var)
    return E_INVALIDARG;
  KOVIPLMProducts_var products = static_cast<KOVIL3dRoute*>(this);
  if (products == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var representation, instance;
  const long found =
      KOVTevProdServices::GetProdRefRepByName(products, "", Into(representation), Into(instance));
  if (FAILED(found) || representation == NULL_var)
    return E_FAIL;
  KOVISpecObject_var held;
  const long read = KOVL3gMdlServices::GetPart(representation, Into(held));
  if (FAILED(read) || held == NULL_var)
    return E_FAIL;
  part = held;
  return part != NULL_var ? S_OK : E_FAIL;
}

long KOVAL3dRoute::GetSlaveSection(KOVISpecObject_var& section) {
  KOVIL3gGeomRoute_var geometry = Geometry();
  if (geometry == NULL_var)
    return E_FAIL;
  const long rc = geometry->GetSection(Into(section));
  return FAILED(rc) || section == NULL_var ? E_FAIL : S_OK;
}

// Imports the master's curve and then its section into the slave part. Both result handles must be
// null on entry, so that a handle filled afterwards is known to come from this call. Curve and
// section are both obtained before the first import, so a route lacking either leaves no copy
// behind.
long KOVAL3dRoute::CreateExtRefOfMasterCrvAndMasterSection(
    KOVIL3dRoute* masterRoute, KOVBaseUnknown_var& slavePart,
    KOVISpecObject_var& masterCurveReference, KOVISpecObject_var& masterSectionReference) {
  if (!masterRoute || slavePart == NULL_var || masterCurveReference != NULL_var ||
      masterSectionReference != NULL_var)
    return E_INVALIDARG;
  KOVIPLMProducts_var masterProducts = masterRoute;
  KOVIPLMProducts_var slaveProducts = static_cast<KOVIL3dRoute*>(this);
  if (masterProducts == NULL_var || slaveProducts == NULL_var)
    return E_FAIL;
  KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(masterRoute);
  if (geometry == NULL_var)
    return E_FAIL;
  KOVISpecObject_var curve, section;
  // The two handles, not the return codes, decide whether the curve and section were obtained.
  geometry->GetRouteCurve(Into(curve));
  geometry->GetSection(Into(section));
  if (curve == NULL_var || section == NULL_var)
    return E_FAIL;
  // Each copy is handed out as soon as it exists, so that a caller can account for it.
  if (FAILED(ImportInto(curve, slavePart, masterProducts, slaveProducts, masterCurveReference)) ||
      FAILED(ImportInto(section, slavePart, masterProducts, slaveProducts, masterSectionReference)))
    return E_FAIL;
  return S_OK;
}

// Copies a master point and, if there is one, its successor into the slave part. When the second
// import fails, the first copy still exists and stays in masterReference; nothing is undone here.
long KOVAL3dRoute::CreateExtRefForCurrentAndNextMaster(KOVIL3dRoute* masterRoute,
                                                       KOVBaseUnknown_var& slavePart,
                                                       KOVBaseUnknown_var& masterPoint,
                                                       KOVBaseUnknown_var& nextMasterPoint,
                                                       KOVISpecObject_var& masterReference,
                                                       KOVISpecObject_var& nextMasterReference) {
  if (!masterRoute || slavePart == NULL_var || masterPoint == NULL_var)
    return E_INVALIDARG;
  KOVIPLMProducts_var masterProducts = masterRoute;
  KOVIPLMProducts_var slaveProducts = static_cast<KOVIL3dRoute*>(this);
  if (masterProducts == NULL_var || slaveProducts == NULL_var)
    return E_FAIL;
  if (FAILED(ImportInto(masterPoint, slavePart, masterProducts, slaveProducts, masterReference)))
    return E_FAIL;
  // A null next point is a valid case, the end of the route: the call succeeds and leaves
  // nextMasterReference as it was.
  if (nextMasterPoint == NULL_var)
    return S_OK;
  return FAILED(ImportInto(nextMasterPoint, slavePart, masterProducts, slaveProducts,
                           nextMasterReference))
             ? E_FAIL
             : S_OK;
}

// Appends x, y and z as the point itself reports them, with no transformation. They are thus in
// the slave's context only if the point is, as the imported copies are. The array must be empty on
// entry and stays empty on failure.
long KOVAL3dRoute::GetCoordinatesOfRoutePtInSlaveLocal(KOVISpecObject_var& point,
                                                       KOVRawColldouble& coordinates) {
  if (point == NULL_var || coordinates.Size() != 0)
    return E_INVALIDARG;
  double x = 0.0, y = 0.0, z = 0.0;
  KOVIL3gParallelPoint_var parallel = point;
  // A parallel point gives its own coordinates; any other feature is read through the geometry
  // services. If a parallel point fails to give them, the other way is not tried.
  if (parallel != NULL_var) {
    if (FAILED(parallel->GetCoordinates(x, y, z)))
      return E_FAIL;
  } else {
    KOVMathPoint at;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, at)))
      return E_FAIL;
    at.GetCoord(x, y, z);
  }
  coordinates.Append(x);
  coordinates.Append(y);
  coordinates.Append(z);
  return S_OK;
}

// Gives the unit vector from the current master point to the next. From (0, 0, 0) to (0, 3, 4) the
// step has length 5 and the result is (0, 0.6, 0.8). The array is emptied first, so it holds
// either three values or none.
long KOVAL3dRoute::CalcVectorFromCurrentToNextMasterPt(KOVISpecObject_var& masterReference,
                                                       KOVISpecObject_var& nextMasterReference,
                                                       KOVRawColldouble& direction) {
  direction.RemoveAll();
  if (masterReference == NULL_var)
    return E_INVALIDARG;
  KOVRawColldouble current, next;
  // A null next reference is refused by the coordinate reader and so fails here as well; a point
  // without a successor must skip this call, as CreateParallelPointAt does.
  if (FAILED(GetCoordinatesOfRoutePtInSlaveLocal(masterReference, current)) ||
      FAILED(GetCoordinatesOfRoutePtInSlaveLocal(nextMasterReference, next)) ||
      current.Size() != 3 || next.Size() != 3)
    return E_FAIL;
  // These arrays count from 1, so x, y and z are at 1, 2 and 3; the size check above keeps the
  // three reads in range.
  KOVMathVector step(next[1] - current[1], next[2] - current[2], next[3] - current[3]);
  // Two master points in one place give no direction to follow.
  if (!step.Normalize())
    return E_FAIL;
  direction.Append(step.GetX());
  direction.Append(step.GetY());
  direction.Append(step.GetZ());
  return S_OK;
}
