// The main application, its default callback manager and the subscribers of that manager. They
// are the current world's: a fresh Model starts with a main application whose manager has no
// subscriber.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KOVApplication.h"
#include "KOVCallbackManager.h"
#include "KOVNotification.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/World.h"
#include "spool/Spools.h"

namespace {

struct Applications {
  bool withApplication = true;
  bool withManager = true;
  KOVApplication application;
  KOVCallbackManager manager;
  // Kept in order of subscription, which is also the order of the calls.
  std::vector<std::pair<int, KOVCallbackManager::Callback>> callbacks;
  int next = 1;
};

Applications& Current() {
  return KOVStandIn::CurrentWorld().Get<Applications>();
}

}  // namespace

namespace KOVStandIn {

// Only hides or shows the application and the manager; subscriptions stay and are served again
// once the manager can be reached.
void SetMainApplication(bool withApplication, bool withManager) {
  Current().withApplication = withApplication;
  Current().withManager = withManager;
}

}  // namespace KOVStandIn

// Walks from this class up through its parents and compares names by content, so a class is a kind
// of itself. A null name gives 0.
int KOVMetaClass::IsAKindOf(const char* className) const {
  if (!className)
    return 0;
  for (const KOVMetaClass* meta = this; meta; meta = meta->parent)
    if (std::string(meta->name) == className)
      return 1;
  return 0;
}

KOVNotification::KOVNotification(int kind) : _kind(kind) {}
KOVNotification::~KOVNotification() = default;

const KOVMetaClass* KOVNotification::MetaObject() {
  // A static object, so the returned pointer stays valid. It has no parent, which ends the walk in
  // IsAKindOf.
  static const KOVMetaClass meta{"KOVNotification", nullptr, "System"};
  return &meta;
}
const char* KOVNotification::ClassName() const {
  return "KOVNotification";
}
const char* KOVNotification::IsA() const {
  return "KOVNotification";
}
int KOVNotification::IsAKindOf(const char* className) const {
  return GetMetaObject()->IsAKindOf(className);
}
const KOVMetaClass* KOVNotification::GetMetaObject() const {
  return MetaObject();
}
const char* KOVNotification::ClassId() {
  return "KOVNotification";
}

KOVApplication* KOVApplication::MainApplication() {
  KOVStandIn::StandInCall standInCall("KOVApplication::MainApplication");
  if (standInCall.Fails() || !Current().withApplication)
    return nullptr;
  return &Current().application;
}

// Answers from the current world, whichever application object it is called on.
KOVCallbackManager* KOVApplication::DefaultCallbackManager() {
  return Current().withManager ? &Current().manager : nullptr;
}

KOVCallbackManager* GetDefaultCallbackManager(KOVApplication* application) {
  KOVStandIn::StandInCall standInCall("GetDefaultCallbackManager");
  if (standInCall.Fails() || !application)
    return nullptr;
  return application->DefaultCallbackManager();
}

// Numbers start at 1 and are not reused after a removal: with 1 and 2 given out and 1 removed, the
// next subscriber gets 3. An old number therefore cannot remove a newer subscriber.
int KOVCallbackManager::AddCallback(Callback callback) {
  Applications& applications = Current();
  applications.callbacks.emplace_back(applications.next, std::move(callback));
  return applications.next++;
}

// A number that is not subscribed removes nothing and raises no error.
void KOVCallbackManager::RemoveCallback(int subscription) {
  std::erase_if(Current().callbacks, [&](const auto& held) { return held.first == subscription; });
}

// A null notification gives E_INVALIDARG before the failure check. Otherwise the notification is
// deleted when the call ends, so neither the sender nor a subscriber may use the pointer
// afterwards.
long KOVCallbackManager::DispatchCallbacks(KOVNotification* notification, void*) {
  KOVStandIn::StandInCall standInCall("KOVCallbackManager::DispatchCallbacks");
  if (!notification)
    return E_INVALIDARG;
  // The manager owns the notification from here, also when the call fails or raises.
  const std::unique_ptr<KOVNotification> owned(notification);
  if (standInCall.Fails())
    return E_FAIL;
  // Stands after the failure check, so a dispatch that fails adds no entry here and reaches no
  // subscriber.
  KOVStandIn::Record("KOVCallbackManager::DispatchCallbacks", {notification->ClassName()});
  // A subscriber may subscribe or leave while it runs: call those of the start.
  const auto callbacks = Current().callbacks;
  // An exception from one callback ends the round: later subscribers are skipped and the
  // notification is still deleted.
  for (const auto& [subscription, callback] : callbacks)
    callback(notification);
  return S_OK;
}
