// The assembly-pattern services, and their share after a duplicate: the reference mode copied
// from the source instance, the reference-rule status of a duplicated part or route, and the
// repair of the duplicate route's points whose links did not survive the copy.
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVFluGeometryServices.h"
#include "KOVGetEnv.h"
#include "KOVIL3dPart.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMmiContextualImport.h"
#include "KOVIRPFPointCoord.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevExtAttribute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dProductServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::Identical;
using KOVL3d::Into;
using KOVL3d::NavigationOf;
using KOVL3d::PointAt;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// Written on the instance, not on the reference, so two instances of one reference can have
// different modes.
const KOVUnicodeString kReferenceMode("V_ReferenceMode");

KOVBaseUnknown_var RelatedInstance(const KOVPLMOccurrenceWrapper& occurrence, long* rc = nullptr) {
  KOVBaseUnknown_var instance;
  const long read = occurrence.GetRelatedInstance(Into(instance));
  if (rc)
    *rc = read;
  return instance;
}

KOVBaseUnknown_var RelatedReference(const KOVPLMOccurrenceWrapper& occurrence) {
  KOVBaseUnknown_var reference;
  occurrence.GetRelatedReference(Into(reference));
  return reference;
}

// The extended attributes of the instance's application instance; null when none.
KOVITevExtAttribute_var InstanceAttributes(KOVBaseUnknown* instance) {
  if (!instance)
    return KOVITevExtAttribute_var();
  void* raw = nullptr;
  KOVL3dProductServices::GetAppInstInterfaces(instance, IID_KOVITevExtAttribute, raw);
  return Adopt(static_cast<KOVITevExtAttribute*>(raw));
}

// The two occurrences of a duplicate as the repair works on them.
struct DuplicatePair {
  KOVIPLMNavOccurrence_var source;
  KOVIPLMNavOccurrence_var duplicate;
  // TakeOccurrences fills only the duplicate's route. The caller must query sourceRoute and check
  // it for null before TakeCounts, which calls through both.
  KOVIL3dRoute_var sourceRoute;
  KOVIL3dRoute_var duplicateRoute;
  int count = 0;
};

// The occurrences checked as both services check them at entry: invalid wrappers or missing
// occurrences E_INVALIDARG, occurrences of no use E_FAIL.
long TakeOccurrences(const KOVPLMOccurrenceWrapper& source,
                     const KOVPLMOccurrenceWrapper& duplicate, DuplicatePair& pair) {
  bool sourceHad = false;
  bool duplicateHad = false;
  pair.source = NavigationOf(source, &sourceHad);
  pair.duplicate = NavigationOf(duplicate, &duplicateHad);
  if (!sourceHad || !duplicateHad)
    return E_INVALIDARG;
  if (pair.source == NULL_var || pair.duplicate == NULL_var ||
      QueryBase(pair.duplicate) == NULL_var)
    return E_FAIL;
  pair.duplicateRoute = Query<KOVIL3dRoute>(pair.duplicate);
  return pair.duplicateRoute != NULL_var ? S_OK : E_FAIL;
}

// Both point counts, the duplicate's first: failed, below 1 or different give E_INVALIDARG.
long TakeCounts(DuplicatePair& pair) {
  int duplicateCount = 0;
  int sourceCount = 0;
  // Equal counts are required because the repair uses one index for both routes: node i of the
  // duplicate is judged and rebuilt from node i of the source.
  if (FAILED(pair.duplicateRoute->GetNumberOfPoints(duplicateCount)) ||
      FAILED(pair.sourceRoute->GetNumberOfPoints(sourceCount)) || duplicateCount < 1 ||
      duplicateCount != sourceCount)
    return E_INVALIDARG;
  pair.count = duplicateCount;
  return S_OK;
}

template <class T>
bool IsA(KOVBaseUnknown* object) {
  return Query<T>(object) != NULL_var;
}

bool IsImported(KOVBaseUnknown* point) {
  return IsA<KOVIMmiContextualImport>(point) || IsA<KOVIMechanicalImportInternal>(point);
}

// Looks in the growing target list, so repeats within from are dropped too, and the order is kept:
// {2, 5} with {5, 7, 7} becomes {2, 5, 7}.
void AppendUnique(KOVRawCollint& to, const KOVRawCollint& from) {
  for (int value : from)
    if (!to.Locate(value))
      to.Append(value);
}

bool Listed(const KOVRawCollint& list, int value) {
  return list.Locate(value) != 0;
}

