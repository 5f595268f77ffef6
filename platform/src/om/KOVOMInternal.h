#pragma once
// What the object modeler keeps beside an object, and the access the stand-in's own code has
// to it.
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"

// An interface refused to a number of queries from outside the stand-in.
struct KOVOMCountedRefusal {
  std::string iid;
  int passes;  // queries still answered before the refusals start
  int times;   // refusals left
};

struct KOVOMObjectData {
  std::vector<KOVBaseUnknown*> extensions;  // owned; made from the dictionary on demand
  std::vector<std::string> refused;         // interfaces the object is told not to answer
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
