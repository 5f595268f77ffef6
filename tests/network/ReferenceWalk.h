/*
 * Collects what can be reached from one start object into public lists, which the caller reads
 * after Run. Run notes the start's application and group and hands over to Find, which appends an
 * object, has Classify judge its connections, and only then calls itself for the connections that
 * are kept. Classify fills lists while it judges, so their order is the order of the visits. Run
 * empties neither the lists nor the noted positions, so each walk needs a new object, with ignore
 * filled beforehand.
 */
#pragma once
// The physical walk with the default hooks, written as a plain recursion that follows the
// steps of the walk one by one over the platform's interfaces, with lists searched in place.
// The suite compares the retriever with it on small plants of parts and equipment (no routes):
// the same lists in the same order.
#include <algorithm>
#include <vector>

#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevConnectable.h"
#include "KOVITevEquipment.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVITevPorts.h"
#include "KOVListPtrKOVBaseUnknown.h"

namespace KOVTest {

class ReferenceWalk {
 public:
  using List = std::vector<KOVBaseUnknown*>;
  List members, extremities, attached, equipmentSide, insulations, terminals;
  // Entries must be GetImpl pointers, since Find compares them as they are with Id(other). A
  // connection to an ignored object is dropped before Classify sees it.
  std::vector<KOVBaseUnknown*> ignore;

  long Run(int mode, KOVBaseUnknown* start, bool includeStart, KOVBaseUnknown* usePort,
           bool stopAtOtherGroup, bool stayInStartGroup) {
    _mode = mode;
    _selected = Id(start);
    _stopOther = stopAtOtherGroup;
    _stay = stayInStartGroup;
    KOVITevObject_var tev(start);
    tev->GetApplicationName(_application);
    if (includeStart)
      members.push_back(Id(start));
    _startGroup = GroupOf(start);
    const long rc = Find(usePort, start, nullptr, nullptr);
    // Positions count from 1 and are erased from the highest down, so that no erase shifts one
    // still to come: for 3 and 5, index 4 goes first, then index 2. A position past the present
    // end is passed over, since Classify can shorten members meanwhile.
    std::sort(_positions.begin(), _positions.end());
    for (auto it = _positions.rbegin(); it != _positions.rend(); ++it)
      if (*it <= static_cast<int>(members.size()))
        members.erase(members.begin() + (*it - 1));
    return rc;
  }

 private:
  static KOVBaseUnknown* Id(KOVBaseUnknown* object) { return object ? object->GetImpl() : nullptr; }
  static bool In(const List& list, KOVBaseUnknown* object) {
    return std::find(list.begin(), list.end(), Id(object)) != list.end();
  }
  static void Remove(List& list, KOVBaseUnknown* object) {
    auto it = std::find(list.begin(), list.end(), Id(object));
    if (it != list.end())
      list.erase(it);
  }
  static bool Equipment(KOVBaseUnknown* object) {
    KOVITevObject_var tev(object);
    KOVITevEquipment_var equipment;
    void* out = nullptr;
    if (tev == NULL_var ||
        FAILED(tev->GetSubObject(KOVUnicodeString(), IID_KOVITevEquipment, &out)) || !out)
      return false;
    equipment.Attach(static_cast<KOVITevEquipment*>(out));
    return true;
  }
  static KOVBaseUnknown* GroupOf(KOVBaseUnknown* object) {
    KOVITevPhysical_var physical(object);
    KOVBaseUnknown* owner = nullptr;
    physical->GetOwner(owner, nullptr);
    KOVBaseUnknown* id = Id(owner);
    if (owner)
      owner->Release();
    return id;
  }
  static KOVUnicodeString App(KOVBaseUnknown* object) {
    KOVUnicodeString name;
    KOVITevObject_var(object)->GetApplicationName(name);
    return name;
  }

