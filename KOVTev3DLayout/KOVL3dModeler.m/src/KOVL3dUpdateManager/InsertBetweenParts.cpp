// A part inserted between two parts joined port to port: the joint is opened, each old part is
// pushed back onto the plane of the new part's port that faces it (the routes hanging on it
// follow), and the new part is connected to both. A step that fails once the joint is open
// puts the model back as it was found.
#include <cmath>
#include <vector>

#include "ImportSteps.h"
#include "KOVGetEnv.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dTolerances.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVMathPlane.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

// A port lying this close to the plane of the port it goes against is on it already.
constexpr double kOnPortPlaneMm = KOVL3d::kConnectedEndToleranceMm;

KOVBaseUnknown_var PortObjectOf(KOVL3dPortData* port) {
  KOVBaseUnknown_var object;
  if (port)
    port->GetPort(Into(object));
  return object;
}

// The frame occurrence of a port's part: the father of its context occurrence.
KOVIPLMNavOccurrence_var FatherOf(KOVIPLMNavOccurrence* occurrence) {
  KOVIPLMNavOccurrence_var father;
  if (occurrence)
    occurrence->GetFather(Into(father));
  return father;
}

// Moves the part by the vector in the frame occurrence and updates every route that moved
// with it; the last update's code, or the move's when no route moved.
long MoveAndUpdate(KOVIPLMNavOccurrence* part, const KOVMathVector& move,
                   KOVIPLMNavOccurrence* frame) {
  KOVListValKOVBaseUnknown_var parts, affected;
  long rc = KOVL3dUpdatePartServices::AdjustParts(KOVBaseUnknown_var(part), move, parts, affected,
                                                  KOVBaseUnknown_var(frame));
  for (const KOVBaseUnknown_var& object : affected)
    if (const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(object))
      rc = route->Update(nullptr);
  return rc;
}

}  // namespace

long KOVL3dUpdateManager::AdjustParts(KOVL3dPortDataTevPort* portToMove,
                                      KOVL3dPortDataTevPort* referencePort) {
  KOVMathVector move;
  return PushOntoPortPlane(portToMove, referencePort, move);
}

long KOVL3dUpdateManager::PushOntoPortPlane(KOVL3dPortDataTevPort* portToMove,
                                            KOVL3dPortDataTevPort* referencePort,
                                            KOVMathVector& move) {
  move = KOVMathVector(0, 0, 0);
  if (!portToMove || !referencePort)
    return E_FAIL;
  const KOVIPLMNavOccurrence_var part = ContextOf(portToMove);
  const KOVIPLMNavOccurrence_var reference = ContextOf(referencePort);
  if (part == NULL_var || reference == NULL_var)
    return E_FAIL;
  const KOVIPLMNavOccurrence_var frame = FatherOf(reference);
  KOVMathPoint origin, position;
  KOVMathDirection alignment(1, 0, 0);
  referencePort->GetPortPosition(origin, frame);
  referencePort->GetPortAlignment(alignment, frame);
  portToMove->GetPortPosition(position, frame);
  // The distance is taken unsigned: the part goes along the reference port's alignment.
  const double d = std::fabs(KOVMathPlane(origin, alignment).DistanceTo(position));
  if (!(d > kOnPortPlaneMm))
    return S_OK;
  move = d * alignment;
  return MoveAndUpdate(part, move, frame);
}

long KOVL3dUpdateManager::InsertBetweenParts(KOVL3dPartPositionData* request,
                                             KOVL3dPortDataTevPort* firstPort,
                                             KOVL3dPortDataTevPort* secondPort) {
  return KOVL3d::Guarded([&]() -> long {
    if (!request || !firstPort || !secondPort)
      return E_FAIL;
    const KOVIPLMNavOccurrence_var x = ContextOf(firstPort);
    const KOVBaseUnknown_var xPort = PortObjectOf(firstPort);
    const KOVIPLMNavOccurrence_var y = ContextOf(secondPort);
    const KOVBaseUnknown_var yPort = PortObjectOf(secondPort);
    if (request->NumberAssignments() != 2)
      return E_FAIL;
    if (x == NULL_var || xPort == NULL_var || y == NULL_var || yPort == NULL_var)
      return E_FAIL;
    const KOVBaseUnknown_var xObject(x), yObject(y);
    if (FAILED(KOVL3dConnectionServices::DeleteConnection(xObject, xPort, yObject, yPort)))
      return E_FAIL;
    // Without engineering connections nothing is made and nothing is put back.
    const bool connections = !KOVGetEnv("NoMCX");

    struct Pushed {
      KOVIPLMNavOccurrence_var part;
      KOVMathVector move;
      KOVIPLMNavOccurrence_var frame;
    };
    std::vector<Pushed> pushed;
    // The ends of the connections made so far, to take them off again.
    struct Made {
      KOVBaseUnknown_var product1, port1, product2, port2;
    };
    std::vector<Made> made;
    const auto restore = [&] {
      if (!connections)
        return;
      for (const Made& connection : made)
        KOVL3dConnectionServices::DeleteConnection(connection.product1, connection.port1,
                                                   connection.product2, connection.port2);
      for (auto it = pushed.rbegin(); it != pushed.rend(); ++it)
        MoveAndUpdate(it->part, -1.0 * it->move, it->frame);
      KOVBaseUnknown_var again;
      KOVL3dConnectionServices::CreateConnection(xObject, xPort, yObject, yPort, again, 1, 0, 0.0,
                                                 0);
    };
    return KOVL3d::GuardedOrUndone(
        [&]() -> long {
          const Assigned toX = AssignedPorts(request, 1);
          const Assigned toY = AssignedPorts(request, 2);
          const auto push = [&](KOVL3dPortDataTevPort* old, KOVL3dPortData* against) -> long {
            KOVL3dPortDataTevPort* reference = AsTevPort(against);
            if (!reference)
              return E_FAIL;
            // What the part actually moved by is what is taken back, whatever the push gave.
            const KOVIPLMNavOccurrence_var frame = FatherOf(ContextOf(reference));
            KOVMathPoint before, after;
            old->GetPortPosition(before, frame);
            KOVMathVector move;
            const long rc = PushOntoPortPlane(old, reference, move);
            old->GetPortPosition(after, frame);
            if ((after - before).Norm() > 0.0)
              pushed.push_back({ContextOf(old), after - before, frame});
            return FAILED(rc) ? E_FAIL : S_OK;
          };
          if (FAILED(push(firstPort, toX.first)) || FAILED(push(secondPort, toY.first)))
            return E_FAIL;
          const KOVBaseUnknown_var n(ContextOf(toX.first)), nToX = PortObjectOf(toX.first);
          const KOVBaseUnknown_var nY(ContextOf(toY.first)), nToY = PortObjectOf(toY.first);
          KOVBaseUnknown_var first, second;
          const long rcFirst = KOVL3dConnectionServices::CreateConnection(xObject, xPort, n, nToX,
                                                                          first, 0, 1, 0.0, 0);
          if (SUCCEEDED(rcFirst))
            made.push_back({xObject, xPort, n, nToX});
          const long rcSecond = KOVL3dConnectionServices::CreateConnection(nY, nToY, yObject, yPort,
                                                                           second, 0, 1, 0.0, 0);
          if (SUCCEEDED(rcSecond))
            made.push_back({nY, nToY, yObject, yPort});
          if (connections && (FAILED(rcFirst) || FAILED(rcSecond)))
            return E_FAIL;
          return S_OK;
        },
        restore);
  });
}
