#pragma once
// What the object modeler keeps beside an object, and the access the stand-in's own code has
// to it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"

// An interface refused to a number of queries from outside the stand-in.
struct KOVOMCountedRefusal {
  std::string iid;
  int passes;  // queries still answered before the refusals start
  int times;   // refusals left
};

// An interface an object is told not to answer: its key, and its name kept once for the
// process, so that a query for another interface is turned away by the key alone.
struct KOVOMRefusal {
  unsigned long long key;
  const std::string* name;
  bool Is(const KOVIID& iid) const { return key == iid.key && *name == iid.name; }
};

// A list that holds its first entries in place and moves to the heap beyond them: most
// objects have one or two extensions and refusals, read with the object's own data.
template <class T, std::size_t InPlace>
class KOVOMShortList {
 public:
  T* begin() { return _more.empty() ? _inPlace : _more.data(); }
  T* end() { return begin() + _size; }
  const T* begin() const { return _more.empty() ? _inPlace : _more.data(); }
  const T* end() const { return begin() + _size; }
  bool empty() const { return _size == 0; }
  void push_back(const T& entry) {
    if (_more.empty() && _size < InPlace) {
      _inPlace[_size++] = entry;
      return;
    }
    if (_more.empty())
      _more.assign(_inPlace, _inPlace + _size);
    _more.push_back(entry);
    ++_size;
  }
  // Takes off the entries the predicate picks, keeping the order of the others.
  template <class Predicate>
  void EraseIf(Predicate picked) {
    T* const first = begin();
    T* const last = std::remove_if(first, first + _size, picked);
    _size = static_cast<std::size_t>(last - first);
    if (!_more.empty()) {
      _more.resize(_size);
      if (_more.empty())
        _size = 0;  // nothing left: the next entries go in place
    }
  }

 private:
  T _inPlace[InPlace] = {};
  std::vector<T> _more;  // every entry, once there were more than fit in place
  std::size_t _size = 0;
};

// Made in the object room, beside the objects it is made for.
struct KOVOMObjectData {
  static void* operator new(std::size_t size);
  static void operator delete(void* data, std::size_t size) noexcept;

  KOVOMShortList<KOVBaseUnknown*, 4> extensions;  // owned; made from the dictionary on demand
  KOVOMShortList<KOVOMRefusal, 2> refused;        // interfaces the object is told not to answer
  std::vector<KOVOMCountedRefusal> counted;
};

struct KOVOMAccess {
  static KOVOMObjectData& Data(KOVBaseUnknown* object);
  static KOVBaseUnknown* Extended(KOVBaseUnknown* object) { return object->_extended; }
  static unsigned long RefCount(KOVBaseUnknown* object) {
    return object->_extended ? object->_extended->_refCount : object->_refCount;
  }
  static void* QueryOwn(KOVBaseUnknown* object, const KOVIID& iid) {
    return object->QueryOwnInterface(iid);
  }
  static void Bind(KOVBaseUnknown* extension, KOVBaseUnknown* extended) {
    extension->_extended = extended;
  }
};

// The extension factory the dictionary binds to (type, interface), or null.
KOVComponentFactory KOVOMFindExtension(const char* typeName, const KOVIID& iid);
