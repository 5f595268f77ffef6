#pragma once
// What one ImportPortToRoute works with from stage to stage, and what it undoes when it fails
// before anything was inserted. Private to the port import's sources.
#include <unordered_set>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIL3dPort.h"
#include "KOVISpecObject.h"
#include "KOVL3dGeometryServices.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathPoint.h"

// The features a failing import made or moved, to be taken back: its imported copies that
// were not there before and the points it created are deleted, and a point it put under the
// geometric route goes back under its former father. Points it reused are never deleted.
struct KOVAL3dRoute::KnownCopies {
  std::unordered_set<KOVBaseUnknown*> identities;
};

struct KOVAL3dRoute::PortImportUndo {
  struct Moved {
    KOVISpecObject_var point;
    KOVISpecObject_var father;
  };
  std::vector<KOVISpecObject_var> made;  // in the order they were made
  std::vector<Moved> moved;
  // Parts that had no "External References" set: a set found there is deleted when empty.
  std::vector<KOVBaseUnknown_var> targets;
  // Given by a caller that imports into one route many times: what the route part's
  // "External References" set holds, so that an import tells the copies it makes without
  // listing the set. Copies made are added to it, copies taken back removed.
  KnownCopies* knownCopies = nullptr;

  void Run();
};

struct KOVAL3dRoute::PortImportRun {
  // The call's arguments.
  const KOVIL3dPort_var& portA;
  const KOVIPLMNavOccurrence_var& occurrenceA;
  const KOVIL3dPort_var& portB;
  const KOVIPLMNavOccurrence_var& occurrenceB;
  const KOVIPLMNavOccurrence_var& routeOccurrence;
  const KOVBaseUnknown_var& target;
  KOVIVrqParm* firstLength;
  KOVIVrqParm* secondLength;
  const KOVIL3dRoute_var& referenceRoute;
  int visibility;
  int keepStraightMode;
  unsigned char bothSides;
  unsigned char* otherOrder;
  unsigned char pointFlag;
  double offset;
  KOVRawCollint& newIndices;

  // Working values.
  int node = 0;
  int mode = 0;
  int reverse = 0;
  unsigned char keepStraight = 0;
  unsigned char flexible = 0;
  KOVISpecObject_var flexibleCurve{};
  int count = 0;
  bool reuse = false;
  KOVISpecObject_var existing{};  // the point at the node when the import began
  KOVISpecObject_var geometricRoute{};
  int typeA = -1;
  int typeB = -1;
  KOVISpecObject_var importedA{}, importedB{};
  KOVIL3dPort_var geometryA{}, geometryB{};  // the imported ports, when they are geometry ports
  KOVISpecObject_var pointA{}, pointB{};
  KOVISpecObject_var directionA{}, directionB{};
  KOVISpecObject_var offsetA{}, offsetB{};
  KOVISpecObject_var d1{}, d2{};
  double length1 = 5.0;
  double length2 = 5.0;
  KOVListValKOVISpecObject_var list{};
  bool movedBack = false;
  bool supportMoved = false;
  bool onNode = false;    // the import began to change what the node holds
  bool inserted = false;  // the list went into the route
  bool failed = false;    // stopped with nothing inserted
  long status = S_OK;
  PortImportUndo undo{};

  bool OnePortHole() const { return typeA == 2 && portB == NULL_var; }
  bool OnePortType3() const { return typeA == 3 && portB == NULL_var; }
};

namespace KOVL3dPortImport {
// The point's coordinates in its own frame (the origin when they cannot be read).
inline KOVMathPoint Coordinates(const KOVISpecObject_var& point) {
  KOVMathPoint coordinates;
  KOVL3dGeometryServices::GetMathPoint(point, coordinates);
  return coordinates;
}
}  // namespace KOVL3dPortImport
