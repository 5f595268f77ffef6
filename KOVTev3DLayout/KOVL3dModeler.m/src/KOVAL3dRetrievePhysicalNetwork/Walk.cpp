// The physical walk: GetAllConnectedParts and the walk of each object reached, in the order of
// a depth-first recursion over the connections, run on an explicit stack of frames.
#include <algorithm>
#include <memory>

#include "KOVAL3dRetrievePhysicalNetwork.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevConnectable.h"
#include "KOVITevEquipment.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevObject.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVTevServListTool.h"
#include "WalkTables.h"

using namespace KOVL3d;

namespace {

// The application name of a technological object; false when it has none to give.
bool ApplicationOf(KOVBaseUnknown* object, KOVUnicodeString& application) {
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  return tev != NULL_var && SUCCEEDED(tev->GetApplicationName(application));
}

bool IsEquipment(KOVITevObject* tev) {
  return SubObject<KOVITevEquipment>(tev, KOVUnicodeString()) != NULL_var;
}

// The references an insulation listing hands out, released with the list.
struct HeldList {
  KOVListPtrKOVBaseUnknown list;
  HeldList() = default;
  HeldList(const HeldList&) = delete;
  HeldList& operator=(const HeldList&) = delete;
  ~HeldList() {
    for (KOVBaseUnknown* object : list)
      if (object)
        object->Release();
  }
};

void RemoveConnection(KOVListPtrKOVBaseUnknown& own, KOVListPtrKOVBaseUnknown& connected,
                      KOVListPtrKOVBaseUnknown& ports, int position) {
  own.RemovePosition(position);
  connected.RemovePosition(position);
  ports.RemovePosition(position);
}

// Keeps only the connections at the positions given (from 1, in any order).
void KeepOnly(KOVListPtrKOVBaseUnknown& own, KOVListPtrKOVBaseUnknown& connected,
              KOVListPtrKOVBaseUnknown& ports, const KOVRawCollint& kept) {
  for (int position = own.Size(); position >= 1; --position) {
    bool keep = false;
    for (int k = 1; k <= kept.Size() && !keep; ++k)
      keep = kept[k] == position;
    if (!keep)
      RemoveConnection(own, connected, ports, position);
  }
}

// Asks for the memory of an object the walk reads next: the line its pointer is in and the one
// before, where an object keeps the fields every query reads. A hint only: nothing is read.
void Prefetch(const KOVBaseUnknown* object) {
  if (!object)
    return;
  __builtin_prefetch(reinterpret_cast<const char*>(object) - 32);
  __builtin_prefetch(object);
}

// Positions of the object among the list's entries, by identity.
void PositionsOf(const KOVListPtrKOVBaseUnknown& list, KOVBaseUnknown* object,
                 KOVRawCollint& positions) {
  positions.RemoveAll();
  KOVBaseUnknown* identity = Identity(object);
  for (int position = 1; position <= list.Size(); ++position)
    if (list[position] && Identity(list[position]) == identity)
      positions.Append(position);
}

}  // namespace

// What is left of one object's walk once its connections are sorted: the connections its
// second pass follows, in order, and the next one to follow.
struct KOVAL3dRetrievePhysicalNetwork::Frame {
  KOVBaseUnknown_var current;
  bool route = false;
  bool start = false;
  KOVListPtrKOVBaseUnknown own, connected, ports;
  int next = 1;
};

// The frames of a walk. Slots are kept once made, so that the lists of a frame that ended
// keep their room for the next object's connections; a slot's address does not change.
class KOVAL3dRetrievePhysicalNetwork::Frames {
 public:
  bool Empty() const { return _size == 0; }
  std::size_t Size() const { return _size; }
  Frame& Top() { return *_slots[_size - 1]; }
  // The slot above the top, for the object being entered; on the stack once Push is called.
  Frame& Next() {
    if (_slots.size() == _size)
      _slots.push_back(std::make_unique<Frame>());
    Frame& frame = *_slots[_size];
    frame.route = frame.start = false;
    frame.next = 1;
    frame.own.RemoveAll();
    frame.connected.RemoveAll();
    frame.ports.RemoveAll();
    return frame;
  }
  void Push() { ++_size; }
  void Pop() {
    --_size;
    _slots[_size]->current = NULL_var;
  }

 private:
  std::vector<std::unique_ptr<Frame>> _slots;
  std::size_t _size = 0;
};