  long Find(KOVBaseUnknown* usePort, KOVBaseUnknown* current, KOVBaseUnknown* excludePort,
            KOVBaseUnknown* previous) {
    const bool foreign = App(current).Compare(_application) != 2;
    if (foreign && !Equipment(current))
      return 0;
    // Only Run appends the start, so the start skips the test for a second visit. A ring still
    // ends: Start-A-B-Start enters the start again, drops the connection back to B and finds A
    // already in members.
    if (Id(current) != _selected) {
      if (In(members, current))
        return 0;
      members.push_back(Id(current));
      if (foreign)
        _positions.push_back(static_cast<int>(members.size()));
    }
    KOVListPtrKOVBaseUnknown own, connected, ports;
    KOVITevConnectable_var(current)->ListConnections(own, connected, ports, 1);
    // excludePort only switches this on; the match is on the previous object, so each connection
    // back to it goes, whatever its port. The three lists run in parallel and are cut from the
    // end, which leaves the indexes still to be tested unchanged.
    if (excludePort)
      for (int i = connected.Size(); i >= 1; --i)
        if (Id(connected[i]) == Id(previous)) {
          own.RemovePosition(i);
          connected.RemovePosition(i);
          ports.RemovePosition(i);
        }
    // Equipment is entered this way: only the connections at the port it was reached by are
    // followed, not those at its other ports.
    if (usePort)
      for (int i = own.Size(); i >= 1; --i)
        if (Id(own[i]) != Id(usePort)) {
          own.RemovePosition(i);
          connected.RemovePosition(i);
          ports.RemovePosition(i);
        }
    List stoppedInsulations;
    // The connections are all judged before one is followed. The index moves on only when an entry
    // is kept, since a removal brings the next one to i.
    for (int i = 1; i <= own.Size();) {
      KOVBaseUnknown* other = connected[i];
      bool stop = App(own[i]).Compare(_application) != 2;
      if (!stop && std::find(ignore.begin(), ignore.end(), Id(other)) != ignore.end())
        stop = true;
      if (!stop) {
        const long rc = Classify(current, other, stop, stoppedInsulations);
        if (rc != 0)
          return rc;
      }
      if (stop) {
        own.RemovePosition(i);
        connected.RemovePosition(i);
        ports.RemovePosition(i);
      } else {
        ++i;
      }
    }
    KOVListPtrKOVBaseUnknown related;
    KOVITevInsulatedPart_var(current)->ListRelatedObjects(0, related);
    if (_stay && own.Size() == 0 && !In(terminals, current))
      terminals.push_back(Id(current));
    // Insulations that are also connected were recorded by Classify already; the test keeps them
    // from being entered twice for this object.
    for (KOVBaseUnknown* insulation : related) {
      if (!In(stoppedInsulations, insulation)) {
        attached.push_back(Id(insulation));
        insulations.push_back(Id(insulation));
      }
      insulation->Release();
    }
    for (int i = 1; i <= own.Size(); ++i) {
      KOVBaseUnknown* other = connected[i];
      const long rc = Equipment(other) ? Find(ports[i], other, nullptr, current)
                                       : Find(nullptr, other, ports[i], current);
      if (rc != 0)
        return static_cast<long>(0x80004005L);
    }
    return 0;
  }

  long Classify(KOVBaseUnknown* current, KOVBaseUnknown* other, bool& stop,
                List& stoppedInsulations) {
    if (KOVITevInsulation_var(other) != NULL_var) {
      stop = true;
      attached.push_back(Id(other));
      insulations.push_back(Id(other));
      stoppedInsulations.push_back(Id(other));
      return 0;
    }
    if (KOVISptSupportDefinitionOcc_var(other) != NULL_var ||
        KOVISptSupportDefinition_var(other) != NULL_var) {
      stop = true;
      attached.push_back(Id(other));
      return 0;
    }
    const bool otherEquipment = Equipment(other);
    if (App(other).IsNull())
      stop = true;
    if (otherEquipment) {
      // This fails the walk when the start was left out of members and stands directly beside
      // equipment.
      if (!In(members, current))
        return static_cast<long>(0x80004005L);
      equipmentSide.push_back(Id(current));
    }
    if (!stop && (_stopOther || _stay)) {
      KOVBaseUnknown* group = GroupOf(other);
      // An object without a group passes under _stopOther, but under _stay alone it ends the walk
      // if the start has a group. With both set, _stopOther decides.
      const bool stopped = _stopOther ? group && group != _startGroup : group != _startGroup;
      if (stopped) {
        stop = true;
        extremities.push_back(Id(other));
        Remove(members, other);
      }
    }
    if (!stop && (_mode == 2 || _mode == 3)) {
      KOVListValKOVBaseUnknown_var listed;
      KOVITevPorts_var(other)->ListPorts(App(other), listed, 1);
      // Three ports are enough to end the walk. The object becomes both a member and an extremity,
      // with its insulations placed before it in members.
      if (listed.Size() > 2) {
        KOVListPtrKOVBaseUnknown related;
        KOVITevInsulatedPart_var(other)->ListRelatedObjects(0, related);
        for (KOVBaseUnknown* insulation : related) {
          members.push_back(Id(insulation));
          insulation->Release();
        }
        stop = true;
        extremities.push_back(Id(other));
        if (!In(members, other))
          members.push_back(Id(other));
      }
    }
    // Whatever gets this far is stopped, so a mode 5 walk never goes beyond the start's direct
    // neighbours.
    if (!stop && _mode == 5) {
      stop = true;
      if (!In(extremities, other))
        extremities.push_back(Id(other));
      Remove(members, other);
    }
    return 0;
  }

  int _mode = 1;
  KOVBaseUnknown* _selected = nullptr;
  KOVBaseUnknown* _startGroup = nullptr;
  bool _stopOther = false;
  bool _stay = false;
  KOVUnicodeString _application;
  std::vector<int> _positions;
};

}  // namespace KOVTest
