#include "KOVTevServInternalError.h"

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
