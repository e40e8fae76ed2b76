/*
 * Keeps a list of providers whose last entry is the one in force, and a counter that tells callers
 * when to compute their folders again. One mutex guards the list; the counter is atomic and can be
 * read without it. The system provider is added on first demand.
 */
#include "app/platform/folder_provider.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace loquen {

juce::File SystemFolderProvider::getRoamingDataFolder() const {
  return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

juce::File SystemFolderProvider::getDocumentsFolder() const {
  return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

juce::File SystemFolderProvider::getInstallationFolder() const {
  return juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
}

juce::File SystemFolderProvider::getTemporaryFolder() const {
  return juce::File::getSpecialLocation(juce::File::tempDirectory);
}

namespace FolderProviderImpl {

std::mutex& providerMutex() {
  static std::mutex mutex;
  return mutex;
}

// Replaced providers are kept until exit: a caller may still hold a
// reference to one it asked for before the replacement.
std::vector<std::unique_ptr<FolderProvider>>& providers() {
  static std::vector<std::unique_ptr<FolderProvider>> all;
  return all;
}

std::atomic<int> generation{0};

}  // namespace FolderProviderImpl

const FolderProvider& getFolderProvider() {
  std::lock_guard<std::mutex> guard(FolderProviderImpl::providerMutex());
  auto& all = FolderProviderImpl::providers();
  // This default isn't counted as an installation, so it leaves the generation unchanged.
  if (all.empty()) all.push_back(std::make_unique<SystemFolderProvider>());
  return *all.back();
}

void setFolderProvider(std::unique_ptr<FolderProvider> provider) {
  std::lock_guard<std::mutex> guard(FolderProviderImpl::providerMutex());
  if (provider == nullptr) provider = std::make_unique<SystemFolderProvider>();
  FolderProviderImpl::providers().push_back(std::move(provider));
  // Raised after the provider is in the list, so whoever sees the new count also gets the new
  // provider.
  ++FolderProviderImpl::generation;
}

int getFolderProviderGeneration() { return FolderProviderImpl::generation.load(); }

}  // namespace loquen