// The working lists of the classification.
struct NodeLists {
  KOVRawCollint curveIsolated, curveKept;
  KOVRawCollint directionalIsolated, directionalKept;
  KOVRawCollint importedIsolated, importedKept;
  KOVRawCollint parallelIsolated, parallelKept;
  KOVRawCollint directionalReferencesKept;
};

// The node's attachments: related points and directional points, and the points those
// directional points refer to.
void SortAttachments(const DuplicatePair& pair, bool broken,
                     const KOVSmartPtr<KOVL3dRouteNodeData>& record, long rc, NodeLists& lists,
                     KOVRawCollint& computed) {
  if (FAILED(rc) || record == NULL_var)
    return;
  KOVRawCollint related;
  record->GetRelatedPoints(related);
  if (related.Size() == 0)
    return;
  // The attached points share the fate of their node: if its link is broken they are isolated with
  // it, otherwise they are kept with it.
  AppendUnique(broken ? lists.curveIsolated : lists.curveKept, related);
  KOVRawCollint directional;
  record->GetRelatedDirectionalPoints(directional);
  if (directional.Size() == 0)
    return;
  AppendUnique(broken ? lists.directionalIsolated : lists.directionalKept, directional);
  // The indexes in directional are looked up on the source route, whose points still have their
  // references; the duplicate has the same point count, so the indexes serve for both.
  for (int d : directional) {
    const KOVIL3gGeomDirectionalPoint_var point(PointAt(pair.sourceRoute, d));
    if (point == NULL_var)
      continue;
    KOVListValKOVISpecObject_var referred;
    point->GetReferredFeatures(referred);
    if (referred.Size() == 0)
      continue;
    KOVListValKOVISpecObject_var all;
    pair.sourceRoute->GetAllPoints(all);
    for (const KOVISpecObject_var& feature : referred) {
      // The referred features come as objects, so their place among the route's points is searched
      // by identity to get an index. A feature that is not a point of this route adds nothing. The
      // same index may be appended more than once; the caller removes repeats.
      for (int p = 1; p <= all.Size(); ++p) {
        if (KOVL3d::Identity(all[p]) != KOVL3d::Identity(feature))
          continue;
        (broken ? computed : lists.directionalReferencesKept).Append(p);
      }
    }
  }
}

}  // namespace

long KOVL3dAssemblyPatternServices::GetRefRuleStatusForPart(
    const KOVPLMOccurrenceWrapper& occurrence, int& status) {
  // The status is 1 unless the part's flag is 1 or the mode is NewFrom. A missing part, instance
  // or attribute therefore leaves 1, and the result is S_OK in each case.
  status = 1;
  unsigned char flag = 0;
  double value = 0.0;
  const KOVIL3dPart_var part(RelatedReference(occurrence));
  if (part != NULL_var)
    part->GetRefRuleFlag(flag, value);
  KOVUnicodeString mode;
  if (const KOVITevExtAttribute_var attributes = InstanceAttributes(RelatedInstance(occurrence)))
    attributes->GetStringValue(kReferenceMode, mode);
  if (flag == 1 || Identical(mode, "NewFrom"))
    status = 0;
  return S_OK;
}

long KOVL3dAssemblyPatternServices::GetRefRuleStatusForRoute(
    const KOVPLMOccurrenceWrapper& occurrence, int& status) {
  // The default is the reverse of that for parts: only a mode read as Reuse gives 1. With an empty
  // mode and no flag, a part reports 1 and a route 0. A missing instance is an error here, a
  // missing attribute is not.
  status = 0;
  long rc = E_FAIL;
  const KOVBaseUnknown_var instance = RelatedInstance(occurrence, &rc);
  if (FAILED(rc) || instance == NULL_var)
    return E_FAIL;
  KOVUnicodeString mode;
  const KOVITevExtAttribute_var attributes = InstanceAttributes(instance);
  if (attributes != NULL_var && SUCCEEDED(attributes->GetStringValue(kReferenceMode, mode)) &&
      Identical(mode, "Reuse"))
    status = 1;
  return S_OK;
}

long KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
    const KOVPLMOccurrenceWrapper& source, KOVPLMOccurrenceWrapper& duplicate) {
  // NewFrom is what the duplicate receives when the source instance has no attributes to read the
  // mode from.
  KOVUnicodeString mode("NewFrom");
  if (const KOVITevExtAttribute_var attributes = InstanceAttributes(RelatedInstance(source)))
    attributes->GetStringValue(kReferenceMode, mode);
  if (const KOVITevExtAttribute_var attributes = InstanceAttributes(RelatedInstance(duplicate)))
    attributes->SetStringValue(kReferenceMode, mode);
  // A failed repair of two comparable routes is reported; a part, or routes of different point
  // counts, are passed over.
  bool repairing = false;
  const long rc = RepairDuplicateRoute(source, duplicate, repairing);
  return repairing && FAILED(rc) ? rc : S_OK;
}

