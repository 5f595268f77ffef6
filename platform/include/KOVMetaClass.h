#pragma once
// The meta class of a class of the object modeler: its name, the framework it ships in and the
// class it derives from. A class that has one gives it through a static MetaObject().
#include "KOVPlatformExport.h"

class KOVMetaClass {
 public:
  constexpr KOVMetaClass(const char* className, const char* frameworkName, const char* parentName)
      : _className(className), _frameworkName(frameworkName), _parentName(parentName) {}

  constexpr const char* GetClassName() const { return _className; }
  constexpr const char* GetFrameworkName() const { return _frameworkName; }
  constexpr const char* GetParentName() const { return _parentName; }

 private:
  const char* _className;
  const char* _frameworkName;
  const char* _parentName;
};
