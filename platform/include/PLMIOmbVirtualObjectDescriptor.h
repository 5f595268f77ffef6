#pragma once
// A descriptor of an object inside a PLM component: the path of components below the one that
// holds it, that component and the object. Ports and publications are made from descriptors.
#include "KOVBaseUnknown.h"
#include "KOVILinkableObject.h"
#include "KOVIPLMComponent.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(PLMIOmbVirtualObjectDescriptor);

class KOV_PLATFORM_API PLMIOmbVirtualObjectDescriptor : public virtual KOVBaseUnknown {
  KOV_INTERFACE(PLMIOmbVirtualObjectDescriptor, KOVBaseUnknown)

 public:
  // The component and the described object (one reference each).
  virtual long GetComponent(KOVBaseUnknown*& component) = 0;
  virtual long GetDescribedObject(KOVBaseUnknown*& object) = 0;
  // Completing a descriptor that an occurrence gave (KOVPLMOccurrenceWrapper::GetVODescriptor):
  // a component below the occurrence's, then the described object. Descriptors made
  // whole answer E_NOTIMPL.
  virtual long AddComponent(KOVIPLMComponent* /*component*/) { return E_NOTIMPL; }
  virtual long SetDescribedObject(KOVBaseUnknown* /*object*/) { return E_NOTIMPL; }

  // A new descriptor (one reference); E_INVALIDARG without a component or an object.
  static long MakeDescriptor(const KOVListValKOVBaseUnknown_var& componentPath,
                             KOVIPLMComponent* component, KOVILinkableObject* object,
                             PLMIOmbVirtualObjectDescriptor*& descriptor);
};
KOV_DECLARE_VAR(PLMIOmbVirtualObjectDescriptor);
