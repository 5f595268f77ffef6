/*
 * Supplies the layout view of parts, routes and insulations as extension objects: the Bind
 * functions register a maker per type and interface in the dictionary. The free functions near the
 * end query such an interface, cast it to the class defined here and fill in the state that the
 * interface methods read back. Links between routes, and from an insulation to its part, are
 * handles that can come back null, so the listing methods check them. The interface methods open
 * with a StandInCall and return E_FAIL when it reports failure, before doing their work.
 */
#include "tev/LayoutParts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dInsulated.h"
#include "KOVIL3dInsulationRoute.h"
#include "KOVIL3dMerge.h"
#include "KOVIL3dPart.h"
#include "KOVIPLMProducts.h"
#include "KOVITevApplication.h"
#include "KOVITevGroupable.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevLogicalLine.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVITevRoute.h"
#include "KOVITevSpool.h"
#include "KOVITevTechGenericServices.h"
#include "KOVObject.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"
#include "layout/PointFeature.h"
#include "layout/RPFPoints.h"
#include "product/Product.h"
#include "tev/Branches.h"
#include "tev/Connections.h"
#include "tev/RouteLinks.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {

// A logical line knows the objects that joined it by identity (not held: they hold the line).
class LogicalLine : public KOVImplements<KOVITevLogicalLine> {
  KOV_DECLARE_CLASS(LogicalLine, KOVBaseUnknown)

 public:
  explicit LogicalLine(const KOVUnicodeString& name) : _name(name) {}

  // Each entry gets a reference before it goes into the list, so the caller has to release what it
  // receives. The line holds none of its own, so an object must still be alive when the line is
  // listed.
  long ListObjects(KOVListPtrKOVBaseUnknown& objects, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevLogicalLine::ListObjects");
    if (standInCall.Fails())
      return E_FAIL;
    for (KOVBaseUnknown* object : _objects) {
      object->AddRef();
      objects.Append(object);
    }
    return S_OK;
  }
  // GetImpl reduces whichever interface was passed to the object's identity. JoinGroup gets here
  // only after the object has answered an interface, so the pointer is not null; joining twice
  // lists the object twice.
  void Add(KOVBaseUnknown* object) { _objects.push_back(object->GetImpl()); }

 private:
  KOVUnicodeString _name;
  std::vector<KOVBaseUnknown*> _objects;
};

// The generic technological services: a line identifier stands for itself.
class TechGenericServices : public KOVImplements<KOVITevTechGenericServices> {
  KOV_DECLARE_CLASS(TechGenericServices, KOVBaseUnknown)

 public:
  // The result is the identity of the identifier passed in, with a reference for the caller to
  // release; the second argument plays no part. A null identifier gives E_FAIL and a null line.
  long GetLineIdentifier(KOVBaseUnknown* lineId, KOVBaseUnknown*, KOVBaseUnknown*& line) override {
    line = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevTechGenericServices::GetLineIdentifier");
    if (standInCall.Fails() || !lineId)
      return E_FAIL;
    line = lineId->GetImpl();
    line->AddRef();
    return S_OK;
  }
};

KOVBaseUnknown* MakeTechGenericServices() {
  return static_cast<KOVITevTechGenericServices*>(new TechGenericServices);
}

// The initializer registers the services while static objects are being constructed, so they need
// no Bind call. The constant's value is not read.
[[maybe_unused]] const bool techServicesBound = [] {
  KOVFillDictionary("KOVTevTechServices", IID_KOVITevTechGenericServices, MakeTechGenericServices);
  return true;
}();

// Type and thickness are fixed at construction. The point methods work on the caller's arguments
// and keep nothing in this object.
class InsulationRoute : public KOVImplements<KOVIL3dInsulationRoute> {
  KOV_DECLARE_CLASS(InsulationRoute, KOVBaseUnknown)

 public:
  InsulationRoute(const KOVUnicodeString& type, double thickness)
      : _type(type), _thickness(thickness) {}

