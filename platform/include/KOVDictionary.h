#pragma once
// The object modeler's dictionary: which implementation answers an interface for objects of a
// type, and which classes can be made by name.
#include "KOVBaseUnknown.h"
#include "KOVPlatformExport.h"

using KOVComponentFactory = KOVBaseUnknown* (*)();

// Objects of the type (their IsA) answer the interface through an extension made by the
// factory the first time they are asked; the extension lives as long as the object.
KOV_PLATFORM_API void KOVFillDictionary(const char* typeName, const KOVIID& iid,
                                        KOVComponentFactory makeExtension);
// The class can be made by name with KOVInstantiateComponent.
KOV_PLATFORM_API void KOVFillDictionary(const char* className, KOVComponentFactory makeComponent);

// Makes a component of the class and gives the interface asked for (one reference, which the
// caller releases). E_FAIL when no such class is known, E_NOINTERFACE when it does not answer.
KOV_PLATFORM_API long KOVInstantiateComponent(const char* className, const KOVIID& iid, void** out);
