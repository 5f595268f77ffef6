/*
 * Turns geometry, times, errors and objects into readable text. Small helpers format numbers,
 * triples and matrices, and the larger types are put together from the Show overloads for points
 * and vectors. Each overload opens its own StandInCall and returns an empty string when that
 * fails, so a nested failure leaves a gap inside the outer text.
 */
#include "KOVL3dStringTool.h"

#include <cstdio>
#include <string>

#include "control/Faults.h"

namespace {

// The %g format keeps six significant digits and drops trailing zeros: 2.50 becomes 2.5 and
// 1234567 becomes 1.23457e+06. The text is for reading, not for restoring exact values.
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string Triple(double x, double y, double z) {
  return Number(x) + ", " + Number(y) + ", " + Number(z);
}

// Groups the nine coefficients by three in the order given, with a comma before every row but the
// first. The identity reads [[1, 0, 0], [0, 1, 0], [0, 0, 1]].
std::string Matrix(const double m[9]) {
  std::string text = "[";
  for (int row = 0; row < 3; ++row)
    text +=
        std::string(row ? ", [" : "[") + Triple(m[row * 3], m[row * 3 + 1], m[row * 3 + 2]) + "]";
  return text + "]";
}

}  // namespace

KOVUnicodeString KOVL3dStringTool::Show(const KOVMathPoint& point) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  return KOVUnicodeString(Triple(point.GetX(), point.GetY(), point.GetZ()));
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVMathVector& vector) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  return KOVUnicodeString(Triple(vector.GetX(), vector.GetY(), vector.GetZ()));
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVMath3x3Matrix& matrix) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  double m[9];
  matrix.GetCoef(m);
  return KOVUnicodeString(Matrix(m));
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVMathLine& line) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  // The brackets are added here because a point shows as bare numbers, such as "0, 0, 0".
  return KOVUnicodeString("origin (") + Show(line.GetOrigin()) + KOVUnicodeString(") end (") +
         Show(line.GetEnd()) + KOVUnicodeString(")");
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVMathPlane& plane) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  return KOVUnicodeString("origin (") + Show(plane.GetOrigin()) + KOVUnicodeString(") normal (") +
         Show(static_cast<const KOVMathVector&>(plane.GetNormal())) + KOVUnicodeString(")");
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVMathTransformation& transformation) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  double m[9];
  transformation.GetMatrix(m);
  // The matrix and the opening words are joined as a standard string first, and only the result is
  // converted, because Matrix returns that type.
  return KOVUnicodeString(Matrix(m) + " translation (") + Show(transformation.GetTranslation()) +
         KOVUnicodeString(")");
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVTime& time) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  char buffer[64];
  // Fields are padded with zeros, so month 3 is written 03 and texts for four-digit years sort in
  // time order.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", time.GetYear(),
                time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
  return KOVUnicodeString(buffer);
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVError* error) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  // A null pointer is a valid argument and must be caught before the members are read.
  if (!error)
    return KOVUnicodeString("NULL");
  // Catalogue and identifier come before the localised message, so the error can be recognised in
  // whatever language the message is.
  return KOVUnicodeString(error->GetMessageCatalog().str() + "/" + error->GetMessageId().str() +
                          ": ") +
         error->GetNLSMessage();
}

KOVUnicodeString KOVL3dStringTool::Show(const KOVBaseUnknown_var& object) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  // The cast selects the overload below, which also turns an empty handle into "NULL".
  return Show(static_cast<const IUnknown*>(object.get()));
}

KOVUnicodeString KOVL3dStringTool::Show(const IUnknown* object) {
  KOVStandIn::StandInCall standInCall("KOVL3dStringTool::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  if (!object)
    return KOVUnicodeString("NULL");
  char buffer[32];
  // The address tells apart two objects of one class. It changes between runs and its form depends
  // on the platform, so the text must not be stored or compared across runs.
  std::snprintf(buffer, sizeof buffer, "@%p", static_cast<const void*>(object));
  return KOVUnicodeString(std::string(object->IsA()) + buffer);
}
