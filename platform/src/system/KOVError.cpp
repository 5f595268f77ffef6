/*
 * Keeps errors whose text comes from a message catalogue, throws them as pointers and stores the
 * last one for the current world. GetReturn gives an error to that store, which then owns it,
 * while KOVThrow leaves the thrown error to whoever catches it. Flush ends an error's life in
 * either case. The raise functions build a parameterised error and throw it through KOVThrow.
 */
#include "KOVError.h"

#include <memory>
#include <string>

#include "KOVCollection.h"
#include "KOVMsgCatalog.h"
#include "KOVResult.h"
#include "KOVSmartPtr.h"
#include "ZRTTkCompatCtx.h"
#include "control/Journal.h"
#include "control/World.h"

namespace {
// The current world's: a fresh Model starts without one, and the one it kept goes with it.
struct LastErrorOfWorld {
  std::unique_ptr<KOVError> error;
};

std::unique_ptr<KOVError>& LastError() {
  return KOVStandIn::CurrentWorld().Get<LastErrorOfWorld>().error;
}

// The guarded blocks open on the thread's stack: they close as the stack unwinds, whatever
// the world, so the count is the thread's.
thread_local int guardedDepth = 0;
}  // namespace

KOVError::KOVError(const KOVString& messageId, const KOVString& catalogName)
    : _messageId(messageId), _catalog(catalogName) {}

KOVError::~KOVError() = default;

// The message id serves as default text, so an error whose catalogue or entry is missing still
// shows its id.
KOVUnicodeString KOVError::GetNLSMessage() const {
  return KOVMsgCatalog::BuildMessage(_catalog, _messageId, &_parameters,
                                     KOVUnicodeString(_messageId.CastToCharPtr()));
}

// Replaces the earlier parameters; a null array just clears them.
void KOVError::SetNLSParameters(int count, const KOVUnicodeString* parameters) {
  _parameters.RemoveAll();
  for (int i = 0; parameters && i < count; ++i)
    _parameters.Append(parameters[i]);
}

// Takes ownership of the error and returns E_FAIL on each path, so a caller can return its result
// directly.
long KOVError::GetReturn(int severity, KOVError* error, KOVBaseUnknown* object, const char* file,
                         int line) {
  KOVStandIn::Record("KOVError::GetReturn",
                     {std::to_string(severity), error ? error->GetMessageId().str() : "",
                      object ? "object" : "", file ? file : "", std::to_string(line)});
  if (!error)
    return E_FAIL;
  // Resetting the store to the pointer it already holds would delete the error and keep the
  // dangling pointer.
  if (LastError().get() != error)
    LastError().reset(error);
  return E_FAIL;
}

// The store keeps ownership: the pointer ends with the next different error, a clean or a Flush.
KOVError* KOVError::KOVGetLastError() {
  return LastError().get();
}

void KOVError::KOVCleanLastError() {
  LastError().reset();
}

void KOVThrow(KOVError* error) {
  // A null error is replaced, so the record below can read it and a handler gets a real object.
  if (!error)
    error = new KOVError("NullError", "KOVHostStandIn");
  KOVStandIn::Record("KOVThrow", {error->IsA(), error->GetMessageId().str()});
  throw error;
}

void Flush(KOVError* error) {
  if (!error)
    return;
  // The store must let go before the delete, or it would delete the same error again later.
  if (LastError().get() == error)
    LastError().release();
  delete error;
}

ZRTTkCompatCtx::ZRTTkCompatCtx() {
  ++guardedDepth;
}
ZRTTkCompatCtx::~ZRTTkCompatCtx() {
  --guardedDepth;
}
int ZRTTkCompatCtx::Depth() {
  return guardedDepth;
}

void ZRTTkCompatCtx::Rethrow(KOVError* error) {
  KOVStandIn::Record("ZRTTkCompatCtx::Rethrow", {error ? error->GetMessageId().str() : ""});
  throw error;
}

void KOVXHContextCxx::CatchBlockProlog(KOVError* error) {
  KOVStandIn::Record("KOVXHContextCxx::CatchBlockProlog",
                     {error ? error->GetMessageId().str() : ""});
}

void KOVRaiseNullVar(const char* interfaceName) {
  auto* error = new KOVError("NullSmartPointer", "KOVHostStandIn");
  KOVListValKOVUnicodeString parameters;
  parameters.Append(KOVUnicodeString(interfaceName ? interfaceName : ""));
  error->SetNLSParameters(parameters);
  KOVThrow(error);
}

void KOVRaiseIndexOutOfRange(int index, int size) {
  auto* error = new KOVError("IndexOutOfRange", "KOVHostStandIn");
  KOVListValKOVUnicodeString parameters;
  // The order sets the markers: the index fills /p1 and the size /p2.
  parameters.Append(KOVUnicodeString::FromNum(index, "%g"));
  parameters.Append(KOVUnicodeString::FromNum(size, "%g"));
  error->SetNLSParameters(parameters);
  KOVThrow(error);
}
