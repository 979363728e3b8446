// For each file: what the editor's import asks of the reader (create the API object, load the
// file, read the page count), with the time it took.
// Output per file: <page count>\t<load result>\t<microseconds>\t<path>; a failed load also
// tells its reason (pdfreader::TPDFLoadError) on standard error.

#include "pdfreader/pdf_reader_api.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pdfreader::TiSEDRovudODE reader;
    const int loaded = reader.LoadFromFile(argv[i]);
    const int pages = reader.PageCount();
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d\t%d\t%lld\t%s\n", pages, loaded, static_cast<long long>(micros), argv[i]);
    if (loaded == 0) std::fprintf(stderr, "%s: load failed, reason %d\n", argv[i], reader.LastErrorCode());
  }
  return 0;
}
