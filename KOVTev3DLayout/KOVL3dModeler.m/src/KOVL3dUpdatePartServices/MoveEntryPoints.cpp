// The entry points of a part move: the move of one object with everything its search finds,
// the application of a search's results given by the caller, and the repair of the branch
// ports of moved branches.
#include "KOVFluBranchServices.h"
#include "KOVIFluMovable.h"
#include "KOVIMovable.h"
#include "KOVITevConnectable.h"
#include "KOVL3dAdjustNewOrientatationPartData.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdatePartServices.h"

using KOVL3d::Guarded;
using KOVL3d::Query;

namespace {

// Passed both to the search and to AdjustPipes, where this value makes no corners and leaves
// computed points computed: coordinate points are shifted in place.
constexpr int kTranslation = 1;

// Moves every object of the list that is movable; the last move's result, `status` when none
// was made.
long MoveAll(const KOVListValKOVBaseUnknown_var& objects, const KOVMathTransformation& move,
             const KOVIMovable_var& context, long& status) {
  for (const KOVBaseUnknown_var& object : objects)
    if (const KOVIFluMovable_var movable = Query<KOVIFluMovable>(object); movable != NULL_var)
      status = movable->Move(move, context);
  // A failed move does not end the loop, so if the first of three objects fails and the third
  // succeeds, the result is success. Callers read it through the reference.
  return status;
}

// Releases the records of the list, from the last to the first, and deletes the list.
void DropRecords(KOVListPtrKOVBaseUnknown*& records) {
  if (!records)
    return;
  // The list holds plain pointers, so each record needs its own Release before the list is
  // emptied.
  for (int i = records->Size(); i >= 1; --i)
    if (KOVBaseUnknown* record = (*records)[i])
      record->Release();
  records->RemoveAll();
  delete records;
  // The caller's pointer is cleared too, so a second call returns at the null test.
  records = nullptr;
}

}  // namespace

// Searches first, then rewrites the pipes found, then moves the parts. On return `affected` holds
// the search's objects followed by the routes of the route records.
long KOVL3dUpdatePartServices::AdjustParts(const KOVBaseUnknown_var& part,
                                           const KOVMathVector& move,
                                           const KOVListValKOVBaseUnknown_var& excluded,
                                           KOVListValKOVBaseUnknown_var& affected,
                                           const KOVBaseUnknown_var& context) {
  if (part == NULL_var)
    return E_INVALIDARG;
  affected.RemoveAll();
  const KOVMathTransformation translation(move);
  const KOVIMovable_var frame = Query<KOVIMovable>(context);
  // Declared outside the guarded work so that lists filled before it stops early still reach
  // DropRecords.
  KOVListPtrKOVBaseUnknown* routeRecords = nullptr;
  KOVListPtrKOVBaseUnknown* partRecords = nullptr;
  long status = E_FAIL;
  Guarded([&] {
    KOVMathVector axis(0, 0, 0);
    status = GetAllAffectedObjects(part, move, excluded, affected, routeRecords, partRecords, axis,
                                   context, kTranslation);
    // AdjustPipes rejects an empty list, hence the size test. The empty collapse list means that
    // no pipe is collapsed.
    if (routeRecords && routeRecords->Size() > 0)
      AdjustPipes(routeRecords, move, KOVRawCollint(), context, kTranslation);
    MoveAll(affected, translation, frame, status);
    // Routes are appended only after MoveAll: their points were already shifted by AdjustPipes,
    // and listing them earlier would put them through Move as well.
    if (routeRecords)
      for (KOVBaseUnknown* record : *routeRecords) {
        const auto* data = dynamic_cast<const KOVL3dAdjustRouteData*>(record);
        if (!data)
          continue;
        KOVBaseUnknown_var route;
        int side = 0, nodeIndex = 0;
        KOVMathVector vector;
        // The last argument is null because the record's own point is not wanted here; ReadRecord,
        // which asks for it, has to delete it.
        data->GetRouteData(route, side, nodeIndex, vector, nullptr);
        if (route != NULL_var)
          affected.Append(route);
      }
  });
  DropRecords(routeRecords);
  DropRecords(partRecords);
  return status;
}

