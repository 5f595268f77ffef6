/*
 * Turns values into text and sends the text to a memory buffer, to a stream the trace holds, or to
 * the base trace. The value operators first ask IsActive, so an inactive trace formats nothing,
 * and then pass their text to TraPutBuffer, which prefers the buffer to the stream and the stream
 * to TraPut. Buffered text waits until BufferFlush hands it to TraPut or BufferDump returns it.
 * The free functions at the end let buffering and flushing be written inside a chain of operators.
 */
#include "KOVL3dTrace.h"

#include <string>

#include "KOVL3dStringTool.h"

KOVL3dTrace::KOVL3dTrace(const char* name, char* comment, KOVTraMode mode, const char* file,
                         int size)
    : KOVTrace(name, comment, mode, file, size) {}

KOVL3dTrace::KOVL3dTrace() = default;

// Text still in the buffer is dropped here, so a caller that wants it must flush first. The stream
// is closed only if this trace opened it; stdout and stderr stay open for the rest of the process.
KOVL3dTrace::~KOVL3dTrace() {
  delete _Buffer;
  _Buffer = nullptr;
  if (_DirectOutput && _StreamOwned)
    std::fclose(_DirectOutput);
  _DirectOutput = nullptr;
}

// A buffer or a direct stream makes the trace active whatever its activation value says; that
// value counts only without them.
int KOVL3dTrace::IsActive() {
  if (_DirectOutput || _Buffer)
    return 1;
  const int* activation = GetActivation();
  return activation ? *activation : 0;
}

int KOVL3dTrace::TraPutBuffer(const char* text) {
  if (!text || !IsActive())
    return 0;
  // The buffer comes before the stream, so with both in place the text is held back and not
  // written.
  if (_Buffer) {
    _Buffer->Append(KOVUnicodeString(text));
    return 0;
  }
  if (_DirectOutput) {
    std::fputs(text, _DirectOutput);
    return 0;
  }
  return TraPut(text);
}

// Asks neither the buffer nor IsActive, so its text can come out ahead of text buffered earlier.
int KOVL3dTrace::TraPutNoBuffer(const char* text) {
  if (!text)
    return 0;
  if (_DirectOutput) {
    std::fputs(text, _DirectOutput);
    return 0;
  }
  return TraPut(text);
}

void KOVL3dTrace::Put(const KOVUnicodeString& text) {
  TraPutBuffer(text.ConvertToChar());
}

KOVL3dTrace& KOVL3dTrace::operator<<(const char* text) {
  if (IsActive())
    TraPutBuffer(text);
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVString& text) {
  if (IsActive())
    TraPutBuffer(text.CastToCharPtr());
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVUnicodeString& text) {
  if (IsActive())
    Put(text);
  return *this;
}

namespace {

template <class Number>
KOVUnicodeString NumberText(Number value, const char* format) {
  KOVUnicodeString text;
  text.BuildFromNum(value, format);
  return text;
}

}  // namespace

KOVL3dTrace& KOVL3dTrace::operator<<(int value) {
  if (IsActive())
    Put(NumberText(value, "%d"));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(unsigned int value) {
  if (IsActive())
    Put(NumberText(value, "%u"));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(long value) {
  if (IsActive())
    Put(NumberText(value, "%ld"));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(double value) {
  if (IsActive())
    Put(NumberText(value, "%g"));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const void* address) {
  if (!IsActive())
    return *this;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%p", address);
  // A negative length means the formatting failed and the array holds nothing to rely on.
  if (length > 0)
    TraPutBuffer(text);
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVMathPoint& point) {
  if (IsActive())
    Put(KOVUnicodeString("(") + KOVL3dStringTool::Show(point) + KOVUnicodeString(")"));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVMathVector& vector) {
  if (IsActive())
    Put(KOVUnicodeString("(") + KOVL3dStringTool::Show(vector) + KOVUnicodeString(")"));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVBaseUnknown_var& object) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(object));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVMath3x3Matrix& matrix) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(matrix));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVMathLine& line) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(line));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVMathPlane& plane) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(plane));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVMathTransformation& transformation) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(transformation));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const KOVTime& time) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(time));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(KOVError* error) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(error));
  return *this;
}

KOVL3dTrace& KOVL3dTrace::operator<<(const IUnknown* object) {
  if (IsActive())
    Put(KOVL3dStringTool::Show(object));
  return *this;
}

