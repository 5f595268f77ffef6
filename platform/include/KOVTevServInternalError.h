#pragma once
// The domain's internal error: a message of a catalogue with its parameters and a type.
#include "KOVError.h"

class KOV_PLATFORM_API KOVTevServInternalError : public KOVError {
 public:
  enum ErrorType { Information = 0, Warning = 1, Error = 2 };

  KOVTevServInternalError(const KOVString& messageId, const KOVString& catalogName);
  KOVTevServInternalError(const KOVString& messageId, const KOVString& catalogName,
                          const KOVListValKOVUnicodeString& parameters, int errorType = Error);

  const char* IsA() const override { return "KOVTevServInternalError"; }
  int GetErrorType() const { return _errorType; }
  void SetInformationOnErrorType(int errorType) { _errorType = errorType; }
  // The texts that the diagnostic and the advice of the message show (a count, then that many
  // texts); a null entry stands for an empty text.
  void SetNLSDiagnosticParams(int count, ...);
  void SetNLSAdviceParams(int count, ...);
  const KOVListValKOVUnicodeString& GetNLSDiagnosticParams() const { return _diagnostic; }
  const KOVListValKOVUnicodeString& GetNLSAdviceParams() const { return _advice; }

 private:
  int _errorType;
  KOVListValKOVUnicodeString _diagnostic;
  KOVListValKOVUnicodeString _advice;
};
