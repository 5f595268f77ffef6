#pragma once
// The idioms every source of the library is written with: an out-parameter taken into a _var,
// a reference handed out through an out-parameter, an interface (or the base) queried, a
// technological object's sub-object read, a route's point and geometric route read, and the
// few text, vector and service helpers that several sources share.
#include <type_traits>
#include <utility>

#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVISpecObject.h"
#include "KOVITevLifeCycleServices.h"
#include "KOVITevObject.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dTolerances.h"
#include "KOVMathVector.h"
#include "KOVObject.h"
#include "KOVPLMOccurrenceWrapper.h"
#include "KOVTevServicesFactory.h"
#include "KOVUnicodeString.h"

namespace KOVL3d {

// Takes the reference a call hands back through an out-parameter into a _var:
//
//   KOVISpecObject_var curve;
//   const long rc = geometry->GetRouteCurve(Into(curve));
//
// The variable takes the reference when the statement ends, so the statement itself does not
// read it. It fits a T*& parameter and a void** one (a query by identifier). Into<Raw> fits a
// Raw*& parameter: a Raw that derives from T is held as it is, any other is queried for T.
template <class T, class Raw>
class Out {
 public:
  explicit Out(KOVSmartPtr<T>& var) : _var(var) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() {
    Raw* raw = _void ? static_cast<Raw*>(_void) : _raw;
    if constexpr (std::is_convertible_v<Raw*, T*>) {
      _var.Attach(raw);
    } else {
      KOVSmartPtr<Raw> held;
      held.Attach(raw);
      _var = held;
    }
  }

  operator Raw*&() { return _raw; }
  operator void**() { return &_void; }

