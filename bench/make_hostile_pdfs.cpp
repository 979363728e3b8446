// Writes the hostile files of the reader's tests into a folder, one file per generator.
// Usage: make_hostile_pdfs FOLDER

#include "tests/pdfreader/hostile_files.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 1;
  }
  for (const auto& file : pdfreader::hostile::HostileFiles()) {
    const std::string path = std::string(argv[1]) + "/" + file.Name + ".pdf";
    std::ofstream out(path, std::ios::binary);
    out << file.Make();
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
