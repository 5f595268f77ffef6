// The chain of a multiple selection for delete: the selected objects that hang together with a
// start object, in the order a depth first walk of their connections reaches them.
//
// The walk keeps its levels on a stack of its own, so that a chain of any length does not
// deepen the call stack, and tells selected and chained objects by identity in hash sets, so
// that each connection costs the same whatever the size of the selection.
#include <unordered_set>
#include <vector>

#include "KOVITevConnectable.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdateManager.h"

using KOVL3d::Identity;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// One level of the walk: the connected objects of the object it entered, and the next one to
// look at.
struct Level {
  KOVListPtrKOVBaseUnknown connected;
  int next = 1;
};

class ChainWalk {
 public:
  ChainWalk(const KOVListValKOVBaseUnknown_var& selection, KOVListValKOVBaseUnknown_var& chain)
      : _chain(chain), _size(selection.Size()) {
    for (const KOVBaseUnknown_var& object : selection)
      if (object != NULL_var)
        _selected.insert(Identity(object));
    for (const KOVBaseUnknown_var& object : chain)
      if (object != NULL_var && _chained.insert(Identity(object)).second && IsSelected(object))
        ++_selectedInChain;
  }

  long Run(KOVBaseUnknown* start, const KOVListPtrKOVBaseUnknown& connected) {
    Enter(start, connected);
    long result = S_OK;
    while (!_levels.empty()) {
      Level& level = _levels.back();
      if (level.next > level.connected.Size()) {
        result = Leave(S_OK);
        continue;
      }
      KOVBaseUnknown* entry = level.connected[level.next++];
      if (!entry || QueryBase(entry) == NULL_var) {
        result = Leave(E_FAIL);
        continue;
      }
      if (!IsSelected(entry) || _chained.count(Identity(entry)))
        continue;
      KOVITevConnectable_var connectable = Query<KOVITevConnectable>(entry);
      KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
      if (connectable == NULL_var ||
          FAILED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1)) ||
          ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connectedPorts.Size()) {
        result = Leave(E_FAIL);
        continue;
      }
      // A level over no connections does nothing and succeeds.
      if (connectedObjects.Size() == 0) {
        result = Returned(S_OK);
        continue;
      }
      Enter(entry, connectedObjects);
    }
    return result;
  }

 private:
  bool IsSelected(KOVBaseUnknown* object) const { return _selected.count(Identity(object)) != 0; }
  bool Complete() const { return _selectedInChain == _size; }

  void Enter(KOVBaseUnknown* object, const KOVListPtrKOVBaseUnknown& connected) {
    _chain.Append(KOVBaseUnknown_var(object));
    if (_chained.insert(Identity(object)).second && IsSelected(object))
      ++_selectedInChain;
    _levels.push_back(Level{connected, 1});
  }

  // The current level ends with the result, which goes to the level above it.
  long Leave(long result) {
    _levels.pop_back();
    return Returned(result);
  }

  // A level below gave the result: once it succeeded with the chain complete, every level
  // above ends with success too; otherwise the walk goes on with the next entry.
  long Returned(long result) {
    while (!_levels.empty() && SUCCEEDED(result) && Complete()) {
      _levels.pop_back();
      result = S_OK;
    }
    return result;
  }

  KOVListValKOVBaseUnknown_var& _chain;
  const int _size;
  std::unordered_set<KOVBaseUnknown*> _selected;
  std::unordered_set<KOVBaseUnknown*> _chained;
  int _selectedInChain = 0;
  std::vector<Level> _levels;
};

}  // namespace

long KOVL3dUpdateManager::ManageMultipleSelection(KOVBaseUnknown_var& start,
                                                  KOVListPtrKOVBaseUnknown& connected,
                                                  KOVListValKOVBaseUnknown_var& selection,
                                                  KOVListValKOVBaseUnknown_var& chain,
                                                  unsigned char& enabled) {
  if (!enabled || start == NULL_var || selection.Size() == 0 || connected.Size() == 0)
    return S_OK;
  return ChainWalk(selection, chain).Run(start, connected);
}
