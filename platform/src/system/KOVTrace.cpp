/*
 * Writes trace text to standard output, standard error or a file, but only while the trace's name
 * is switched on. Traces of one name share one state, set from the environment at first use or by
 * Activate. TraPut looks the state up on each call, so switching takes effect at once.
 */
#include "KOVTrace.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "control/Faults.h"
#include "control/Journal.h"

namespace {
// Activation states by trace name; a name that was never switched has no state. Process-wide:
// static traces are made at load and keep the address of their state for the process.
std::map<std::string, int>& Activations() {
  // Filled on the first call, so it can be used while static objects are still being made. A value
  // of "A,,B" switches on A and B.
  static std::map<std::string, int> activations = [] {
    std::map<std::string, int> initial;
    if (const char* names = std::getenv("KOV_TRACES")) {
      std::stringstream list(names);
      for (std::string name; std::getline(list, name, ',');)
        if (!name.empty())
          initial[name] = 1;
    }
    return initial;
  }();
  return activations;
}
}  // namespace

KOVTrace::KOVTrace(const char* name, const char* comment, KOVTraMode mode, const char* file,
                   int size)
    : _name(name ? name : ""),
      _comment(comment ? comment : ""),
      _mode(mode),
      _file(file ? file : ""),
      _size(size) {
  KOVStandIn::Record("KOVTrace::KOVTrace",
                     {_name, _comment, std::to_string(_mode), _file, std::to_string(_size)});
}

KOVTrace::KOVTrace() : KOVTrace(nullptr, nullptr, 0, nullptr, 0) {}

KOVTrace::~KOVTrace() {
  KOVStandIn::Record("KOVTrace::~KOVTrace", {_name});
}

// Null means never switched, which differs from a pointer to 0. Map elements keep their address,
// so the pointer also shows later switches.
const int* KOVTrace::GetActivation() const {
  auto it = Activations().find(_name);
  return it == Activations().end() ? nullptr : &it->second;
}

void KOVTrace::Activate(const char* name, int on) {
  if (name)
    Activations()[name] = on;
}

int KOVTrace::TraPut(const char* text) {
  KOVStandIn::StandInCall standInCall("KOVTrace::TraPut");
  if (standInCall.Fails())
    return 0;
  const int* active = GetActivation();
  if (!active || !*active || !text)
    return 0;
  KOVStandIn::Record("KOVTrace::TraPut", {_name, text});
  FILE* out = nullptr;
  bool close = false;
  if (_file == "STDOUT") {
    out = stdout;
  } else if (_file == "STDERR") {
    out = stderr;
  } else if (!_file.empty()) {
    out = std::fopen(_file.c_str(), "a");
    // Only a file opened here is closed; the standard streams stay open.
    close = out != nullptr;
  }
  int written = 0;
  // Counts the characters of the text, as fputs reports only success. A file that cannot be opened
  // gives 0, though the text is already in the journal.
  if (out)
    written =
        std::fputs(text, out) >= 0 ? static_cast<int>(std::char_traits<char>::length(text)) : 0;
  if (close)
    std::fclose(out);
  return written;
}
