#include "editor/foreign_project_importer.h"

namespace loquen {

namespace {

// Set once at start-up on the message thread and read by editors there.
ForeignProjectImporter::Factory& installedFactory() {
  static ForeignProjectImporter::Factory factory;
  return factory;
}

}  // namespace

void ForeignProjectImporter::setFactory(Factory factory) { installedFactory() = std::move(factory); }

std::unique_ptr<ForeignProjectImporter> ForeignProjectImporter::create() {
  const Factory& factory = installedFactory();
  return factory ? factory() : nullptr;
}

}  // namespace loquen
