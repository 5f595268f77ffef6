/*
 * Extends KOVError with an error type and two further text lists, for diagnostic and advice, and
 * journals each error as it is built. The longer constructor passes its parameters to the base for
 * the message text and adds them to the record.
 */
#include "KOVTevServInternalError.h"

#include <cstdarg>

#include "control/Journal.h"

KOVTevServInternalError::KOVTevServInternalError(const KOVString& messageId,
                                                 const KOVString& catalogName)
    : KOVError(messageId, catalogName), _errorType(Error) {
  KOVStandIn::Record("KOVTevServInternalError", {messageId.str(), catalogName.str()});
}

KOVTevServInternalError::KOVTevServInternalError(const KOVString& messageId,
                                                 const KOVString& catalogName,
                                                 const KOVListValKOVUnicodeString& parameters,
                                                 int errorType)
    : KOVError(messageId, catalogName), _errorType(errorType) {
  SetNLSParameters(parameters);
  std::vector<std::string> arguments{messageId.str(), catalogName.str()};
  for (const KOVUnicodeString& parameter : parameters)
    arguments.push_back(parameter.ToUtf8());
  KOVStandIn::Record("KOVTevServInternalError", std::move(arguments));
}

namespace {

// The arguments must be pointers to KOVUnicodeString, and at least count of them, since va_arg can
// check neither. A null pointer becomes an empty text, so later texts keep their positions.
KOVListValKOVUnicodeString TextsOf(int count, va_list texts) {
  KOVListValKOVUnicodeString list;
  for (int i = 0; i < count; ++i) {
    const KOVUnicodeString* text = va_arg(texts, const KOVUnicodeString*);
    list.Append(text ? *text : KOVUnicodeString());
  }
  return list;
}

}  // namespace

void KOVTevServInternalError::SetNLSDiagnosticParams(int count, ...) {
  va_list texts;
  va_start(texts, count);
  // Each call replaces the former list, so a count of 0 empties it.
  _diagnostic = TextsOf(count, texts);
  va_end(texts);
}

void KOVTevServInternalError::SetNLSAdviceParams(int count, ...) {
  va_list texts;
  va_start(texts, count);
  _advice = TextsOf(count, texts);
  va_end(texts);
}