  long GetInsulationType(KOVUnicodeString& type) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulationRoute::GetInsulationType");
    if (standInCall.Fails())
      return E_FAIL;
    type = _type;
    return S_OK;
  }
  long GetThickness(double& thickness) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulationRoute::GetThickness");
    if (standInCall.Fails())
      return E_FAIL;
    thickness = _thickness;
    return S_OK;
  }
  // Positions count from 1, and 0 with S_OK means the point was not found or was null. If the list
  // holds A, B, B, looking for B gives 2, because the loop stops at the first match.
  long LocatePoint(KOVISpecObject* point, const KOVListValKOVISpecObject_var& points, unsigned char,
                   int& position) override {
    position = 0;
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulationRoute::LocatePoint");
    if (standInCall.Fails())
      return E_FAIL;
    for (int i = 1; i <= points.Size() && position == 0; ++i)
      if (point && KOVComCmp(points[i], point))
        position = i;
    return S_OK;
  }
  // The new anchor is imported where the old reference was imported, between the same
  // occurrences; a reference that is no import takes the anchor itself.
  long UpdateReferencePoint(KOVBaseUnknown* referencePoint, KOVISpecObject* anchor, KOVBaseUnknown*,
                            double offset) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulationRoute::UpdateReferencePoint");
    if (standInCall.Fails())
      return E_FAIL;
    // The cast starts from the identity because PointOnCurve is an implementation class, not an
    // interface. Null or another kind of object ends in E_FAIL before anything is changed.
    auto* onCurve =
        referencePoint ? dynamic_cast<PointOnCurve*>(referencePoint->GetImpl()) : nullptr;
    if (!onCurve || !anchor)
      return E_FAIL;
    KOVISpecObject_var reference(static_cast<KOVISpecObject*>(anchor));
    ImportCopy* copy =
        ImportCopy::FromInterface(static_cast<KOVISpecObject*>(onCurve->Link("ReferencePoint")));
    // Both occurrences are needed to repeat the import. If either is missing, the anchor is used
    // directly, as for a reference that is no import.
    if (copy && copy->SourceOccurrence() && copy->TargetOccurrence()) {
      KOVIPLMProducts_var from(static_cast<KOVIPLMNavOccurrence*>(copy->SourceOccurrence()));
      KOVIPLMProducts_var to(static_cast<KOVIPLMNavOccurrence*>(copy->TargetOccurrence()));
      const unsigned char one = 1, zero = 0;
      KOVBaseUnknown* imported = nullptr;
      KOVTevProdServices::Import(anchor,
                                 static_cast<KOVIPLMNavOccurrence*>(copy->TargetOccurrence()), 2,
                                 imported, from, to, one, zero, zero, zero);
      // Attach takes over the reference that Import hands back, so it is released on the failure
      // path below as well as on success.
      KOVBaseUnknown_var held;
      held.Attach(imported);
      reference = KOVISpecObject_var(held.get());
      if (reference == NULL_var)
        return E_FAIL;
    }
    // Reached only with a usable reference, so a failed import leaves the old reference point and
    // offset as they were.
    onCurve->SetReferencePoint(reference);
    KOVIVrqParm* parameter = nullptr;
    onCurve->GetOffsetParameter(parameter);
    KOVIVrqParm_var heldParameter;
    heldParameter.Attach(parameter);
    heldParameter->Valuate(offset);
    return standInCall.Done(S_OK);
  }

 private:
  KOVUnicodeString _type;
  double _thickness;
};

// The application of a part or route occurrence; a reference has none.
KOVUnicodeString ApplicationOf(KOVBaseUnknown* object) {
  KOVUnicodeString application;
  KOVITevObject_var tev(object);
  if (tev)
    tev->GetApplicationName(application);
  return application;
}

// The name of the application's specification attribute; empty for no application.
KOVUnicodeString SpecificationAttribute(const KOVUnicodeString& application) {
  KOVUnicodeString attribute;
  if (application.IsNull())
    return attribute;
  // The application's name is used as the late type of a component, which is created just to be
  // asked for the attribute name and is gone when this function returns.
  const std::string lateType = application.ToUtf8();
  KOVObject* component = new KOVObject(lateType.c_str());
  KOVITevApplication_var definition(static_cast<KOVBaseUnknown*>(component));
  // The definition handle keeps its own reference, so the one from creation is given up here,
  // whether or not the component answered the interface.
  component->Release();
  if (definition)
    definition->GetSpecificationAttributeName(attribute);
  return attribute;
}

// A product's attributes are looked for on its part; for anything else AttributeHolder decides.
// Reading and writing a specification both come through here, so they agree on where the value is
// kept. The result can be null, and the callers check for it.
Feature* HolderOf(KOVBaseUnknown* object) {
  if (Product* product = Product::FromInterface(object))
    return product->Part();
  return AttributeHolder(object);
}

// The specification is the value of the application's specification attribute.
class LayoutPart : public KOVImplements<KOVIL3dPart, KOVITevGroupable> {
  KOV_DECLARE_CLASS(LayoutPart, KOVBaseUnknown)

 public:
  // S_OK with an empty text can mean that there was nothing to read: no application, no attribute
  // name or no holder.
  long GetSpecification(KOVUnicodeString& specification) override {
    specification = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVIL3dPart::GetSpecification");
    if (standInCall.Fails())
      return E_FAIL;
    const KOVUnicodeString attribute = SpecificationAttribute(ApplicationOf(GetImpl()));
    Feature* holder = HolderOf(GetImpl());
    if (!attribute.IsNull() && holder)
      holder->GetString(attribute.ToUtf8().c_str(), specification);
    return S_OK;
  }