// Applies results the caller already holds; the records stay the caller's and are not released
// here. `collapse` holds positions in `routeRecords`, counted from 1.
long KOVL3dUpdatePartServices::AdjustParts(const KOVListValKOVBaseUnknown_var& parts,
                                           const KOVListPtrKOVBaseUnknown* routeRecords,
                                           const KOVListPtrKOVBaseUnknown* partRecords,
                                           const KOVMathVector& move, KOVRawCollint& collapse,
                                           KOVMathTransformation* transformation,
                                           const KOVBaseUnknown_var& context, const int& mode) {
  if (parts.Size() < 1)
    return E_INVALIDARG;
  const KOVMathTransformation motion =
      transformation ? *transformation : KOVMathTransformation(move);
  const KOVIMovable_var frame = Query<KOVIMovable>(context);
  long status = E_FAIL;
  Guarded([&] {
    MoveAll(parts, motion, frame, status);
    // An explicit transformation moves the listed parts and nothing else: part records, pipes and
    // branch ports are left alone.
    if (transformation)
      return;
    if (partRecords)
      for (KOVBaseUnknown* record : *partRecords) {
        const auto* data = dynamic_cast<const KOVL3dAdjustNewOrientatationPartData*>(record);
        if (!data)
          continue;
        KOVBaseUnknown_var turned;
        KOVMathLine axis;
        KOVMathVector reference;
        data->GetPartData(turned, axis, reference);
        const KOVMathVector about = axis.GetDirection();
        // Turns the part about its axis by the angle from its reference to the move. With the axis
        // along z, reference (1,0,0) and move (0,1,0), that is a quarter turn.
        const KOVMathTransformation rotation(axis, reference.GetAngleTo(move, about));
        const KOVIFluMovable_var movable = Query<KOVIFluMovable>(turned);
        KOVMathTransformation position;
        // The rotation stands on the left so that it acts after the present position, about the
        // axis as the record gives it; swapping the factors would turn the part in its own frame.
        if (movable != NULL_var && SUCCEEDED(movable->GetPosition(position, 1)))
          movable->SetPosition(rotation * position, 1);
      }
    // Null or empty records make this return at once, and its result does not enter `status`,
    // which comes from MoveAll.
    AdjustPipes(routeRecords, move, collapse, context, mode);
    AdjustBranchPortIfBranchMoved(parts, move);
  });
  return status;
}

long KOVL3dUpdatePartServices::AdjustBranchPortIfBranchMoved(KOVListValKOVBaseUnknown_var moved,
                                                             const KOVMathVector& move) {
  long status = S_OK;
  for (int position = 1; position <= moved.Size(); ++position) {
    KOVBaseUnknown_var object = moved[position];
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(object);
    // One object that cannot be connected ends the whole pass; branches of the objects before it
    // are already repaired, those after it are not visited.
    if (connectable == NULL_var)
      return E_FAIL;
    KOVListPtrKOVBaseUnknown ports, objects, theirPorts;
    // The three lists are parallel, one entry per connection, so unequal sizes are treated as a
    // failed read.
    if (FAILED(connectable->ListConnections(ports, objects, theirPorts, 1)) ||
        ports.Size() != objects.Size() || objects.Size() != theirPorts.Size())
      return E_FAIL;
    for (KOVBaseUnknown* connected : objects) {
      const KOVBaseUnknown_var route(connected);
      unsigned char isBranch = 0;
      CheckIfCurrentPartIsBranch(object, route, isBranch, &moved);
      if (isBranch != 1)
        continue;
      unsigned char needsChange = 0;
      int newIndex = 0;
      KOVListValKOVBaseUnknown_var points;
      CheckIfRefPointNeedsToChange(object, route, needsChange, newIndex, points);
      // Either the branch's reference passes to another point, `newIndex` among `points`, or its
      // port is shifted by the same move as the parts.
      if (needsChange == 1)
        ChangeExtRefOfBranch(object, route, newIndex, points, 0, 0);
      else
        KOVFluBranchServices::MoveBranchPort(object, route, move);
    }
    status = S_OK;
  }
  return status;
}
