// The entry editor on Japanese dictionaries of 100 and 10,000 entries:
// opening it (the editor reads the file and fills its list), and the one
// list refresh that a burst of 1 or 100 tree changes leads to. Each is read
// against its smaller run.

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "constants/folder_constants.h"
#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/panel/ja_user_dict_editor.h"
#include "support/test_support.h"

namespace loquen {
namespace {

juce::String kanaOf(int n) {
  static const char* const digits[] = {"ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ", "ワ"};
  juce::String out;
  do {
    out = juce::String::fromUTF8(digits[n % 10]) + out;
    n /= 10;
  } while (n > 0);
  return out;
}

// JUCE and a fresh home with the installation layout's folders, once.
void prepare() {
  static const bool ready = [] {
    static juce::ScopedJuceInitialiser_GUI juce;
    test::setUpBenchmarkHome("user_dictionary_panel");
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    test::installTestFolders();
    return true;
  }();
  (void)ready;
}

// The Japanese dictionary file with `count` entries.
void writeDictionary(int count) {
  prepare();
  const juce::File file = getFolders().jaJpUserDictionaryFile;
  file.getParentDirectory().createDirectory();
  JaUserDictionary dictionary;
  dictionary.load(juce::File());
  for (int i = 0; i < count; ++i) {
    juce::ValueTree blank = dictionary.tree.getChild(dictionary.tree.getNumChildren() - 1);
    blank.setProperty(DictionaryIds::representation, juce::String::fromUTF8("語") + kanaOf(i), nullptr);
    blank.setProperty(DictionaryIds::pronunciation, juce::String::fromUTF8("ゴ") + kanaOf(i), nullptr);
    blank.setProperty(DictionaryIds::accent, i % 3, nullptr);
  }
  file.deleteFile();
  dictionary.save(file);
}

void OpenEditor(benchmark::State& state) {
  writeDictionary(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    JaUserDictionary dictionary;
    JaUserDictEditor editor(dictionary, nullptr);
    editor.setSize(328, 600);
    benchmark::DoNotOptimize(editor.getNumRows());
  }
}
BENCHMARK(OpenEditor)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A burst of `range(0)` property changes on a 10,000-entry dictionary, then
// the message loop until the list has refreshed once.
void RefreshAfterBurst(benchmark::State& state) {
  writeDictionary(10'000);
  JaUserDictionary dictionary;
  JaUserDictEditor editor(dictionary, nullptr);
  editor.setSize(328, 600);
  const int changes = static_cast<int>(state.range(0));
  int flip = 0;
  for (auto _ : state) {
    const int before = editor.getListRefreshCount();
    ++flip;
    for (int i = 0; i < changes; ++i)
      dictionary.tree.getChild(i).setProperty(DictionaryIds::accent, (i + flip) % 3, nullptr);
    while (editor.getListRefreshCount() == before) juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
  }
}
BENCHMARK(RefreshAfterBurst)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen
