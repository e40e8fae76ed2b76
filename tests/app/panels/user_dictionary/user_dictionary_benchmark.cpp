// Dictionaries of 100, 1,000 and 10,000 Japanese entries: a save that
// writes, the rebuild of the Japanese analyser with the saved file, a load
// with removeInvalidEntries, and the entry check over the whole file. Each
// size is read against the 100-entry run, and the check against the rebuild.

#include <benchmark/benchmark.h>

#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "constants/folder_constants.h"
#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/model/user_dictionary_entry_check.h"
#include "processor/loquen_text_analyzer.h"
#include "support/test_support.h"

namespace loquen {
namespace {

// The katakana spelling of n, one mora per decimal digit.
juce::String kanaOf(int n) {
  static const char* const digits[] = {"ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ", "ワ"};
  juce::String out;
  do {
    out = juce::String::fromUTF8(digits[n % 10]) + out;
    n /= 10;
  } while (n > 0);
  return out;
}

void fill(JaUserDictionary& dictionary, int count) {
  for (int i = 0; i < count; ++i) {
    juce::ValueTree blank = dictionary.tree.getChild(dictionary.tree.getNumChildren() - 1);
    blank.setProperty(DictionaryIds::representation, juce::String::fromUTF8("語") + kanaOf(i), nullptr);
    blank.setProperty(DictionaryIds::pronunciation, juce::String::fromUTF8("ゴ") + kanaOf(i), nullptr);
    blank.setProperty(DictionaryIds::accent, i % 3, nullptr);
  }
}

// A fresh home with the installation layout's folders, once per process.
juce::File home() {
  static const juce::File folder = [] {
    test::setUpBenchmarkHome("user_dictionary");
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    test::installTestFolders();
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
  }();
  return folder;
}

juce::File savedFile(int count) {
  juce::File file = home().getChildFile("dictionary-" + juce::String(count) + ".dic");
  if (!file.existsAsFile()) {
    JaUserDictionary dictionary;
    dictionary.load(file);
    fill(dictionary, count);
    dictionary.save(file);
  }
  return file;
}

void SaveEntries(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const juce::File file = home().getChildFile("save.dic");
  JaUserDictionary dictionary;
  dictionary.load(juce::File());
  fill(dictionary, count);
  int flip = 0;
  for (auto _ : state) {
    // One changed entry makes every save write.
    dictionary.tree.getChild(0).setProperty(DictionaryIds::accent, ++flip % 2, nullptr);
    benchmark::DoNotOptimize(dictionary.save(file));
  }
}
BENCHMARK(SaveEntries)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void RebuildAnalyser(benchmark::State& state) {
  const juce::File file = savedFile(static_cast<int>(state.range(0)));
  getFolders().userDataFolder.createDirectory();
  file.copyFileTo(getFolders().jaJpUserDictionaryFile);
  for (auto _ : state) {
    JaTextAnalyzer analyzer(true);
    if (!analyzer.isLoaded()) state.SkipWithError("the Japanese analyser did not load");
  }
}
BENCHMARK(RebuildAnalyser)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void LoadEntries(benchmark::State& state) {
  const juce::File file = savedFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    JaUserDictionary dictionary;
    dictionary.load(file);
    benchmark::DoNotOptimize(dictionary.tree.getNumChildren());
  }
}
BENCHMARK(LoadEntries)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

void CheckEntries(benchmark::State& state) {
  const juce::File file = savedFile(static_cast<int>(state.range(0)));
  UserDictionaryEntryCheck check;
  if (!check.isAvailable()) state.SkipWithError("the Japanese language data is not installed");
  for (auto _ : state) benchmark::DoNotOptimize(check.checkFile(file));
}
BENCHMARK(CheckEntries)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen

