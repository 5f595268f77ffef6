/*
 * Sends each reported error to the journal, its fields as text in parameter order.
 */
#include "KOVUBRTraceServices.h"

#include <string>

#include "control/Journal.h"

void KOVUBRTraceServices::DumpUnexpectedError(const char* category, const char* condition, int line,
                                              const char* method, const char* file) {
  // A null pointer becomes empty text, as std::string cannot be built from null.
  auto text = [](const char* s) { return std::string(s ? s : ""); };
  KOVStandIn::Record(
      "KOVUBRTraceServices::DumpUnexpectedError",
      {text(category), text(condition), std::to_string(line), text(method), text(file)});
}