  // The stand-in writes the specification whether it was listed or not.
  long ApplySpecificationOn(KOVIPLMProducts* reference, unsigned char) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dPart::ApplySpecificationOn");
    if (standInCall.Fails())
      return E_FAIL;
    // The value goes from this object's holder to the reference's holder under one attribute name.
    // That name comes from this object's application; the target's application is not consulted.
    Feature* target = HolderOf(reference);
    Feature* holder = HolderOf(GetImpl());
    if (!target || !holder)
      return E_INVALIDARG;
    // ApplicationOf is empty for a reference, so the product's own application name is the
    // fallback. If no attribute name follows from either, E_FAIL is returned and the target stays
    // unwritten.
    KOVUnicodeString application = ApplicationOf(GetImpl());
    if (application.IsNull())
      if (Product* product = Product::FromInterface(GetImpl()))
        product->GetApplicationName(application);
    const KOVUnicodeString attribute = SpecificationAttribute(application);
    if (attribute.IsNull())
      return E_FAIL;
    const std::string name = attribute.ToUtf8();
    KOVUnicodeString specification;
    holder->GetString(name.c_str(), specification);
    target->SetString(name.c_str(), specification);
    return standInCall.Done(S_OK);
  }

  // The groups go after the entries the caller's list already has, with null groups and repeats
  // included.
  long ListGroups(KOVListValKOVBaseUnknown_var& groups, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevGroupable::ListGroups");
    if (standInCall.Fails())
      return E_FAIL;
    groups.Append(_groups);
    return S_OK;
  }

  // The spool is the owner the object's physical view gives, when that owner is a spool.
  long GetSpool(KOVBaseUnknown*& spool) override {
    spool = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevGroupable::GetSpool");
    if (standInCall.Fails())
      return E_FAIL;
    KOVITevPhysical_var physical(GetImpl());
    KOVBaseUnknown* owner = nullptr;
    if (physical)
      physical->GetOwner(owner, nullptr);
    // Takes over the reference GetOwner gave and drops it on return, which is why a spool that is
    // handed out needs an AddRef of its own. No physical view, no owner, or an owner that is no
    // spool gives S_OK with a null spool.
    KOVBaseUnknown_var held;
    held.Attach(owner);
    KOVITevSpool_var asSpool(held.get());
    if (asSpool) {
      spool = held.get();
      spool->AddRef();
    }
    return S_OK;
  }

  // The stand-in keeps no real beside the flag; it gives 0.
  long GetRefRuleFlag(unsigned char& flag, double& value) override {
    flag = 0;
    value = 0.0;
    KOVStandIn::StandInCall standInCall("KOVIL3dPart::GetRefRuleFlag");
    if (standInCall.Fails())
      return E_FAIL;
    flag = _refRuleFlag;
    return S_OK;
  }

  long GetWeldCase(unsigned char& weldCase) override {
    weldCase = 0;
    KOVStandIn::StandInCall standInCall("KOVIL3dPart::GetWeldCase");
    if (standInCall.Fails())
      return E_FAIL;
    weldCase = _weldCase;
    return S_OK;
  }

  // The group is held here, whereas a LogicalLine does not hold its members, so joining a line
  // creates no reference cycle. Nothing filters repeats: a group joined twice is listed twice.
  void Join(KOVBaseUnknown* group) { _groups.Append(KOVBaseUnknown_var(group)); }
  void SetRefRuleFlag(unsigned char flag) { _refRuleFlag = flag; }
  void SetWeldCase(unsigned char weldCase) { _weldCase = weldCase; }

 private:
  KOVListValKOVBaseUnknown_var _groups;
  unsigned char _refRuleFlag = 0;
  unsigned char _weldCase = 0;
};

// A route keeps three separate sets of links: recorded branch points, routes anchored on it, and
// main routes it branches from. None is derived from another: ListBranchPoints and ListBranches
// combine the first two, and ListMainRoutes reads only the third.
class TevRoute : public KOVImplements<KOVITevRoute> {
  KOV_DECLARE_CLASS(TevRoute, KOVBaseUnknown)

 public:
  // The two lists are filled in step, so each route entry belongs to the point entry added with
  // it. A recorded point whose other route is gone therefore still adds a null route, while an
  // anchored route that is gone adds to neither list.
  long ListBranchPoints(KOVListValKOVBaseUnknown_var& points,
                        KOVListValKOVBaseUnknown_var& routes) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::ListBranchPoints");
    if (standInCall.Fails())
      return E_FAIL;
    for (const Branch& branch : _branches) {
      points.Append(branch.point);
      Occurrence* other = branch.other.Get();
      routes.Append(
          KOVBaseUnknown_var(other ? static_cast<KOVIPLMNavOccurrence*>(other) : nullptr));
    }
    // A branch route anchored on this one meets it at the points its references copy, as
    // they stand now.
    Occurrence* self = Occurrence::FromInterface(GetImpl());
    // One anchored route can add several pairs. If two of its points on curve have anchors here,
    // it appears twice among the routes, once beside each anchor; a point without an anchor is
    // passed over.
    for (const OccurrenceHandle& anchored : _anchored) {
      Occurrence* branch = anchored.Get();
      if (!branch)
        continue;
      for (PointOnCurve* point : BranchPointsOnCurve(branch, self))
        if (KOVISpecObject* anchor = AnchorOf(point)) {
          points.Append(KOVBaseUnknown_var(anchor));
          routes.Append(KOVBaseUnknown_var(static_cast<KOVIPLMNavOccurrence*>(branch)));
        }
    }
    return S_OK;
  }

  long ListBranches(KOVListValKOVBaseUnknown_var& branches) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::ListBranches");
    if (standInCall.Fails())
      return E_FAIL;
    // Repeats are looked for in this local list only, so a route that the caller's list already
    // has is appended again. With recorded others A, A, B and with B also anchored, the call
    // appends A and then B.
    KOVListValKOVBaseUnknown_var listed;
    std::vector<Occurrence*> others;
    for (const Branch& branch : _branches)
      others.push_back(branch.other.Get());
    for (const OccurrenceHandle& anchored : _anchored)
      others.push_back(anchored.Get());
    for (Occurrence* other : others) {
      if (!other)
        continue;
      const KOVBaseUnknown_var route(static_cast<KOVIPLMNavOccurrence*>(other));
      if (!listed.Locate(route))
        listed.Append(route);
    }
    branches.Append(listed);
    return S_OK;
  }

  long ListMainRoutes(KOVListPtrKOVBaseUnknown& routes) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::ListMainRoutes");
    if (standInCall.Fails())
      return E_FAIL;
    // Unlike in ListBranches, repeats are looked for in the caller's own list, so a route that is
    // already there is not added a second time.
    for (const OccurrenceHandle& main : _mains) {
      Occurrence* route = main.Get();
      KOVBaseUnknown* base = route ? static_cast<KOVIPLMNavOccurrence*>(route) : nullptr;
      if (base && !routes.Locate(base))
        routes.Append(base);
    }
    return S_OK;
  }

  long ListObjectsAtBranchPorts(KOVListValKOVBaseUnknown_var& objects,
                                unsigned char routesOnly) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::ListObjectsAtBranchPorts");
    if (standInCall.Fails())
      return E_FAIL;
    // Only the value 1 asks for routes alone; a 2, for example, counts as no.
    ObjectsAtBranchPorts(Occurrence::FromInterface(GetImpl()), objects, routesOnly == 1);
    return S_OK;
  }

  long GetRouteTexts(KOVUnicodeString& from, KOVUnicodeString& to) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::GetRouteTexts");
    if (standInCall.Fails())
      return E_FAIL;
    from = _from;
    to = _to;
    return S_OK;
  }

  long SetRouteTexts(const KOVUnicodeString& from, const KOVUnicodeString& to) override {
    KOVStandIn::StandInCall standInCall("KOVITevRoute::SetRouteTexts");
    if (standInCall.Fails())
      return E_FAIL;
    _from = from;
    _to = to;
    return S_OK;
  }

  long SplitRoute(const KOVUnicodeString&, int lower, int upper,
                  KOVBaseUnknown*& newRoute) override {
    newRoute = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevRoute::SplitRoute");
    if (standInCall.Fails())
      return E_FAIL;
    // Equal bounds pass, so lower 3 with upper 3 reaches the splitter. The bounds are compared
    // only with each other, not with the number of points, and the splitter receives them as
    // given.
    if (!_splitter || lower > upper)
      return E_FAIL;
    // The one reference the splitter returns passes on to the caller. A null from it becomes
    // E_FAIL.
    newRoute = _splitter(GetImpl(), lower, upper);
    return standInCall.Done(newRoute ? S_OK : E_FAIL, newRoute);
  }

  void SetSplitter(RouteSplitter splitter) { _splitter = std::move(splitter); }

  // The branch route is anchored on this one: its points on curve rest on this route's points.
  void Anchor(KOVBaseUnknown* branch) { _anchored.emplace_back(Occurrence::FromInterface(branch)); }
  // This route branches from the main route.
  void BranchFrom(KOVBaseUnknown* main) { _mains.emplace_back(Occurrence::FromInterface(main)); }

  // The point, unlike the other route, is held. An other that is null or no occurrence leaves an
  // empty handle, which ListBranchPoints shows as a null route and ListBranches skips.
  void Add(KOVISpecObject* point, KOVBaseUnknown* other) {
    // The other route is seen, not held: two routes that branch on each other would hold
    // each other.
    _branches.push_back(
        {KOVBaseUnknown_var(point), OccurrenceHandle(Occurrence::FromInterface(other))});
  }

 private:
  struct Branch {
    KOVBaseUnknown_var point;
    OccurrenceHandle other;
  };
  std::vector<Branch> _branches;
  std::vector<OccurrenceHandle> _anchored;  // seen, not held, like the other routes
  std::vector<OccurrenceHandle> _mains;     // seen, not held
  KOVUnicodeString _from;
  KOVUnicodeString _to;
  RouteSplitter _splitter;
};

