// Writes the Mandarin language data folder from the readable settings of
// resources/language/zh_CN/:
//   build-mandarin-data --settings FILE --output DIR
// DIR/number.wfst.txt is the number transducer (transducer text: ASCII
// digits and "." in, one character per output label) and DIR/zh_CN.conf a
// copy of the settings, written once the settings have been checked against
// the transducer: the normalizer's tables load, and every digit and mark
// they read is a symbol of the transducer's input. Both files are written
// through a temporary file and renamed into place.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "foundation/config/configuration.h"
#include "foundation/stream/output_file.h"
#include "mandarin_data_check.h"
#include "mandarin_number_grammar.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the settings " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

int Run(int argc, char** argv) {
  std::string settingsPath;
  fs::path output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--settings")
      settingsPath = argv[i + 1];
    else if (option == "--output")
      output = argv[i + 1];
    else
      throw std::invalid_argument("unknown option " + option);
  }
  if (settingsPath.empty() || output.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: build-mandarin-data --settings FILE --output DIR\n");
    return 2;
  }
  const std::string settingsText = ReadBytes(settingsPath);
  plloquen2::Configuration settings;
  if (!settings.LoadText(settingsText)) throw std::runtime_error("cannot parse the settings " + settingsPath);
  const std::string transducer = plloquen2::mandarin_data::MakeNumberTransducerText();
  plloquen2::mandarin_data::CheckSettings(settings, transducer);
  fs::create_directories(output);
  plloquen2::WriteFileAtomically((output / "number.wfst.txt").string(), transducer);
  plloquen2::WriteFileAtomically((output / "zh_CN.conf").string(), settingsText);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build-mandarin-data: %s\n", error.what());
    return 1;
  }
}
