// loquen-cli: the speech engine from the command line.

#include <malloc.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "foundation/status/log.h"
#include "foundation/stream/output_file.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: loquen-cli <command> [options]\n"
         "commands:\n";
  for (const auto& command : loquen_cli::Commands()) {
    out << "  " << command.name << "\t" << command.summary << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
    PrintUsage(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? 2 : 0;
  }
  // Blocks of 128 KiB and more are mapped on their own and go back to the
  // system when freed. glibc would otherwise raise that limit after the
  // first such block is freed and take later ones from the arenas, where a
  // long synthesis' freed network blocks stay resident beside the growing
  // timing records (6 MiB more at the peak of 1,000 sentences, no faster).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Four arenas rather than one a thread: a long text's label is written by
  // a dozen threads at once beside their scratch, and with an arena each its
  // fields lay scattered over a dozen heaps whose freed scratch stayed
  // resident between them (about 3 MiB more at the peak of 1,000 sentences;
  // a one-sentence run is a few percent slower to start).
  mallopt(M_ARENA_MAX, 4);
  const std::string name = argv[1];
  // The engine's diagnostics go to standard error, named as the command's.
  plloquen2::SetLogSink([&name](plloquen2::LogLevel, std::string_view message) {
    std::cerr << "loquen-cli " << name << ": " << message << "\n";
  });
  // An interrupted run leaves no half-written temporary file behind.
  plloquen2::RemovePendingTemporaryFilesOnTermination();
  std::vector<std::string> arguments(argv + 2, argv + argc);
  for (const auto& command : loquen_cli::Commands()) {
    if (name == command.name) {
      try {
        return command.run(arguments);
      } catch (const std::exception& error) {
        std::cerr << "loquen-cli " << name << ": " << error.what() << "\n";
        return 1;
      }
    }
  }
  std::cerr << "loquen-cli: unknown command '" << name << "'\n";
  PrintUsage(std::cerr);
  return 2;
}
