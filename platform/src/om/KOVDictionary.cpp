#include "KOVDictionary.h"

#include <map>
#include <string>
#include <utility>

#include "KOVOMInternal.h"
#include "KOVOMModule.h"

namespace {
struct Dictionary {
  std::map<std::pair<std::string, std::string>, KOVComponentFactory> extensions;
  std::map<std::string, KOVComponentFactory> classes;
};

Dictionary& TheDictionary() {
  static Dictionary dictionary;
  return dictionary;
}
}  // namespace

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
  const auto& extensions = TheDictionary().extensions;
  auto it = extensions.find({typeName, iid.name});
  return it == extensions.end() ? nullptr : it->second;
}

long KOVInstantiateComponent(const char* className, const KOVIID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  if (!className)
    return E_FAIL;
  KOVOMModule::RegisterPending();
  const auto& classes = TheDictionary().classes;
  auto it = classes.find(className);
  if (it == classes.end())
    return E_FAIL;
  KOVBaseUnknown* component = it->second();
  if (!component)
    return E_FAIL;
  const long rc = component->QueryInterface(iid, out);
  component->Release();  // the caller holds what the query gave
  return rc;
}
