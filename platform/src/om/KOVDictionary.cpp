#include "KOVDictionary.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "KOVOMInternal.h"
#include "KOVOMModule.h"
#include "control/Faults.h"
#include "control/World.h"

namespace {
// The bindings of one world. Bindings made while no Model exists (the stand-in's own, made as
// it loads, and a suite's before its tests make their Models) are the default world's, and
// every world sees them beneath its own; bindings made in a Model go with it.
// Type and interface names, ordered by type then interface; a lookup compares them in place,
// so that asking for an interface an object does not answer allocates nothing.
struct ExtensionOrder {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const std::string_view aType(a.first), bType(b.first);
    if (aType != bType)
      return aType < bType;
    return std::string_view(a.second) < std::string_view(b.second);
  }
};

struct Dictionary {
  std::map<std::pair<std::string, std::string>, KOVComponentFactory, ExtensionOrder> extensions;
  std::map<std::string, KOVComponentFactory> classes;
};

Dictionary& TheDictionary() {
  return KOVStandIn::CurrentWorld().Get<Dictionary>();
}

template <class Key, class Map>
KOVComponentFactory Lookup(const KOVStandIn::World& world, const Key& key, Map Dictionary::*map) {
  const Dictionary* dictionary = world.Existing<Dictionary>();
  if (!dictionary)
    return nullptr;
  auto it = (dictionary->*map).find(key);
  return it == (dictionary->*map).end() ? nullptr : it->second;
}

// The current world's binding, else the default world's.
template <class Key, class Map>
KOVComponentFactory Lookup(const Key& key, Map Dictionary::*map) {
  const KOVStandIn::World& current = KOVStandIn::CurrentWorld();
  if (KOVComponentFactory found = Lookup(current, key, map))
    return found;
  const KOVStandIn::World& fallback = KOVStandIn::DefaultWorld();
  return &current == &fallback ? nullptr : Lookup(fallback, key, map);
}
}  // namespace

// Binding the same again replaces it with itself: harmless.
void KOVFillDictionary(const char* typeName, const KOVIID& iid, KOVComponentFactory makeExtension) {
  if (!typeName || !makeExtension)
    return;
  TheDictionary().extensions[{typeName, iid.name}] = makeExtension;
}

void KOVFillDictionary(const char* className, KOVComponentFactory makeComponent) {
  if (!className || !makeComponent)
    return;
  TheDictionary().classes[className] = makeComponent;
}

KOVComponentFactory KOVOMFindExtension(const char* typeName, const KOVIID& iid) {
  if (!typeName)
    return nullptr;
  KOVOMModule::RegisterPending();
  return Lookup(std::make_pair(std::string_view(typeName), std::string_view(iid.name)),
                &Dictionary::extensions);
}

long KOVInstantiateComponent(const char* className, const KOVIID& iid, void** out) {
  KOVStandIn::StandInCall standInCall("KOVInstantiateComponent");
  if (standInCall.Fails())
    return E_FAIL;
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  if (!className)
    return E_FAIL;
  KOVOMModule::RegisterPending();
  KOVComponentFactory make = Lookup(std::string(className), &Dictionary::classes);
  if (!make)
    return E_FAIL;
  KOVBaseUnknown* component = make();
  if (!component)
    return E_FAIL;
  const long rc = component->QueryInterface(iid, out);
  component->Release();  // the caller holds what the query gave
  return rc;
}