long KOVAL3dRetrievePhysicalNetwork::GetAllConnectedParts(
    const int& mode, KOVBaseUnknown* start, unsigned char includeStart, unsigned char,
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& extremities,
    KOVListValKOVBaseUnknown_var& attached, KOVListValKOVBaseUnknown_var& equipmentSide,
    KOVL3dPortData* startPort, KOVL3dPortData* referencePort, unsigned char stopAtOtherGroup,
    unsigned char stayInStartGroup, unsigned char ignoreShape) {
  members.RemoveAll();
  extremities.RemoveAll();
  attached.RemoveAll();
  equipmentSide.RemoveAll();
  _ListOfEquipmentToRemove.RemoveAll();
  _ListOfInsulations.RemoveAll();
  _ListOfTerminalParts.RemoveAll();
  DropIndexes();
  for (Index& index : _tables->indexes)
    index.counts.clear();
  _tables->facts.Clear();
  _platformErrorInWalk = false;

  if (!start || mode < 1 || mode > 5 || (stopAtOtherGroup == 1 && stayInStartGroup == 1))
    return E_INVALIDARG;

  _hUnkSelectedPart = QueryBase(start);
  const KOVITevObject_var tev = Query<KOVITevObject>(start);
  if (tev == NULL_var)
    return E_FAIL;
  if (Query<KOVISptSupportDefinitionOcc>(start) != NULL_var || IsEquipment(tev.get()))
    return E_INVALIDARG;
  _ApplicationName = KOVUnicodeString();
  if (FAILED(tev->GetApplicationName(_ApplicationName)) || _ApplicationName.IsNull())
    return E_FAIL;

  const KOVIL3dRoute_var startRoute = Query<KOVIL3dRoute>(start);
  KOVBaseUnknown_var usePort;
  if (startPort) {
    KOVIPLMNavOccurrence_var context;
    startPort->GetPortContext(Into(context));
    const KOVBaseUnknown_var contextBase = QueryBase(context.get());
    if (contextBase == NULL_var)
      return E_FAIL;
    if (Identity(contextBase.get()) != Identity(start))
      return E_INVALIDARG;
    const int type = startPort->PortType();
    if (startRoute != NULL_var) {
      auto* routePoint = dynamic_cast<KOVL3dPortDataRoutePoint*>(startPort);
      if ((type != 6 && type != 7) || !routePoint)
        return E_INVALIDARG;
      KOVISpecObject_var point;
      const long read = startRoute->GetPoint(routePoint->NodeIndex(), Into(point));
      if (FAILED(read) || point == NULL_var)
        return E_FAIL;
      usePort = QueryBase(point.get());
      if (usePort == NULL_var)
        return E_FAIL;
    } else {
      if (type != 5)
        return E_INVALIDARG;
      startPort->GetPort(Into(usePort));
    }
  }

  // The walk's own lists are indexed from here to its end.
  IndexList(members);
  IndexList(extremities);
  IndexList(attached);
  IndexList(equipmentSide);

  if (includeStart == 1) {
    AppendTo(members, start);
    if (startRoute != NULL_var) {
      KOVListPtrKOVBaseUnknown* parts = nullptr;
      if (SUCCEEDED(startRoute->GetPartsOnRoute(1, 0, 0, parts, nullptr, nullptr, nullptr,
                                                KOVBaseUnknown_var(start))) &&
          parts) {
        for (KOVBaseUnknown* part : *parts)
          if (part)
            AppendTo(members, part);
      }
      if (parts) {
        for (KOVBaseUnknown* part : *parts)
          if (part)
            part->Release();
        delete parts;
      }
    }
  }

  _RetrievalMode = mode;
  KOVL3dRetrievalOptions options;
  options.ignoreShape = ignoreShape ? 1 : 0;
  options.stopAtOtherGroup = stopAtOtherGroup ? 1 : 0;
  options.stayInStartGroup = stayInStartGroup ? 1 : 0;
  if (FAILED(InitializeRetrieval(start, startPort, referencePort, &options))) {
    DropIndexes();
    _tables->facts.Clear();
    return E_FAIL;
  }

  long rc = Walk(usePort.get(), start, members, extremities, attached, equipmentSide);

  // Equipment of another application leave the members by identity: hooks and group stops may
  // have removed other members since they were appended.
  for (const KOVBaseUnknown_var& equipment : _ListOfEquipmentToRemove)
    RemoveFrom(members, equipment.get());
  _ListOfEquipmentToRemove.RemoveAll();
  DropIndexes();
  _tables->facts.Clear();

  // A platform error in the walk of one object lost that object's neighbours: the network is
  // not whole, whatever the rest of the walk gave.
  if (SUCCEEDED(rc) && _platformErrorInWalk)
    rc = E_FAIL;
  return rc;
}

