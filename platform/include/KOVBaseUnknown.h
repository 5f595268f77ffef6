#pragma once
// The root of the object modeler: every model object and every interface derives from
// KOVBaseUnknown. An object carries a reference count that starts at 1 when it is made,
// answers interfaces through QueryInterface (its own ones, then the extensions that the
// dictionary binds to its type) and is destroyed when its last reference is released.
#include <cstddef>
#include <cstring>
#include <new>

#include "KOVPlatformExport.h"
#include "KOVResult.h"

// An interface identifier: the interface's name, and a key computed from it when the constant
// is made. Two identifiers are the same interface when their names are equal, whichever library
// the constant was compiled into; different keys are different names, so telling two
// interfaces apart is one integer compare and only a match reads the names.
struct KOVIID {
  constexpr KOVIID(const char* interfaceName) : name(interfaceName), key(KeyOf(interfaceName)) {}
  const char* name;
  unsigned long long key;

  // FNV-1a over the name's characters.
  static constexpr unsigned long long KeyOf(const char* text) {
    unsigned long long hash = 14695981039346656037ull;
    for (; text && *text; ++text)
      hash = (hash ^ static_cast<unsigned char>(*text)) * 1099511628211ull;
    return hash;
  }
  friend bool operator==(const KOVIID& a, const KOVIID& b) {
    return a.key == b.key && (a.name == b.name || std::strcmp(a.name, b.name) == 0);
  }
};
using IID = KOVIID;

#define KOV_DECLARE_IID(Itf)          \
  inline constexpr KOVIID IID_##Itf { \
#Itf                              \
  }

KOV_DECLARE_IID(KOVBaseUnknown);

struct KOVOMObjectData;
struct KOVOMAccess;

class KOV_PLATFORM_API KOVBaseUnknown {
 public:
  KOVBaseUnknown();
  KOVBaseUnknown(const KOVBaseUnknown&) = delete;
  KOVBaseUnknown& operator=(const KOVBaseUnknown&) = delete;

  // Objects are made in the stand-in's object room (one heap, shared by every module).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* object, std::size_t size) noexcept;
  static void operator delete(void* object, const std::nothrow_t&) noexcept;

  // Gives the interface asked for with one reference added, or E_NOINTERFACE and null.
  virtual long QueryInterface(const KOVIID& iid, void** out);
  virtual unsigned long AddRef();
  virtual unsigned long Release();
  // The object that implements this one: the extended object for an extension, else itself.
  virtual KOVBaseUnknown* GetImpl(int mode = 0);

  // Class name and kind test, as the dictionary and KOVSysDynamicCast see them.
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* className) const;

  static const KOVIID& ClassId() { return IID_KOVBaseUnknown; }
  // Interfaces walk their parents through CastFrom; the root answers nothing on that path,
  // since the identity pointer is given by the object itself.
  static void* CastFrom(KOVBaseUnknown*, const KOVIID&) { return nullptr; }

 protected:
  virtual ~KOVBaseUnknown();
  // The interfaces this class implements itself; KOVImplements fills it in.
  virtual void* QueryOwnInterface(const KOVIID& iid);

 private:
  friend struct KOVOMAccess;
  unsigned long _refCount = 1;
  KOVBaseUnknown* _extended = nullptr;  // set on extensions: the object they extend
  KOVOMObjectData* _omData = nullptr;   // extensions made for this object, refused interfaces
};

// Interface bodies: identifier and the walk to the parent interface.
#define KOV_INTERFACE(Itf, Parent)                                                    \
 public:                                                                              \
  static const KOVIID& ClassId() {                                                    \
    return IID_##Itf;                                                                 \
  }                                                                                   \
  static void* CastFrom(Itf* self, const KOVIID& iid) {                               \
    return iid == IID_##Itf ? static_cast<void*>(self) : Parent::CastFrom(self, iid); \
  }                                                                                   \
                                                                                      \
 private:

// Class name of an implementation, for IsA / IsAKindOf.
#define KOV_DECLARE_CLASS(Cls, Parent)                                        \
 public:                                                                      \
  const char* IsA() const override {                                          \
    return #Cls;                                                              \
  }                                                                           \
  int IsAKindOf(const char* className) const override {                       \
    return std::strcmp(className, #Cls) == 0 || Parent::IsAKindOf(className); \
  }                                                                           \
                                                                              \
 private:

// Base of an implementation that answers the listed interfaces itself. Interfaces derive
// virtually from KOVBaseUnknown, so the object has one reference count however many it answers.
template <class... Itfs>
class KOVImplements : public Itfs... {
 protected:
  void* QueryOwnInterface(const KOVIID& iid) override {
    void* out = nullptr;
    ((out = out ? out : Itfs::CastFrom(static_cast<Itfs*>(this), iid)), ...);
    return out ? out : KOVBaseUnknown::QueryOwnInterface(iid);
  }
};

// Base of an implementation that answers the listed interfaces on top of those of an
// implementation class it derives from.
template <class Base, class... Itfs>
class KOVImplementsOn : public Base, public Itfs... {
 public:
  using Base::Base;

 protected:
  void* QueryOwnInterface(const KOVIID& iid) override {
    void* out = nullptr;
    ((out = out ? out : Itfs::CastFrom(static_cast<Itfs*>(this), iid)), ...);
    return out ? out : Base::QueryOwnInterface(iid);
  }
};

// Identity of two objects (1 when they are the same object, 0 otherwise or when either is null).
KOV_PLATFORM_API int KOVComCmp(KOVBaseUnknown* a, KOVBaseUnknown* b);

// The object itself when its implementation is of the named class (or derives from it), else
// null. No reference is added.
KOV_PLATFORM_API KOVBaseUnknown* KOVSysDynamicCast(const char* className, KOVBaseUnknown* object);

#include "KOVSmartPtr.h"

using KOVBaseUnknown_var = KOVSmartPtr<KOVBaseUnknown>;