// An insulation is connected to what it insulates by the first engineering connection of its
// occurrence; seen through an instance, the occurrence the instance stands for answers.
// The global position of an occurrence (the identity when it has none).
KOVMathTransformation GlobalPositionOf(KOVBaseUnknown* occurrence) {
  KOVMathTransformation position;
  if (const KOVIFluMovable_var movable(occurrence); movable != NULL_var)
    movable->GetPosition(position, 1);
  return position;
}

// Moves the points of another route into this one and leaves the other route existing but without
// points. The outcome is told by the failed flag and not by the return code alone: S_OK with
// failed at 1 means that the routes were not merged.
class RouteMerge : public KOVImplements<KOVIL3dMerge> {
  KOV_DECLARE_CLASS(RouteMerge, KOVBaseUnknown)

 public:
  long MergeRoute(KOVITevRoute* other, unsigned char thisAtStart, unsigned char otherAtStart,
                  unsigned char, unsigned char, unsigned char, KOVBaseUnknown*,
                  unsigned char& failed, unsigned char& last) override {
    // Starts as failed, so the early returns below need not set it; only a completed merge clears
    // it. The last flag stays 0 in every case.
    failed = 1;
    last = 0;
    KOVStandIn::StandInCall standInCall("KOVIL3dMerge::MergeRoute");
    if (standInCall.Fails())
      return E_FAIL;
    if (!other)
      return E_INVALIDARG;
    KOVBaseUnknown* const self = GetImpl();
    KOVBaseUnknown* const taken = other->GetImpl();
    KOVIL3gGeomRoute_var kept = GeomRouteOfOccurrence(self);
    KOVIL3gGeomRoute_var emptied = GeomRouteOfOccurrence(taken);
    GeomRoute* keptRoute = GeomRoute::FromInterface(kept.get());
    // A route cannot be merged into itself: the loop that empties the other route would also
    // remove the points just added.
    if (self == taken || !keptRoute || emptied == NULL_var)
      return S_OK;
    std::vector<KOVMathPoint> points;
    if (FAILED(RoutePoints(emptied, points)))
      return S_OK;
    // What each of the other route's points stands on goes with it.
    std::vector<CarriedPoint> carried;
    // Must run while the other route still has its points, because i is an index into that route.
    // From here on carried[k] belongs to points[k], so whatever reorders one vector has to reorder
    // the other.
    for (int i = 1; i <= static_cast<int>(points.size()); ++i)
      carried.push_back(TakeRoutePoint(taken, emptied.get(), i));
    // The other route's points in this route's frame, its joined end first.
    const KOVMathTransformation toHere = GlobalPositionOf(self).Inverse() * GlobalPositionOf(taken);
    for (KOVMathPoint& point : points)
      point = toHere * point;
    if (otherAtStart != 1) {
      std::reverse(points.begin(), points.end());
      std::reverse(carried.begin(), carried.end());
    }
    // When joining at this route's start, the joined end must come last, right before the old
    // first point. If the other route is A, B, C and joins at A, the order becomes C, B, A; if it
    // joins at C, the two reversals cancel out and A, B, C goes in front.
    if (thisAtStart == 1) {
      std::reverse(points.begin(), points.end());
      std::reverse(carried.begin(), carried.end());
    }
    // At the end, -1 is passed for every point. At the start, the position begins at 1 and rises
    // by one per point, which keeps the order of the vector; inserting at 1 each time would turn
    // it round.
    int at = thisAtStart == 1 ? 1 : -1;
    int n = 0;
    std::vector<int> placedAt;
    for (const KOVMathPoint& coordinates : points) {
      auto* point =
          new PointFeature(coordinates, KOVUnicodeString("Merged." + std::to_string(++n)));
      keptRoute->Append(point);
      keptRoute->AddPoint(point, at, 0);
      // The creation reference is given up only after both calls above, so the point stays alive
      // while it is being added.
      point->Release();
      int count = 0;
      kept->GetNumberOfPoints(count);
      // For -1 the index is known only after adding, and the new count gives it: a route that had
      // 4 points records 5, 6 and 7 for three new ones. Positions recorded at the start stay right
      // because later points go in behind them.
      placedAt.push_back(at == -1 ? count : at);
      if (at != -1)
        ++at;
    }
    int count = 0;
    emptied->GetNumberOfPoints(count);
    // Goes from the last point down, so that each removal leaves the indexes still to be visited
    // unchanged.
    for (int i = count; i >= 1; --i)
      emptied->RemovePoint(i, 0);
    // placedAt was filled in the final order of points, which is also the order of carried, so
    // index k pairs each carried item with its new position. All the new points exist by now.
    for (std::size_t k = 0; k < carried.size(); ++k)
      PutRoutePoint(carried[k], taken, self, placedAt[k]);
    keptRoute->Refresh();
    Record("KOVIL3dMerge::MergeRoute", {std::to_string(thisAtStart), std::to_string(otherAtStart)});
    failed = 0;
    return S_OK;
  }
};