void KOVL3dTrace::BufferOn() {
  // A second BufferOn keeps the buffer and its text: nothing is lost and nothing leaks.
  if (!_Buffer)
    _Buffer = new KOVUnicodeString;
}

// Buffering stays on afterwards, with an empty buffer.
void KOVL3dTrace::BufferFlush() {
  if (!_Buffer)
    return;
  if (_Buffer->GetLengthInChar() > 0)
    TraPut(_Buffer->ConvertToChar());
  *_Buffer = KOVUnicodeString();
}

// The flush must come before the delete, or the waiting text would be lost. Without a buffer both
// steps do nothing.
void KOVL3dTrace::BufferOff() {
  BufferFlush();
  delete _Buffer;
  _Buffer = nullptr;
}

// Returns the text instead of writing it; the buffer is emptied but stays on.
KOVUnicodeString KOVL3dTrace::BufferDump() {
  if (!_Buffer)
    return KOVUnicodeString();
  KOVUnicodeString text = *_Buffer;
  *_Buffer = KOVUnicodeString();
  return text;
}

// Can be called repeatedly: the former stream is given up first. A null or empty name leaves no
// stream, so text goes to TraPut again. A file is opened with "w", which discards what it held.
int KOVL3dTrace::SetDirectOutput(const char* name) {
  if (_DirectOutput && _StreamOwned)
    std::fclose(_DirectOutput);
  _DirectOutput = nullptr;
  _StreamOwned = 0;
  const KOVUnicodeString text(name ? name : "");
  if (text.Compare(KOVUnicodeString("stdout")) != 0) {
    _DirectOutput = stdout;
  } else if (text.Compare(KOVUnicodeString("stderr")) != 0) {
    _DirectOutput = stderr;
  } else if (!text.IsNull()) {
    _DirectOutput = std::fopen(name, "w");
    // Set even if the file did not open; the null stream then keeps the close from being tried.
    _StreamOwned = 1;
  }
  return 0;
}

KOVUnicodeString KOVL3dTrace::CurrentTime() {
  return KOVL3dStringTool::Show(KOVTime::GetCurrentLocalTime());
}

// Gives the name between the last separator and the first dot after it: for "src/Trace.test.cpp"
// the name starts at 4, the dot is at 9, and the result is "Trace".
KOVUnicodeString KOVL3dTrace::FileName(char* path) {
  if (!path)
    return KOVUnicodeString();
  const std::string text(path);
  const std::size_t separator = text.find_last_of("/\\:");
  const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t stop = text.find('.', start);
  return KOVUnicodeString(
      text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
}

KOVL3dTrace& endl(KOVL3dTrace& trace) {
  if (trace.IsActive())
    trace << "\n";
  // Flushes even when no newline was written.
  trace.BufferFlush();
  return trace;
}

KOVL3dTrace& flush(KOVL3dTrace& trace) {
  trace.BufferFlush();
  return trace;
}

KOVL3dTrace& BufferOn(KOVL3dTrace& trace) {
  trace.BufferOn();
  return trace;
}

KOVL3dTrace& BufferOff(KOVL3dTrace& trace) {
  trace.BufferOff();
  return trace;
}

KOVL3dTrace& operator<<(KOVL3dTrace& trace, KOVL3dTrace& (*manipulator)(KOVL3dTrace&)) {
  // A null manipulator leaves the trace as it is, and the chain goes on.
  return manipulator ? manipulator(trace) : trace;
}

namespace {

// The library's four static traces, made at load and destroyed at unload; nothing in the
// library writes to them.
char kComment0[] = "L3dModelerON0 Trace ";
// The arrays are writable because the constructor takes its comment as a plain char pointer.
char kComment1[] = "L3dModelerON1 Trace ";
char kComment2[] = "L3dModelerON2 Trace ";
char kComment3[] = "L3dModelerON3 Trace ";
KOVL3dTrace L3dModelerON0("L3dModelerON0", kComment0, 1, "STDOUT", 1024);
KOVL3dTrace L3dModelerON1("L3dModelerON1", kComment1, 1, "STDOUT", 1024);
KOVL3dTrace L3dModelerON2("L3dModelerON2", kComment2, 1, "STDOUT", 1024);
KOVL3dTrace L3dModelerON3("L3dModelerON3", kComment3, 1, "STDOUT", 1024);

}  // namespace