// Runs the same repair as DuplicateRelatedPostProcessing but passes each result on, so parts and
// routes of different point counts give an error here.
long KOVL3dAssemblyPatternServices::ResolveIsolatedNodePoints(const KOVPLMOccurrenceWrapper& source,
                                                              KOVPLMOccurrenceWrapper& duplicate) {
  bool repairing = false;
  return RepairDuplicateRoute(source, duplicate, repairing);
}

// Checks that both occurrences are comparable routes, has GetRouteNodeStatus sort the nodes, then
// makes the computed points real and replaces the isolated ones by plain coordinate points. The
// kept list is not used. Only the duplicate is changed.
long KOVL3dAssemblyPatternServices::RepairDuplicateRoute(const KOVPLMOccurrenceWrapper& source,
                                                         KOVPLMOccurrenceWrapper& duplicate,
                                                         bool& repairing) {
  repairing = false;
  DuplicatePair pair;
  if (const long rc = TakeOccurrences(source, duplicate, pair); FAILED(rc))
    return rc;
  KOVISpecObject_var geometricRoute;
  const long geometryRc = pair.duplicateRoute->GetGeomRoute(geometricRoute);
  // A read that succeeds without giving a route is E_FAIL; a read that fails, or gives something
  // that is not a geometric route, is E_INVALIDARG.
  if (SUCCEEDED(geometryRc) && geometricRoute == NULL_var)
    return E_FAIL;
  if (FAILED(geometryRc) || KOVIL3gGeomRoute_var(geometricRoute) == NULL_var)
    return E_INVALIDARG;
  pair.sourceRoute = Query<KOVIL3dRoute>(pair.source);
  if (pair.sourceRoute == NULL_var)
    return E_FAIL;
  if (const long rc = TakeCounts(pair); FAILED(rc))
    return rc;
  // Set only after the last comparability check. From here on a failure counts as a failed repair,
  // which DuplicateRelatedPostProcessing reports; the earlier ones it turns into S_OK.
  repairing = true;

  KOVRawCollint kept;
  KOVRawCollint isolated;
  KOVRawCollint computed;
  long rc = GetRouteNodeStatus(source, duplicate, kept, isolated, computed);
  if (FAILED(rc))
    return rc;
  // The result is the last call's; a point made real, created or replaced in vain is reported
  // in its place.
  long failed = S_OK;
  // A failure does not stop the loop: the other points are still handled, and failed keeps the
  // first failing code.
  for (int index : computed) {
    rc = pair.duplicateRoute->ReplaceComputedPtByRealPt(index);
    if (FAILED(rc) && SUCCEEDED(failed))
      failed = rc;
  }
  const KOVBaseUnknown_var duplicateBase = QueryBase(pair.duplicate);
  for (int k : isolated) {
    KOVISpecObject_var duplicatePoint;
    rc = pair.duplicateRoute->GetPoint(k, Into(duplicatePoint));
    // A node that cannot be read is skipped without an entry in failed. Its code reaches the
    // caller only if no later call overwrites rc.
    if (FAILED(rc) || duplicatePoint == NULL_var)
      continue;
    const KOVISpecObject_var sourcePoint = PointAt(pair.sourceRoute, k);
    if (sourcePoint == NULL_var)
      continue;
    KOVMathPoint coordinates;
    // The position is taken from the source point, so the duplicate's node ends up where the
    // source has it, whatever the broken link made of the duplicate's own point.
    rc = KOVL3dGeometryServices::GetMathPoint(sourcePoint, coordinates);
    if (FAILED(rc))
      continue;
    KOVISpecObject_var made;
    const long created =
        KOVFluGeometryServices::CreateCoordPoint(coordinates, geometricRoute, Into(made), 0);
    if (FAILED(created) || made == NULL_var) {
      // No point to put in its place: the node stays as it was.
      rc = FAILED(created) ? created : E_FAIL;
      if (SUCCEEDED(failed))
        failed = rc;
      continue;
    }
    rc = pair.duplicateRoute->ReplacePoint(made, k, duplicateBase, 0, 0);
    if (FAILED(rc) && SUCCEEDED(failed))
      failed = rc;
  }
  // If making point 2 real fails and replacing point 4 then succeeds, the code from point 2 is
  // returned although rc holds a success.
  return FAILED(failed) ? failed : rc;
}

// Sorts the node indexes by what became of their links: kept for links that survived, isolated for
// nodes to be replaced, computed for points to be made real. Nothing is changed in either route. A
// node is judged as parallel first, then as on a curve, then as imported, and only after that by
// its attachments. Plain coordinate points without links may appear in no list.
long KOVL3dAssemblyPatternServices::GetRouteNodeStatus(const KOVPLMOccurrenceWrapper& source,
                                                       const KOVPLMOccurrenceWrapper& duplicate,
                                                       KOVRawCollint& kept, KOVRawCollint& isolated,
                                                       KOVRawCollint& computed) {
  kept.RemoveAll();
  isolated.RemoveAll();
  computed.RemoveAll();
  DuplicatePair pair;
  if (const long rc = TakeOccurrences(source, duplicate, pair); FAILED(rc))
    return rc;
  pair.sourceRoute = Query<KOVIL3dRoute>(pair.source);
  if (pair.sourceRoute == NULL_var)
    return E_FAIL;
  if (const long rc = TakeCounts(pair); FAILED(rc))
    return rc;

  const bool keepParallelLinks = KOVGetEnv("KeepParallelLinksAfterSymmetry") != nullptr;
  KOVBaseUnknown_var sourceContext(pair.sourceRoute);
  NodeLists lists;
  for (int i = 1; i <= pair.count; ++i) {
    KOVISpecObject_var duplicatePoint;
    KOVISpecObject_var sourcePoint;
    const long duplicateRead = pair.duplicateRoute->GetPoint(i, Into(duplicatePoint));
    const long sourceRead = pair.sourceRoute->GetPoint(i, Into(sourcePoint));
    if (FAILED(duplicateRead) || duplicatePoint == NULL_var || FAILED(sourceRead) ||
        sourcePoint == NULL_var)
      continue;

    unsigned char portPoint = 0;
    unsigned char noSource = 0;
    KOVL3dPortServices::IsPortPoint(duplicatePoint, portPoint, nullptr, nullptr,
                                    KOVBaseUnknown_var(pair.duplicate), &noSource);
    // broken collects the evidence of several tests. It starts from the port test, and the steps
    // below raise it when the duplicate lacks something the source has.
    bool broken = noSource == 1;
    unsigned char offsetPoint = 0;
    KOVL3dPortServices::IsOffSetPoint(duplicatePoint, offsetPoint, nullptr, nullptr,
                                      KOVBaseUnknown_var());

    KOVSmartPtr<KOVL3dRouteNodeData> duplicateRecord;
    KOVSmartPtr<KOVL3dRouteNodeData> sourceRecord;
    unsigned char supportOnDuplicate = 0;
    unsigned char supportOnSource = 0;
    pair.duplicateRoute->ListAssociatedNodesForSupport(i, pair.duplicate, Into(duplicateRecord),
                                                       supportOnDuplicate);
    const long sourceRecordRc = pair.sourceRoute->ListAssociatedNodesForSupport(
        i, pair.source, Into(sourceRecord), supportOnSource);
    // The source node has associated data and the duplicate's node has none, so the association
    // was lost in the copy.
    if (sourceRecord != NULL_var && duplicateRecord == NULL_var)
      broken = true;

    bool onCurve = false;
    // The kind of a point is taken from the source, because a lost link can leave the duplicate
    // with a point of another type.
    if (IsA<KOVIRPFPointOnCurve>(sourcePoint)) {
      onCurve = true;
      if (const KOVIRPFPointOnCurve_var duplicateOnCurve =
              KOVIRPFPointOnCurve_var(duplicatePoint)) {
        KOVISpecObject_var curve;
        duplicateOnCurve->GetCurve(Into(curve));
        // The curve under the duplicate's point must itself be an import; a missing curve or one
        // of another kind means that the link is gone.
        if (curve == NULL_var || !IsA<KOVIMechanicalImportInternal>(curve))
          broken = true;
      }
    }

    bool imported = false;
    // Only a node that no earlier test has claimed counts as imported. Port, offset and support
    // points and nodes already broken keep their own handling below.
    if (IsImported(sourcePoint) && !supportOnSource && !portPoint && !broken && !offsetPoint) {
      imported = true;
      if (!IsImported(duplicatePoint))
        broken = true;
    }

    bool parallel = false;
    if (IsA<KOVIL3gParallelPoint>(sourcePoint)) {
      parallel = true;
      if (!IsA<KOVIL3gParallelPoint>(duplicatePoint)) {
        broken = true;
      } else {
        unsigned char isolatedFlag = 1;
        CheckIfParallelPointIsIsolated(KOVBaseUnknown_var(duplicatePoint), isolatedFlag,
                                       sourceContext);
        // Replaces the earlier verdict instead of adding to it: if both points are parallel
        // points, only the isolation check decides. The flag starts at 1, so a check that fails
        // counts as isolated.
        broken = isolatedFlag == 1;
      }
    }

    if (parallel) {
      // Without the environment variable the parallel points are isolated even if their links
      // survived the copy.
      if (!keepParallelLinks) {
        lists.parallelIsolated.Append(i);
      } else if (broken) {
        // A broken parallel point takes its direct predecessor with it. With 3 and 4 kept and 5
        // broken, 4 moves from kept to isolated and 5 joins it, while 3 stays kept. The index test
        // spares the first node, which has no predecessor.
        if (i - 1 >= 1 && lists.parallelKept.RemoveValue(i - 1))
          lists.parallelIsolated.Append(i - 1);
        lists.parallelIsolated.Append(i);
      } else {
        lists.parallelKept.Append(i);
      }
    } else if (!portPoint && !broken && !supportOnSource && !onCurve && !imported) {
      // Nothing links this node.
    } else if (onCurve) {
      (broken ? lists.curveIsolated : lists.curveKept).Append(i);
    } else if (imported) {
      (broken ? lists.importedIsolated : lists.importedKept).Append(i);
    } else {
      // Left for this branch are port points, nodes on a support and broken nodes of no special
      // kind. Their attachments decide which indexes are listed; the node itself is not added
      // here.
      KOVSmartPtr<KOVL3dRouteNodeData> record;
      long recordRc = sourceRecordRc;
      if (supportOnSource || supportOnDuplicate) {
        record = sourceRecord;
        SortAttachments(pair, broken, record, recordRc, lists, computed);
        // Together with the loop's own step this moves on by two: after a support at 3 the next
        // node examined is 5. Node 4 can still be isolated by the final pass.
        ++i;  // the support's second point is not examined
        continue;
      }
      recordRc = pair.sourceRoute->ListAssociatedNodes(i, pair.source, Into(record));
      SortAttachments(pair, broken, record, recordRc, lists, computed);
    }
  }

  AppendUnique(kept, lists.directionalReferencesKept);
  AppendUnique(kept, lists.directionalKept);
  AppendUnique(kept, lists.curveKept);
  AppendUnique(kept, lists.importedKept);
  AppendUnique(kept, lists.parallelKept);
  // Two directional points can refer to the same point and list it twice. Without this step
  // RepairDuplicateRoute would make that point real twice.
  KOVRawCollint unique;
  AppendUnique(unique, computed);
  computed = unique;
  AppendUnique(isolated, lists.parallelIsolated);
  AppendUnique(isolated, lists.directionalIsolated);
  AppendUnique(isolated, lists.curveIsolated);
  AppendUnique(isolated, lists.importedIsolated);
  // Catches the nodes that the walk left out of the lists. A coordinate point stands on its own
  // and needs no repair; a source point of another kind depends on something, and with no link
  // known to have survived it is isolated.
  for (int i = 1; i <= pair.count; ++i) {
    // A source point that cannot be read is passed over, as in the walk.
    const KOVISpecObject_var sourcePoint = PointAt(pair.sourceRoute, i);
    if (sourcePoint != NULL_var && !IsA<KOVIRPFPointCoord>(sourcePoint) && !Listed(isolated, i) &&
        !Listed(computed, i) && !Listed(kept, i))
      isolated.Append(i);
  }
  return S_OK;
}

long KOVL3dAssemblyPatternServices::CheckIfParallelPointIsIsolated(const KOVBaseUnknown_var& point,
                                                                   unsigned char& isolated,
                                                                   KOVBaseUnknown_var& context) {
  // Set before the first check, so the error returns also leave the point marked as isolated.
  isolated = 1;
  if (point == NULL_var)
    return E_INVALIDARG;
  const KOVIL3gParallelPoint_var parallel(point);
  if (parallel == NULL_var)
    return E_FAIL;
  KOVISpecObject_var reference;
  parallel->GetCurrentMasterExtRef(Into(reference));
  if (reference == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var product;
  KOVBaseUnknown_var sourceElement;
  KOVBaseUnknown_var sourceProduct;
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(
      reference, Into(product), Into(sourceElement), Into(sourceProduct), 1, 0, context);
  // The link counts as alive only if the lookup succeeds and gives the product, the source element
  // and the source product. If one is missing the point stays isolated, yet the result is S_OK, so
  // callers must read the flag and not the code.
  if (SUCCEEDED(rc) && product != NULL_var && sourceElement != NULL_var &&
      sourceProduct != NULL_var)
    isolated = 0;
  return S_OK;
}