// The answers come from two independent sources. GetInsulatedConnection searches the engineering
// connections, while GetInsulatedObject and GetPlacementObjects return what PlaceInsulation
// stored, so one may succeed where the other has nothing to give.
class Insulation : public KOVImplements<KOVITevInsulation> {
  KOV_DECLARE_CLASS(Insulation, KOVBaseUnknown)

 public:
  long GetInsulatedConnection(KOVBaseUnknown*& insulationPort, KOVBaseUnknown*& insulatedProduct,
                              KOVBaseUnknown*& insulatedPort) override {
    insulationPort = insulatedProduct = insulatedPort = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevInsulation::GetInsulatedConnection");
    if (standInCall.Fails())
      return E_FAIL;
    // The extension may sit on an occurrence or on an instance. For an instance, the occurrence it
    // stands for takes over, and its connections are the ones searched; if neither cast succeeds,
    // there is nothing to search.
    KOVBaseUnknown* self = Occurrence::FromInterface(GetImpl());
    if (!self)
      if (auto* instance = dynamic_cast<Instance*>(GetImpl()))
        self = instance->Of();
    if (!self)
      return E_FAIL;
    self = self->GetImpl();
    for (Connection* connection : ConnectionsOf(self)) {
      // The value indexes the two ends, so 1 - own is the opposite one: 0 gives 1 and 1 gives 0. A
      // negative value means that this occurrence is at neither end.
      const int own = connection->EndOfProduct(self);
      if (own < 0)
        continue;
      const Connection::End& mine = connection->ends[own];
      const Connection::End& other = connection->ends[1 - own];
      if (!other.product || mine.port == NULL_var || other.port == NULL_var)
        continue;
      // Outputs are filled only from a connection that has both ports and the other product, so
      // the caller gets all three or none. Incomplete connections are skipped, and the first
      // complete one wins. Each output carries its own reference.
      insulationPort = mine.port.get();
      insulatedProduct = other.product;
      insulatedPort = other.port.get();
      insulationPort->AddRef();
      insulatedProduct->AddRef();
      insulatedPort->AddRef();
      return S_OK;
    }
    return E_FAIL;
  }
  long GetInsulatedObject(KOVBaseUnknown*& insulated) override {
    insulated = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevInsulation::GetInsulatedObject");
    if (standInCall.Fails())
      return E_FAIL;
    HandOutHeld(static_cast<KOVIPLMNavOccurrence*>(_insulated.Get()), insulated);
    return S_OK;
  }
  long GetPlacementObjects(KOVBaseUnknown*& first, KOVBaseUnknown*& second,
                           KOVBaseUnknown*& third) override {
    first = second = third = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevInsulation::GetPlacementObjects");
    if (standInCall.Fails())
      return E_FAIL;
    Occurrence* part = _insulated.Get();
    // Without both a part and a port, the call succeeds with three nulls. With them, second and
    // third are the same part, each with a separate reference for the caller to release.
    if (!part || _port == NULL_var)
      return S_OK;
    HandOutHeld(_port.get(), first);
    HandOutHeld(static_cast<KOVIPLMNavOccurrence*>(part), second);
    HandOutHeld(static_cast<KOVIPLMNavOccurrence*>(part), third);
    return S_OK;
  }

  // Seen, not held: the insulated part lists its insulation among its related objects.
  OccurrenceHandle _insulated;
  // Held, unlike the insulated part. Null means not placed on a part, and GetPlacementObjects then
  // gives nothing even if the insulated object is known.
  KOVBaseUnknown_var _port;

 private:
  static void HandOutHeld(KOVBaseUnknown* object, KOVBaseUnknown*& out) {
    out = object;
    if (out)
      out->AddRef();
  }
};

