/*
 * An object that takes its type name at construction and answers to it besides the base class's
 * name.
 */
#include "KOVObject.h"

KOVObject::KOVObject(const char* lateType) : _lateType(lateType ? lateType : "") {}

int KOVObject::IsAKindOf(const char* className) const {
  return (className && _lateType == className) || KOVBaseUnknown::IsAKindOf(className);
}
