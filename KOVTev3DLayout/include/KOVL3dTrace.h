#pragma once
// The library's trace stream: values written with << as text into an in-memory buffer, a
// direct output (standard output, standard error or a file), or else the platform trace. A
// trace is active when it has a buffer or a direct output, or when its platform trace is; an
// inactive trace formats nothing. While a buffer exists every text goes into it, and flushing
// hands the buffered text to the platform trace, whatever the direct output. Texts are written
// as they are, never used as formats. One trace is used from one thread at a time.
#include <cstdio>

#include "IUnknown.h"
#include "KOVBaseUnknown.h"
#include "KOVError.h"
#include "KOVL3dModelerExport.h"
#include "KOVMath3x3Matrix.h"
#include "KOVMathLine.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "KOVString.h"
#include "KOVTime.h"
#include "KOVTrace.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dTrace : public KOVTrace {
 public:
  KOVL3dTrace(const char* name, char* comment, KOVTraMode mode, const char* file, int size);
  KOVL3dTrace();
  // Deletes the buffer and closes a file the trace opened.
  ~KOVL3dTrace();
  KOVL3dTrace(const KOVL3dTrace&) = delete;
  KOVL3dTrace& operator=(const KOVL3dTrace&) = delete;

  KOVL3dTrace& operator<<(const char* text);
  KOVL3dTrace& operator<<(const KOVString& text);
  KOVL3dTrace& operator<<(const KOVUnicodeString& text);
  KOVL3dTrace& operator<<(int value);            // "%d"
  KOVL3dTrace& operator<<(unsigned int value);   // "%u"
  KOVL3dTrace& operator<<(long value);           // "%ld"
  KOVL3dTrace& operator<<(double value);         // "%g"
  KOVL3dTrace& operator<<(const void* address);  // "%p"
  // "(" + the coordinates + ")".
  KOVL3dTrace& operator<<(const KOVMathPoint& point);
  KOVL3dTrace& operator<<(const KOVMathVector& vector);
  // The text KOVL3dStringTool::Show gives.
  KOVL3dTrace& operator<<(const KOVBaseUnknown_var& object);
  KOVL3dTrace& operator<<(const KOVMath3x3Matrix& matrix);
  KOVL3dTrace& operator<<(const KOVMathLine& line);
  KOVL3dTrace& operator<<(const KOVMathPlane& plane);
  KOVL3dTrace& operator<<(const KOVMathTransformation& transformation);
  KOVL3dTrace& operator<<(const KOVTime& time);
  KOVL3dTrace& operator<<(KOVError* error);
  KOVL3dTrace& operator<<(const IUnknown* object);

  // Starts buffering; a buffer that already exists is kept with what it holds.
  void BufferOn();
  // Flushes the buffer, then deletes it.
  void BufferOff();
  // Hands the buffered text, when there is some, to the platform trace and empties the buffer.
  void BufferFlush();
  // The buffered text, the buffer being emptied; empty without a buffer.
  KOVUnicodeString BufferDump();
  // 1 with a direct output or a buffer, else the platform trace's activation state (0 when it
  // has none).
  int IsActive();
  // The direct output: "stdout" or "stderr" (as the text comparison finds them), none for an
  // empty name, else the named file opened for writing (none when it cannot be). A file the
  // trace opened before is closed. Always 0.
  int SetDirectOutput(const char* name);

  // The local time now as text.
  static KOVUnicodeString CurrentTime();
  // The file name of the path without directory and extension: D:\logs\route.txt gives route.
  static KOVUnicodeString FileName(char* path);

 private:
  // Into the buffer, else to the direct output, else to the platform trace; the platform
  // trace's result when the text went there, else 0. Nothing on an inactive trace.
  int TraPutBuffer(const char* text);
  // To the direct output (0), else to the platform trace (its result); the buffer is bypassed.
  int TraPutNoBuffer(const char* text);
  void Put(const KOVUnicodeString& text);

  KOVUnicodeString* _Buffer = nullptr;  // owned; null while buffering is off
  FILE* _DirectOutput = nullptr;
  int _StreamOwned = 0;  // 1 when SetDirectOutput opened the direct output
};

// Manipulators: a new line then a flush (the new line only on an active trace), a flush, and
// buffering on and off.
ExportedByKOVL3dModeler KOVL3dTrace& endl(KOVL3dTrace& trace);
ExportedByKOVL3dModeler KOVL3dTrace& flush(KOVL3dTrace& trace);
ExportedByKOVL3dModeler KOVL3dTrace& BufferOn(KOVL3dTrace& trace);
ExportedByKOVL3dModeler KOVL3dTrace& BufferOff(KOVL3dTrace& trace);
ExportedByKOVL3dModeler KOVL3dTrace& operator<<(KOVL3dTrace& trace,
                                                KOVL3dTrace& (*manipulator)(KOVL3dTrace&));