long KOVAL3dRetrievePhysicalNetwork::Walk(KOVBaseUnknown* usePort, KOVBaseUnknown* start,
                                          KOVListValKOVBaseUnknown_var& members,
                                          KOVListValKOVBaseUnknown_var& extremities,
                                          KOVListValKOVBaseUnknown_var& attached,
                                          KOVListValKOVBaseUnknown_var& equipmentSide) {
  Frames stack;
  const long entered = EnterObject(usePort, start, nullptr, nullptr, members, extremities, attached,
                                   equipmentSide, stack);
  if (FAILED(entered))
    return entered;

  // One step is one connection of the second pass of the frame on top; the object it leads
  // to is entered at once and, when it has connections of its own to follow, its frame goes
  // on top. A failure anywhere ends every level with E_FAIL, as a failed recursive call does.
  constexpr long kRaised = 2;  // no code of the walk's: a platform error was raised
  while (!stack.Empty()) {
    bool done = false;
    bool failed = false;
    bool popped = false;
    const long step = Guarded(kRaised, [&]() -> long {
      Frame& frame = stack.Top();
      if (frame.next > frame.own.Size()) {
        done = true;
        return S_OK;
      }
      unsigned char stopped = 0;
      IsRetrievalStopped(stopped);
      if (stopped == 1 && !frame.route) {
        done = true;
        return S_OK;
      }
      if (frame.next >= 2 && !frame.route)
        RemoveUselessMembers(members, attached, frame.start ? KOVBaseUnknown_var() : frame.current);
      KOVBaseUnknown* connected = frame.connected[frame.next];
      KOVBaseUnknown* connectedPort = frame.ports[frame.next];
      if (!connected) {
        failed = true;
        return S_OK;
      }
      KOVBaseUnknown* childUse = nullptr;
      KOVBaseUnknown* childExclude = nullptr;
      if (const ObjectFacts& facts = FactsOf(connected); !facts.route) {
        if (!facts.technological) {
          failed = true;
          return S_OK;
        }
        if (facts.equipment) {
          childUse = connectedPort;
        } else if (!connectedPort) {
          failed = true;
          return S_OK;
        } else {
          childExclude = connectedPort;
        }
      }
      ++frame.next;
      const KOVBaseUnknown_var previous = frame.current;
      // After its last connection nothing is left of the object's walk: its frame goes now,
      // so that a chain keeps one frame however long it is.
      if (frame.next > frame.own.Size()) {
        stack.Pop();
        popped = true;
      }
      // The object entered has its own frame put on top when it has connections to follow.
      if (FAILED(EnterObject(childUse, connected, childExclude, previous.get(), members,
                             extremities, attached, equipmentSide, stack)))
        failed = true;
      return S_OK;
    });
    if (step == kRaised) {
      // The error ends this object's walk, which answers S_OK to the object that entered it.
      _platformErrorInWalk = true;
      if (!popped)
        stack.Pop();
      continue;
    }
    if (failed)
      return E_FAIL;
    if (done)
      stack.Pop();
  }
  return S_OK;
}