// The insulation view of an instance: answered only when the occurrence the instance stands
// for is an insulation.
class InstanceInsulation : public Insulation {
 protected:
  // The maker is bound to the "Instance" type as a whole, so without this check instances of
  // anything would claim to be insulations. Requests for other interfaces pass through unchanged;
  // for KOVITevInsulation the occurrence behind the instance is asked, and null is returned if it
  // does not answer.
  void* QueryOwnInterface(const KOVIID& iid) override {
    void* own = Insulation::QueryOwnInterface(iid);
    if (!own || !(iid == IID_KOVITevInsulation))
      return own;
    auto* instance = dynamic_cast<Instance*>(GetImpl());
    KOVITevInsulation_var standsFor(instance ? static_cast<KOVIPLMNavOccurrence*>(instance->Of())
                                             : nullptr);
    return standsFor ? own : nullptr;
  }
};

// An insulated part says it is insulated while it lists related objects; the insulations it
// is handed are recorded.
class InsulatedPart : public KOVImplements<KOVITevInsulatedPart, KOVIL3dInsulated> {
  KOV_DECLARE_CLASS(InsulatedPart, KOVBaseUnknown)

 public:
  long IsInsulated(unsigned char& insulated) override {
    insulated = 0;
    KOVStandIn::StandInCall standInCall("KOVITevInsulatedPart::IsInsulated");
    if (standInCall.Fails())
      return E_FAIL;
    insulated = _related.Size() > 0 ? 1 : 0;
    return S_OK;
  }

  // Only the number of insulations is recorded. The related objects are left alone, so IsInsulated
  // answers the same before and after.
  long UpdateInsulations(KOVListPtrKOVBaseUnknown& insulations) override {
    KOVStandIn::StandInCall standInCall("KOVIL3dInsulated::UpdateInsulations");
    if (standInCall.Fails())
      return E_FAIL;
    Record("KOVIL3dInsulated::UpdateInsulations", {std::to_string(insulations.Size())});
    return S_OK;
  }

  long ListRelatedObjects(int, KOVListPtrKOVBaseUnknown& related) override {
    KOVStandIn::StandInCall standInCall("KOVITevInsulatedPart::ListRelatedObjects");
    if (standInCall.Fails())
      return E_FAIL;
    // AddRef is called without a null check, which relies on AddRelatedObject refusing null
    // objects. The caller receives one reference per entry.
    for (const KOVBaseUnknown_var& object : _related) {
      object->AddRef();
      related.Append(object.get());
    }
    return S_OK;
  }

  void Relate(KOVBaseUnknown* object) { _related.Append(KOVBaseUnknown_var(object)); }

 private:
  KOVListValKOVBaseUnknown_var _related;
};

KOVBaseUnknown* MakeInsulation() {
  return static_cast<KOVITevInsulation*>(new Insulation);
}
KOVBaseUnknown* MakeInstanceInsulation() {
  return static_cast<KOVITevInsulation*>(new InstanceInsulation);
}
// The class implements two interfaces, so the cast names the one through which the new object is
// returned as a KOVBaseUnknown. The same goes for MakeLayoutPart.
KOVBaseUnknown* MakeInsulatedPart() {
  return static_cast<KOVITevInsulatedPart*>(new InsulatedPart);
}

KOVBaseUnknown* MakeLayoutPart() {
  return static_cast<KOVIL3dPart*>(new LayoutPart);
}
KOVBaseUnknown* MakeTevRoute() {
  return static_cast<KOVITevRoute*>(new TevRoute);
}
KOVBaseUnknown* MakeRouteMerge() {
  return static_cast<KOVIL3dMerge*>(new RouteMerge);
}

}  // namespace

// One maker serves both interfaces because LayoutPart implements the two of them.
void BindLayoutPartInterfaces(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVIL3dPart, MakeLayoutPart);
  KOVFillDictionary(type.c_str(), IID_KOVITevGroupable, MakeLayoutPart);
}

// The merge is a separate class from TevRoute: it keeps no state and works on the geometric routes
// of the two occurrences. Merging therefore does not touch the branch, anchor or main route links.
void BindTevRouteInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevRoute, MakeTevRoute);
  KOVFillDictionary(type.c_str(), IID_KOVIL3dMerge, MakeRouteMerge);
}

// The cast is needed because the stored fields belong to Insulation and not to its interface. An
// InstanceInsulation passes it as well, since it derives from Insulation. A second call replaces
// both the object and the port.
bool PlaceInsulation(KOVBaseUnknown* insulation, KOVBaseUnknown* insulated, KOVBaseUnknown* port) {
  KOVITevInsulation_var view(insulation);
  auto* held = view ? dynamic_cast<Insulation*>(view.get()) : nullptr;
  if (!held)
    return false;
  held->_insulated = OccurrenceHandle(Occurrence::FromInterface(insulated));
  held->_port = port;
  return true;
}

// Each call registers the maker for "Instance" again. One maker is enough for all insulation
// types, because InstanceInsulation asks the occurrence behind the instance at each query.
void BindInsulationInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevInsulation, MakeInsulation);
  KOVFillDictionary("Instance", IID_KOVITevInsulation, MakeInstanceInsulation);
}

void BindInsulatedPartInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevInsulatedPart, MakeInsulatedPart);
  KOVFillDictionary(type.c_str(), IID_KOVIL3dInsulated, MakeInsulatedPart);
}

// The first object added makes IsInsulated answer 1. Nothing filters repeats, and an object added
// twice is listed twice.
bool AddRelatedObject(KOVBaseUnknown* part, KOVBaseUnknown* related) {
  KOVITevInsulatedPart_var insulated(part);
  auto* model = insulated ? dynamic_cast<InsulatedPart*>(insulated.get()) : nullptr;
  if (!model || !related)
    return false;
  model->Relate(related);
  return true;
}

KOVBaseUnknown* MakeLogicalLine(const KOVUnicodeString& name) {
  return new LogicalLine(name);
}

KOVBaseUnknown* MakeInsulationRoute(const KOVUnicodeString& type, double thickness) {
  return static_cast<KOVIL3dInsulationRoute*>(new InsulationRoute(type, thickness));
}

// Records the membership on both sides when the group is a LogicalLine: the part lists the line,
// and the line lists the object. Any other group is recorded on the part only, so it does not
// learn of its members here.
bool JoinGroup(KOVBaseUnknown* object, KOVBaseUnknown* group) {
  KOVITevGroupable_var groupable(object);
  auto* part = groupable ? dynamic_cast<LayoutPart*>(groupable.get()) : nullptr;
  if (!part)
    return false;
  part->Join(group);
  if (auto* line = dynamic_cast<LogicalLine*>(group ? group->GetImpl() : nullptr))
    line->Add(object);
  return true;
}

// The setter belongs to LayoutPart and not to the queried interface, so another implementation of
// KOVIL3dPart also gives false. The flag is stored as given, and it is 0 until this is called.
bool SetRefRuleFlag(KOVBaseUnknown* object, unsigned char flag) {
  KOVIL3dPart_var layoutPart(object);
  auto* part = layoutPart ? dynamic_cast<LayoutPart*>(layoutPart.get()) : nullptr;
  if (!part)
    return false;
  part->SetRefRuleFlag(flag);
  return true;
}

// Reaches the part in the same way as SetRefRuleFlag. The value is stored without a range check,
// and GetWeldCase gives 0 until one is set.
bool SetWeldCase(KOVBaseUnknown* object, unsigned char weldCase) {
  KOVIL3dPart_var layoutPart(object);
  auto* part = layoutPart ? dynamic_cast<LayoutPart*>(layoutPart.get()) : nullptr;
  if (!part)
    return false;
  part->SetWeldCase(weldCase);
  return true;
}

// Only the point is required. A null other route is accepted and leaves the point listed with a
// null route beside it. The other route is not changed, so a link seen from both sides takes a
// call for each.
bool AddBranchPoint(KOVBaseUnknown* route, KOVISpecObject* point, KOVBaseUnknown* other) {
  KOVITevRoute_var tev(route);
  auto* branches = tev ? dynamic_cast<TevRoute*>(tev.get()) : nullptr;
  if (!branches || !point)
    return false;
  branches->Add(point, other);
  return true;
}

// Only the route is changed; the branch learns of its main route through RecordMainRoute. A branch
// that is no occurrence is refused here, since an empty handle would be skipped by every listing.
bool AnchorBranch(KOVBaseUnknown* route, KOVBaseUnknown* branch) {
  KOVITevRoute_var tev(route);
  auto* branches = tev ? dynamic_cast<TevRoute*>(tev.get()) : nullptr;
  if (!branches || !Occurrence::FromInterface(branch))
    return false;
  branches->Anchor(branch);
  return true;
}

// Stores the link on the branch alone and does not anchor it on the main route. Recording the same
// main route twice is harmless to the result, because ListMainRoutes filters repeats.
bool RecordMainRoute(KOVBaseUnknown* branch, KOVBaseUnknown* main) {
  KOVITevRoute_var tev(branch);
  auto* held = tev ? dynamic_cast<TevRoute*>(tev.get()) : nullptr;
  if (!held || !Occurrence::FromInterface(main))
    return false;
  held->BranchFrom(main);
  return true;
}

// Replaces an earlier splitter. Until one is set, or after an empty one is passed, SplitRoute
// returns E_FAIL.
bool SetRouteSplitter(KOVBaseUnknown* route, RouteSplitter splitter) {
  KOVITevRoute_var tev(route);
  auto* held = tev ? dynamic_cast<TevRoute*>(tev.get()) : nullptr;
  if (!held)
    return false;
  held->SetSplitter(std::move(splitter));
  return true;
}

}  // namespace KOVStandIn
