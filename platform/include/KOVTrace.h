#pragma once
// The platform's trace facility. A trace is active when its name has been switched on
// (KOVTrace::Activate, or the environment variable KOV_TRACES listing trace names separated
// by commas); TraPut writes a text of an active trace to the trace's file ("STDOUT",
// "STDERR" or a path) and keeps it for the trace's readers. Making and destroying a trace are
// journaled ("KOVTrace::KOVTrace" with the five values, "KOVTrace::~KOVTrace" with the name),
// as is every text TraPut takes.
#include <string>

#include "KOVPlatformExport.h"

// How the facility keeps a trace's texts; the stand-in writes them as they come whatever the mode.
using KOVTraMode = int;

class KOV_PLATFORM_API KOVTrace {
 public:
  KOVTrace(const char* name, const char* comment, KOVTraMode mode, const char* file, int size);
  // A trace without name or file: it is never switched on by name until one activates "".
  KOVTrace();
  KOVTrace(const KOVTrace&) = delete;
  KOVTrace& operator=(const KOVTrace&) = delete;
  ~KOVTrace();

  // Writes the text when the trace is active; gives the number of characters written.
  int TraPut(const char* text);
  // The activation state: null when the trace has none, else nonzero when active.
  const int* GetActivation() const;

  const char* GetName() const { return _name.c_str(); }
  const char* GetComment() const { return _comment.c_str(); }
  int GetMode() const { return _mode; }
  const char* GetFile() const { return _file.c_str(); }
  int GetSize() const { return _size; }

  static void Activate(const char* name, int on);

 private:
  std::string _name;
  std::string _comment;
  int _mode;
  std::string _file;
  int _size;
};
