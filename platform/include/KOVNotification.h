#pragma once
// Notifications: what a module tells the subscribers of a callback manager. Each class carries
// its meta class (its name, the meta class of its parent and its framework), so that a
// subscriber can tell one kind from another.
#include "KOVPlatformExport.h"

struct KOV_PLATFORM_API KOVMetaClass {
  const char* name;
  const KOVMetaClass* parent;
  const char* framework;
  // 1 when this class is the named one or derives from it.
  int IsAKindOf(const char* className) const;
};

// The declarations every notification class carries: its meta class and the name tests.
#define KOV_DECLARE_NOTIFICATION_CLASS(Cls)            \
 public:                                               \
  const char* ClassName() const override;              \
  const char* IsA() const override;                    \
  int IsAKindOf(const char* className) const override; \
  const KOVMetaClass* GetMetaObject() const override;  \
  static const KOVMetaClass* MetaObject();             \
  static const char* ClassId();                        \
                                                       \
 private:

// The definitions that go with the declarations: the meta class on the parent's meta class.
#define KOV_DEFINE_NOTIFICATION_CLASS(Cls, Parent, Framework)              \
  const KOVMetaClass* Cls::MetaObject() {                                  \
    static const KOVMetaClass meta{#Cls, Parent::MetaObject(), Framework}; \
    return &meta;                                                          \
  }                                                                        \
  const char* Cls::ClassName() const {                                     \
    return #Cls;                                                           \
  }                                                                        \
  const char* Cls::IsA() const {                                           \
    return #Cls;                                                           \
  }                                                                        \
  int Cls::IsAKindOf(const char* className) const {                        \
    return MetaObject()->IsAKindOf(className);                             \
  }                                                                        \
  const KOVMetaClass* Cls::GetMetaObject() const {                         \
    return MetaObject();                                                   \
  }                                                                        \
  const char* Cls::ClassId() {                                             \
    return #Cls;                                                           \
  }

class KOV_PLATFORM_API KOVNotification {
 public:
  // The kind is the sender's; -1 is an ordinary notification.
  explicit KOVNotification(int kind);
  KOVNotification(const KOVNotification&) = delete;
  KOVNotification& operator=(const KOVNotification&) = delete;
  virtual ~KOVNotification();

  int GetKind() const { return _kind; }

  virtual const char* ClassName() const;
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* className) const;
  virtual const KOVMetaClass* GetMetaObject() const;
  static const KOVMetaClass* MetaObject();
  static const char* ClassId();

 private:
  int _kind;
};
