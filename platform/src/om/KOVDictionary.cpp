#include "KOVDictionary.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "KOVOMInternal.h"
#include "KOVOMModule.h"
#include "control/Faults.h"
#include "control/World.h"

namespace {
// The bindings of one world. Bindings made while no Model exists (the stand-in's own, made as
// it loads, and a suite's before its tests make their Models) are the default world's, and
// every world sees them beneath its own; bindings made in a Model go with it.
// Extensions are found by hash of the type name and the interface's key: asking for an
// interface an object does not answer costs one hash of the type name and one probe, and
// allocates nothing. The names are compared only on a match.
struct Extension {
  std::string type;
  std::string iid;
  KOVComponentFactory make;
};

unsigned long long ExtensionKey(std::string_view type, const KOVIID& iid) {
  unsigned long long hash = 14695981039346656037ull;
  for (char c : type)
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash ^ (iid.key * 0x9E3779B97F4A7C15ull);
}

struct IdentityHash {
  std::size_t operator()(unsigned long long key) const { return static_cast<std::size_t>(key); }
};

struct Dictionary {
  // Keys that collide keep their bindings side by side.
  std::unordered_map<unsigned long long, std::vector<Extension>, IdentityHash> extensions;
  std::map<std::string, KOVComponentFactory> classes;
};

Dictionary& TheDictionary() {
  return KOVStandIn::CurrentWorld().Get<Dictionary>();
}

struct ExtensionQuery {
  std::string_view type;
  const KOVIID& iid;
  unsigned long long key;
};

KOVComponentFactory Find(const Dictionary& dictionary, const ExtensionQuery& query) {
  auto it = dictionary.extensions.find(query.key);
  if (it == dictionary.extensions.end())
    return nullptr;
  for (const Extension& extension : it->second)
    if (extension.type == query.type && extension.iid == query.iid.name)
      return extension.make;
  return nullptr;
}

KOVComponentFactory Find(const Dictionary& dictionary, const std::string& className) {
  auto it = dictionary.classes.find(className);
  return it == dictionary.classes.end() ? nullptr : it->second;
}

template <class Key>
KOVComponentFactory Lookup(const KOVStandIn::World& world, const Key& key) {
  const Dictionary* dictionary = world.Existing<Dictionary>();
  return dictionary ? Find(*dictionary, key) : nullptr;
}

// The current world's binding, else the default world's.
template <class Key>
KOVComponentFactory Lookup(const Key& key) {
  const KOVStandIn::World& current = KOVStandIn::CurrentWorld();
  if (KOVComponentFactory found = Lookup(current, key))
    return found;
  const KOVStandIn::World& fallback = KOVStandIn::DefaultWorld();
  return &current == &fallback ? nullptr : Lookup(fallback, key);
}
}  // namespace

// Binding the same again replaces it with itself: harmless.
void KOVFillDictionary(const char* typeName, const KOVIID& iid, KOVComponentFactory makeExtension) {
  if (!typeName || !makeExtension)
    return;
  KOVStandIn::WorldsChanged();
  auto& bound = TheDictionary().extensions[ExtensionKey(typeName, iid)];
  for (Extension& extension : bound)
    if (extension.type == typeName && extension.iid == iid.name) {
      extension.make = makeExtension;
      return;
    }
  bound.push_back({typeName, iid.name, makeExtension});
}

void KOVFillDictionary(const char* className, KOVComponentFactory makeComponent) {
  if (!className || !makeComponent)
    return;
  KOVStandIn::WorldsChanged();
  TheDictionary().classes[className] = makeComponent;
}

namespace {
// The answers of recent extension look-ups, found by the address of the type name and the
// interface's key. An answer holds while nothing changed in the worlds since it was found
// (no binding, no world made current, no module loaded); the names are compared in full, so
// that a type name made at an address another one had is never taken for it. Objects ask
// again and again for the interfaces they do not answer: this spares each such query the
// hash of the name and the probes of both worlds.
struct RecentLookup {
  const char* typeAddress = nullptr;
  unsigned long long iidKey = 0;
  unsigned long long generation = 0;
  KOVComponentFactory make = nullptr;
  std::string type;
  std::string iid;
};

constexpr std::size_t kRecentLookups = 1024;

RecentLookup& RecentSlot(const char* typeName, const KOVIID& iid) {
  static auto* recent = new RecentLookup[kRecentLookups];  // lasts as long as the process
  const auto address = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(typeName));
  const unsigned long long mixed = (address ^ iid.key) * 0x9E3779B97F4A7C15ull;
  return recent[(mixed >> 40) % kRecentLookups];
}
}  // namespace

KOVComponentFactory KOVOMFindExtension(const char* typeName, const KOVIID& iid) {
  if (!typeName)
    return nullptr;
  RecentLookup& recent = RecentSlot(typeName, iid);
  if (recent.generation == KOVStandIn::WorldsGeneration() && recent.typeAddress == typeName &&
      recent.iidKey == iid.key && std::strcmp(recent.type.c_str(), typeName) == 0 &&
      std::strcmp(recent.iid.c_str(), iid.name) == 0)
    return recent.make;
  KOVOMModule::RegisterPending();
  const std::string_view type(typeName);
  KOVComponentFactory make = Lookup(ExtensionQuery{type, iid, ExtensionKey(type, iid)});
  // Read after the look-up: the registrations it ran moved the count.
  const unsigned long long generation = KOVStandIn::WorldsGeneration();
  recent.typeAddress = typeName;
  recent.iidKey = iid.key;
  recent.generation = generation;
  recent.make = make;
  recent.type = typeName;
  recent.iid = iid.name;
  return make;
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
  KOVComponentFactory make = Lookup(std::string(className));
  if (!make)
    return E_FAIL;
  KOVBaseUnknown* component = make();
  if (!component)
    return E_FAIL;
  const long rc = component->QueryInterface(iid, out);
  component->Release();  // the caller holds what the query gave
  return rc;
}
