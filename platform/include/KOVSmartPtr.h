#pragma once
// The _var smart pointers: hold one reference on an interface. Made or assigned from a
// pointer of another interface, they query it and hold null when it is not answered.
// Going through an empty one raises a platform error.
#include <type_traits>
#include <utility>

#include "KOVPlatformExport.h"

class KOVBaseUnknown;
struct KOVIID;

// Raises the platform error of an empty smart pointer being dereferenced.
[[noreturn]] KOV_PLATFORM_API void KOVRaiseNullVar(const char* interfaceName);

struct KOVNullVarTag {
  constexpr explicit KOVNullVarTag(int) {}
};
inline constexpr KOVNullVarTag NULL_var{0};

template <class T>
class KOVSmartPtr {
 public:
  using Interface = T;

  KOVSmartPtr() = default;
  KOVSmartPtr(KOVNullVarTag) {}
  KOVSmartPtr(std::nullptr_t) {}
  KOVSmartPtr(T* p) : _p(p) {
    if (_p)
      _p->AddRef();
  }
  template <class U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
  KOVSmartPtr(U* other) {
    Query(other);
  }
  KOVSmartPtr(const KOVSmartPtr& other) : KOVSmartPtr(other._p) {}
  KOVSmartPtr(KOVSmartPtr&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  template <class U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
  KOVSmartPtr(const KOVSmartPtr<U>& other) {
    Query(other.get());
  }
  ~KOVSmartPtr() { Reset(); }

  KOVSmartPtr& operator=(const KOVSmartPtr& other) {
    KOVSmartPtr(other).swap(*this);
    return *this;
  }
  KOVSmartPtr& operator=(KOVSmartPtr&& other) noexcept {
    KOVSmartPtr(std::move(other)).swap(*this);
    return *this;
  }
  KOVSmartPtr& operator=(T* p) {
    KOVSmartPtr(p).swap(*this);
    return *this;
  }
  template <class U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
  KOVSmartPtr& operator=(U* other) {
    KOVSmartPtr(other).swap(*this);
    return *this;
  }
  template <class U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
  KOVSmartPtr& operator=(const KOVSmartPtr<U>& other) {
    KOVSmartPtr(other).swap(*this);
    return *this;
  }
  KOVSmartPtr& operator=(KOVNullVarTag) {
    Reset();
    return *this;
  }
  KOVSmartPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  T* operator->() const {
    if (!_p)
      KOVRaiseNullVar(T::ClassId().name);
    return _p;
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return _p; }
  T* get() const { return _p; }

  // Takes over a reference the caller already owns (a pointer from an out-parameter).
  void Attach(T* p) {
    Reset();
    _p = p;
  }
  void swap(KOVSmartPtr& other) noexcept { std::swap(_p, other._p); }

  friend bool operator==(const KOVSmartPtr& a, KOVNullVarTag) { return a._p == nullptr; }
  friend bool operator!=(const KOVSmartPtr& a, KOVNullVarTag) { return a._p != nullptr; }

 private:
  void Reset() {
    if (_p)
      std::exchange(_p, nullptr)->Release();
  }
  template <class U>
  void Query(U* other) {
    if (!other)
      return;
    void* out = nullptr;
    if (other->QueryInterface(T::ClassId(), &out) >= 0 && out)
      _p = static_cast<T*>(out);
  }

  T* _p = nullptr;
};

#define KOV_DECLARE_VAR(Itf) using Itf##_var = KOVSmartPtr<Itf>