long KOVAL3dRetrievePhysicalNetwork::EnterObject(
    KOVBaseUnknown* usePort, KOVBaseUnknown* current, KOVBaseUnknown* excludePort,
    KOVBaseUnknown* previous, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities, KOVListValKOVBaseUnknown_var& attached,
    KOVListValKOVBaseUnknown_var& equipmentSide, Frames& stack) {
  if (!current)
    return E_INVALIDARG;
  constexpr long kRaised = 2;
  const long rc = Guarded(kRaised, [&]() -> long {
    const ObjectFacts& facts = FactsOf(current);
    if (!facts.technological || !facts.named)
      return E_FAIL;
    const bool foreign = !facts.walkApplication;
    const bool equipment = foreign && facts.equipment;
    if (foreign && !equipment)
      return S_OK;

    const bool isStart = Identity(current) == Identity(_hUnkSelectedPart.get());
    if (!isStart) {
      if (IsListed(members, current))
        return S_OK;
      AppendTo(members, current);
      if (equipment)
        AppendTo(_ListOfEquipmentToRemove, current);
    }

    const KOVIL3dRoute_var route = facts.route ? Query<KOVIL3dRoute>(current) : KOVIL3dRoute_var();
    Frame& frame = stack.Next();
    frame.current = current;
    frame.route = route != NULL_var;
    frame.start = isStart;
    KOVListPtrKOVBaseUnknown& own = frame.own;
    KOVListPtrKOVBaseUnknown& connected = frame.connected;
    KOVListPtrKOVBaseUnknown& ports = frame.ports;
    HeldList stoppedInsulations;

    if (!(_RetrievalMode == 3 && frame.route)) {
      if (excludePort) {
        if (frame.route)
          return E_INVALIDARG;
        // The port the object was entered through must be a port of the PLM model.
        if (Query<KOVIPLMPort>(excludePort) == NULL_var)
          return E_FAIL;
      }
      const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(current);
      if (connectable == NULL_var)
        return E_FAIL;
      if (FAILED(connectable->ListConnections(own, connected, ports, 1)) ||
          own.Size() != connected.Size() || own.Size() != ports.Size())
        return E_FAIL;
      // The ports and objects listed are all read below, one after the other: their memory is
      // asked for at once, so that the reads overlap instead of each waiting for the last.
      for (int k = 1; k <= own.Size(); ++k) {
        Prefetch(own[k]);
        Prefetch(connected[k]);
        Prefetch(ports[k]);
      }

      if (excludePort) {
        KOVRawCollint positions;
        PositionsOf(connected, previous, positions);
        if (positions.Size() == 0)
          return E_FAIL;
        for (int k = positions.Size(); k >= 1; --k) {
          const int position = positions[k];
          if (position < 1 || position > own.Size())
            return E_FAIL;
          // A route whose point follows the part's port is listed without a connected port:
          // that entry is the way back too.
          if (!own[position] || !connected[position] ||
              (!ports[position] && !FactsOf(connected[position]).route))
            return E_FAIL;
          RemoveConnection(own, connected, ports, position);
        }
      }

      if (usePort) {
        KOVRawCollint positions;
        PositionsOf(own, usePort, positions);
        if (positions.Size() == 0 && frame.route) {
          KOVBaseUnknown_var routeVar = current;
          KOVBaseUnknown_var point = usePort;
          KOVBaseUnknown_var extremityPort;
          GetRouteExtremityPortAtPoint(routeVar, point, extremityPort);
          if (extremityPort != NULL_var)
            PositionsOf(own, extremityPort.get(), positions);
        }
        KeepOnly(own, connected, ports, positions);
      }

      // First pass: the connections not to follow are taken out of the lists.
      int position = 1;
      while (position <= own.Size()) {
        KOVBaseUnknown* other = connected[position];
        KOVBaseUnknown* ownPort = own[position];
        KOVBaseUnknown* otherPort = ports[position];
        if (!other)
          return E_FAIL;
        KOVBaseUnknown_var stop;
        if (!frame.route) {
          KOVUnicodeString portApplication;
          if (!ownPort || !ApplicationOf(ownPort, portApplication))
            return E_FAIL;
          if (portApplication.Compare(_ApplicationName) != 2)
            stop = other;
        }
        if (frame.route && stop == NULL_var) {
          if (previous && Identity(other) == Identity(previous)) {
            stop = other;
          } else if ((_RetrievalMode == 2 || _RetrievalMode == 3 || _RetrievalMode == 5) &&
                     FactsOf(other).route) {
            unsigned char joined = 0;
            if (FAILED(IsBranchConnectionBetweenRoutes(current, other, joined, 0)))
              return E_FAIL;
            if (joined == 1)
              stop = other;
          }
        }
        if (stop == NULL_var && !_ignored.empty() && _ignored.count(Identity(other)))
          stop = other;
        if (stop == NULL_var) {
          if (FAILED(ClassifyConnectedObject(current, ownPort, other, otherPort, stop,
                                             stoppedInsulations.list, members, extremities,
                                             attached, equipmentSide)))
            return E_FAIL;
          unsigned char stopped = 0;
          IsRetrievalStopped(stopped);
          if (stopped == 1 && !frame.route)
            break;
        }
        if (stop != NULL_var)
          RemoveConnection(own, connected, ports, position);
        else
          ++position;
      }
    }

    // Insulations of the object, but those met as connections.
    const KOVITevInsulatedPart_var insulated = Query<KOVITevInsulatedPart>(current);
    if (insulated == NULL_var)
      return E_FAIL;
    HeldList insulations;
    insulated->ListRelatedObjects(0, insulations.list);
    for (int k = insulations.list.Size(); k >= 1; --k) {
      KOVBaseUnknown* insulation = insulations.list[k];
      const bool met = std::any_of(
          stoppedInsulations.list.begin(), stoppedInsulations.list.end(),
          [&](KOVBaseUnknown* stopped) { return Identity(stopped) == Identity(insulation); });
      if (met) {
        if (insulation)
          insulation->Release();
        insulations.list.RemovePosition(k);
      }
    }
    int left = own.Size();
    CollectInsulationsOfPart(left, current, route, insulations.list, attached);

    if (own.Size() > 0)
      stack.Push();
    else
      frame.current = NULL_var;
    return S_OK;
  });
  if (rc == kRaised) {
    _platformErrorInWalk = true;
    return S_OK;
  }
  return rc;
}