 private:
  KOVSmartPtr<T>& _var;
  Raw* _raw = nullptr;
  void* _void = nullptr;
};

template <class Raw = void, class T>
Out<T, std::conditional_t<std::is_void_v<Raw>, T, Raw>> Into(KOVSmartPtr<T>& var) {
  return Out<T, std::conditional_t<std::is_void_v<Raw>, T, Raw>>(var);
}

// Holds an object with the reference it comes with: a new object, or one a call gives back as
// its result (or through an untyped out-parameter) with a reference for its caller.
template <class T>
KOVSmartPtr<T> Adopt(T* made) {
  KOVSmartPtr<T> held;
  held.Attach(made);
  return held;
}

// Hands the held object out through the out-parameter with a reference of its own, as the
// parameter's interface (queried when that is another one). E_FAIL with the parameter
// untouched when nothing is held or the interface is not answered.
template <class U, class T>
long HandOut(const KOVSmartPtr<T>& held, U*& out) {
  KOVSmartPtr<U> view(held);
  if (view == NULL_var)
    return E_FAIL;
  out = view.get();
  out->AddRef();
  return S_OK;
}

// The object's view of the interface, asked of it through QueryInterface and held; null for no
// object or an interface it does not answer. rc, when given, gets the query's code (E_FAIL
// without an object).
template <class T>
KOVSmartPtr<T> Query(KOVBaseUnknown* object, long* rc = nullptr) {
  KOVSmartPtr<T> view;
  const long read = object ? object->QueryInterface(T::ClassId(), Into(view)) : E_FAIL;
  if (rc)
    *rc = read;
  return view;
}

inline KOVBaseUnknown_var QueryBase(KOVBaseUnknown* object) {
  return Query<KOVBaseUnknown>(object);
}

// Queries the object for the member's interface into a raw member that holds one reference of
// its own, releasing what the member held first; null for no object or no answer.
template <class T>
void HoldQueried(T*& member, KOVBaseUnknown* object) {
  if (T* held = std::exchange(member, nullptr))
    held->Release();
  HandOut(Query<T>(object), member);
}

// The technological object's sub-object for the application, held; null for no object or a
// sub-object it does not give.
template <class T>
KOVSmartPtr<T> SubObject(KOVITevObject* object, const KOVUnicodeString& application) {
  KOVSmartPtr<T> held;
  const long rc = object ? object->GetSubObject(application, T::ClassId(), Into(held)) : E_FAIL;
  return SUCCEEDED(rc) ? held : KOVSmartPtr<T>();
}

// The application component of a discipline answering one interface (the component itself
// by default), held; null for no discipline. The component goes with its last reference.
template <class T = KOVBaseUnknown>
KOVSmartPtr<T> ApplicationComponent(const KOVUnicodeString& application) {
  if (application.IsNull())
    return KOVSmartPtr<T>();
  return KOVSmartPtr<T>(Adopt<KOVBaseUnknown>(new KOVObject(application.ConvertToChar())));
}

// Identity of a model object, whichever interface holds it.
inline KOVBaseUnknown* Identity(KOVBaseUnknown* object) {
  return object ? object->GetImpl() : nullptr;
}

// The route's point at the index, held; null when it cannot be read.
inline KOVISpecObject_var PointAt(KOVIL3dRoute* route, int index) {
  KOVISpecObject_var point;
  if (route)
    route->GetPoint(index, Into(point));
  return point;
}

// The route's geometric route as the geometric route interface; null when the route gives
// none or it does not answer.
inline KOVIL3gGeomRoute_var GeometryOf(KOVIL3dRoute* route) {
  KOVISpecObject_var geometricRoute;
  if (route)
    route->GetGeomRoute(geometricRoute);
  return KOVIL3gGeomRoute_var(geometricRoute);
}

// The life-cycle services that delete features, made the first time they are needed; false
// when none can be had.
inline bool EnsureLifeCycle(KOVITevLifeCycleServices_var& services) {
  if (services == NULL_var)
    KOVTevServicesFactory::CreateKOVITevLifeCycleServices(Into(services));
  return services != NULL_var;
}

// The index rule of the route's point additions: -1 appends, 0 to count + 1 are positions
// (count + 1 appends too); any other index is refused before it is used in any arithmetic.
inline bool AdditionIndexInRange(int index, int count) {
  return index == -1 || (index >= 0 && index <= count + 1);
}

// The two texts match: identical, or equal but for case.
inline bool Matches(const KOVUnicodeString& text, const char* other) {
  return text.Compare(KOVUnicodeString(other)) != 0;
}

// The two texts are identical.
inline bool Identical(const KOVUnicodeString& text, const char* other) {
  // A name of plain ASCII is compared code by code, with no string made of it.
  const char* name = other ? other : "";
  int length = 0;
  for (const char* c = name; *c; ++c, ++length)
    if (static_cast<unsigned char>(*c) >= 0x80)
      return text.Compare(KOVUnicodeString(other)) == 2;
  if (text.GetLengthInChar() != length)
    return false;
  for (int i = 0; i < length; ++i)
    if (!(text[i] == KOVUnicodeChar(name[i])))
      return false;
  return true;
}

// The vector made unit; the X axis for a vector of no length.
inline KOVMathVector Unit(KOVMathVector v) {
  return v.Normalize() ? v : KOVMathVector(1, 0, 0);
}

// Parallel or antiparallel within the parallel tolerance.
inline bool Parallel(const KOVMathVector& a, const KOVMathVector& b) {
  unsigned char parallel = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(a, b, parallel, kParallelToleranceRad);
  return parallel == 1;
}

// The wrapper's navigation occurrence, held; null when the wrapper is invalid or gives none.
// had, when given, tells whether the wrapper gave an object at all (usable or not).
inline KOVIPLMNavOccurrence_var NavigationOf(const KOVPLMOccurrenceWrapper& occurrence,
                                             bool* had = nullptr) {
  if (had)
    *had = false;
  if (!occurrence.IsValid())
    return KOVIPLMNavOccurrence_var();
  void* raw = nullptr;
  if (FAILED(occurrence.GetPLMNavOccurrenceObject(IID_KOVIPLMNavOccurrence, raw)) || !raw)
    return KOVIPLMNavOccurrence_var();
  if (had)
    *had = true;
  return Adopt(static_cast<KOVIPLMNavOccurrence*>(raw));
}

}  // namespace KOVL3d
