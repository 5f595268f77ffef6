#pragma once
// Platform errors. An error is made on the heap and raised as a pointer (KOVThrow); the
// guarded block that catches it owns it and either flushes it (Flush), passes it on
// (ZRTTkCompatCtx::Rethrow) or hands it to KOVError::GetReturn, which keeps it as the last
// error of the process (in the stand-in, of the current document) and gives the failure code
// that stands for it.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVPlatformExport.h"
#include "KOVString.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVError {
 public:
  KOVError(const KOVString& messageId, const KOVString& catalogName);
  KOVError(const KOVError&) = delete;
  KOVError& operator=(const KOVError&) = delete;
  virtual ~KOVError();

  virtual const char* IsA() const { return "KOVError"; }
  const KOVString& GetMessageId() const { return _messageId; }
  const KOVString& GetMessageCatalog() const { return _catalog; }

  // The parameters of the message text, /p1 to /pn in the catalogue entry.
  void SetNLSParameters(const KOVListValKOVUnicodeString& parameters) { _parameters = parameters; }
  void SetNLSParameters(int count, const KOVUnicodeString* parameters);
  const KOVListValKOVUnicodeString& GetNLSParameters() const { return _parameters; }
  // The catalogue text of the message with its parameters, or the identifier when the
  // catalogue has no such entry.
  KOVUnicodeString GetNLSMessage() const;

  // Keeps the error as the process's last error (replacing and releasing the previous one)
  // and gives the code that stands for it. The code is E_FAIL for every error, so callers see
  // an ordinary failure; the error itself is read back with KOVGetLastError. The severity, the
  // object concerned and the source place are journaled with the call.
  static long GetReturn(int severity, KOVError* error, KOVBaseUnknown* object = nullptr,
                        const char* file = nullptr, int line = 0);
  static long GetReturn(KOVError* error) { return GetReturn(2, error); }
  static KOVError* KOVGetLastError();
  static void KOVCleanLastError();

 private:
  KOVString _messageId;
  KOVString _catalog;
  KOVListValKOVUnicodeString _parameters;
};

// Raises the error; ownership passes to the handler that catches it.
[[noreturn]] KOV_PLATFORM_API void KOVThrow(KOVError* error);
// Releases an error that a handler caught and will not pass on. Null is accepted.
KOV_PLATFORM_API void Flush(KOVError* error);
