#pragma once
// The stand-in's own class of an object, from any of its interfaces.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "KOVBaseUnknown.h"

namespace KOVStandIn {

// dynamic_cast<T*> of the object's implementation. Where T lies in an object (or that it has
// none) depends on the object's dynamic type alone, so the answer is kept per dynamic type in
// a small table and the cast runs once per type instead of at every call: the stand-in's
// classes implement many interfaces, and a cast that fails searches them all.
template <class T>
T* ImplCast(KOVBaseUnknown* object) {
  if (!object)
    return nullptr;
  KOVBaseUnknown* impl = object->GetImpl();
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  static Known known[16];
  const std::type_info* type = &typeid(*impl);
  Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 16];
  char* whole = static_cast<char*>(dynamic_cast<void*>(impl));
  if (slot.type != type) {
    T* cast = dynamic_cast<T*>(impl);
    slot = Known{type, cast ? reinterpret_cast<char*>(cast) - whole : 0, cast != nullptr};
    return cast;
  }
  return slot.is ? reinterpret_cast<T*>(whole + slot.offset) : nullptr;
}

}  // namespace KOVStandIn
