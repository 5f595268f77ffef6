#pragma once
// The context of an applicative operation for a specification search: the application, the
// operation ("PartPlace", ...), the type of resource searched, the attributes to filter on
// and the current entities, each a name bound to an object (held).
#include <utility>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

class KOVTevApplicativeOperationContext {
 public:
  void SetApplicationName(const KOVUnicodeString& name) { _application = name; }
  void SetOperationName(const KOVUnicodeString& name) { _operation = name; }
  void SetSearchedType(const KOVUnicodeString& type) { _searchedType = type; }
  void SetFilteredAttributes(const KOVListValKOVUnicodeString& names) { _filtered = names; }
  void AddCurrentEntity(const KOVUnicodeString& name, KOVBaseUnknown* entity) {
    _entities.emplace_back(name, KOVBaseUnknown_var(entity));
  }

  const KOVUnicodeString& GetApplicationName() const { return _application; }
  const KOVUnicodeString& GetOperationName() const { return _operation; }
  const KOVUnicodeString& GetSearchedType() const { return _searchedType; }
  const KOVListValKOVUnicodeString& GetFilteredAttributes() const { return _filtered; }
  int NumberCurrentEntities() const { return static_cast<int>(_entities.size()); }

 private:
  KOVUnicodeString _application;
  KOVUnicodeString _operation;
  KOVUnicodeString _searchedType;
  KOVListValKOVUnicodeString _filtered;
  std::vector<std::pair<KOVUnicodeString, KOVBaseUnknown_var>> _entities;
};
