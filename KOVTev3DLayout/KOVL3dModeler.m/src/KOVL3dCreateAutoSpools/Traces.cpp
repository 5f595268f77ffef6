// The console progress lines of the analysis. They go to one stream, standard output unless a
// caller points it elsewhere; each line ends with a line feed and a flush.
#include <cstdio>
#include <iostream>
#include <string>

#include "KOVGetEnv.h"
#include "KOVL3dAutoSpoolError.h"

#include "KOVL3dCreateAutoSpools.h"

namespace {

// Null stands for standard output. The stream is borrowed and not deleted here, so it must outlive
// its use.
std::ostream* console = nullptr;

// Resolved at each call, so a newly set stream takes effect from the next write.
std::ostream& Console() {
  return console ? *console : std::cout;
}

// The error-console switch: set once, while the library loads, from the environment.
const bool displayTevErrorsInConsole =
    KOVGetEnv("DisplayTevErrorsInConsole") != nullptr || KOVGetEnv("PWK_YRV_IN") != nullptr;

}  // namespace

// The returned stream is never null, so a caller can redirect the traces and later pass the result
// back to restore them. Passing null returns to standard output.
std::ostream* KOVL3dCreateAutoSpools::SetTraceStream(std::ostream* stream) {
  std::ostream* previous = console ? console : &std::cout;
  console = stream;
  return previous;
}

// The tag here differs from the TRACES_MX2 of the two methods below, so a filter on one exact tag
// misses lines.
void KOVL3dCreateAutoSpools::TraceAssemblySize(int size) {
  Console() << "TRACES_MX2_1: "
            << "Assembly Size = " << size << std::endl;
}

void KOVL3dCreateAutoSpools::TraceAssemblyIndex(int index) {
  Console() << "TRACES_MX2 : "
            << "Assembly Index = " << index << std::endl;
}

void KOVL3dCreateAutoSpools::TraceSpoolsInAssembly(int count) {
  Console() << "\t"
            << "TRACES_MX2 : "
            << "Number of Spools in assembly  = " << count << std::endl;
}

// Prints nothing unless the switch was on at load. The error and function names are fixed text;
// only the line, the file and the error's own texts vary.
void KOVL3dCreateAutoSpools::TraceInformationError(const KOVL3dAutoSpoolError* error, int line,
                                                   const char* file) {
  if (!displayTevErrorsInConsole)
    return;
  // Used for both blocks in turn; snprintf cuts longer text to fit and still terminates it.
  char banner[1024];
  std::snprintf(banner, sizeof banner,
                "===================TEV ERROR (see KOVTevServErrorMacro)===================\n"
                " %s error in function %s at line %d of file : \n %s\n",
                "ElementsWithDefectInPortDef", "KOVL3dCreateAutoSpools::CreateSpools", line, file);
  Console() << banner;
  if (error) {
    // Puts one space between texts: "A" and "B" give "A B", and an empty list gives an empty
    // string.
    const auto join = [](const KOVListValKOVUnicodeString& texts) {
      std::string joined;
      for (const KOVUnicodeString& text : texts) {
        if (!joined.empty())
          joined += ' ';
        joined += text.ToUtf8();
      }
      return joined;
    };
    // The temporary strings behind these c_str pointers live until the end of the full statement,
    // so they must stay inside the call.
    std::snprintf(
        banner, sizeof banner, "Error request : %s\n Error Diagnostic : %s\n Error Advice : %s\n",
        error->GetNLSMessage().ToUtf8().c_str(), join(error->GetNLSDiagnosticParams()).c_str(),
        join(error->GetNLSAdviceParams()).c_str());
    Console() << banner;
  }
  Console().flush();
}
