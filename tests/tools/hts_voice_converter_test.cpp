// The HTS voice converter (tools/hts-voice-converter/): faulty voices are
// refused with their cause and nothing written; every rewritten question
// answers on the engine's 144-field labels as the original glob does on the
// HTS labels of the same text; the generation networks give the trajectories
// of a dense numpy solve.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "label/label_templates.h"
#include "runtime/dnn_label_compiler.h"
#include "runtime/onnxruntime_wrapper.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

// Runs the Python converter, its fixture script and the command-line tools as child processes,
// then compares what they print or write with the engine's own label, question and network
// classes. The question tests compile the rewritten questions, evaluate them on analyzed sentences
// and hold each answer against the original glob. The network tests load the converted ONNX parts
// and compare their output with reference values from the fixture script or with the pdfs that
// hts_engine traces. Intermediate files live in a TempDir, and labels from two sources are paired
// by position, so their counts are asserted before the comparison. Tests that depend on built
// voices or language data skip when these do not exist.
fs::path Converter() { return SourceDir() / "tools" / "hts-voice-converter" / "convert_hts_voice.py"; }
fs::path Fixtures() { return SourceDir() / "tests" / "tools" / "fixtures" / "hts_voice_fixtures.py"; }

// The arguments go to the shell as they stand, so callers quote their own paths. This also lets
// them add redirections such as "2>&1" or "< file".
CommandResult Python(const fs::path& script, const std::string& arguments) {
  return RunCommand(ShellQuote(PythonExecutable()) + " " + ShellQuote(script.string()) + " " + arguments);
}

// Built on getline, so a separator at the end adds no empty item while one in the middle does:
// "a\tb\t" gives two items, "a\t\tb" gives three. An empty text gives none. Readers of the
// question dump rely on this when they test for a third column.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) items.push_back(item);
  return items;
}

TEST(HtsVoiceConverter, AFaultyVoiceIsRefusedWithItsCauseAndNothingIsWritten) {
  const struct {
    const char* fault;
    const char* message;
  } cases[] = {
      {"gv", "stream MCP uses GV"},
      {"b1", "asks the field b1"},
      {"format", "FULLCONTEXT_FORMAT is 'HTS_TTS_CHN', neither HTS_TTS_JPN nor HTS_TTS_ENG"},
      {"window", "are not static, delta and delta-delta"},
      {"short", "(the file is short)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path voice = dir / "voice.htsvoice";
    // The fixture script derives the faulty voice from the good one, with one fault selected by
    // name. It must succeed first, or the converter's refusal below would prove nothing about that
    // fault.
    ASSERT_EQ(Python(Fixtures(), "broken " + ShellQuote(HtsVoicePath().string()) + " " + ShellQuote(voice.string()) +
                                     " " + c.fault)
                  .exitCode,
              0)
        << c.fault;
    // The converter's error stream is merged into its output, because the cause is searched for in
    // run.output.
    const CommandResult run =
        Python(Converter(), ShellQuote(voice.string()) + " " + ShellQuote((dir / "parts").string()) + " 2>&1");
    EXPECT_EQ(run.exitCode, 1) << c.fault;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.fault << ": " << run.output;
    // Only the faulty voice is left: no parts, no temporary folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << c.fault;
  }
}

// Whole-line glob of the HTS engine: '*' any text, '?' any one character.
bool GlobMatch(const std::string& pattern, const std::string& text) {
  // Greedy match that goes back to the latest '*' alone: star is its place in the pattern, resume
  // the text position up to which it has swallowed. On a mismatch that star takes one more
  // character and matching restarts behind it. "*-a+*" on "x-b-a+c" first tries the '-' at 1,
  // fails at 'b', lets the star grow to 3 and then matches "-a+". Earlier stars need no retry,
  // since the latest one can absorb whatever they would have taken.
  size_t p = 0, t = 0, star = std::string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up here, so the pattern matches if nothing but stars was left of it.
  return p == pattern.size();
}

// The label sections "[NAME]" of loquen-cli analyze, one list of lines each.
std::map<std::string, std::vector<std::string>> AnalyzedLabels(const std::string& text) {
  const fs::path cli = BinaryDir() / "tools" / "loquen-cli" / "loquen-cli";
  const CommandResult run = RunCommand(ShellQuote(cli.string()) + " analyze --data " +
                                       ShellQuote((BinaryDir() / "language").string()) + " --labels both " +
                                       ShellQuote(text));
  EXPECT_EQ(run.exitCode, 0) << text;
  std::map<std::string, std::vector<std::string>> sections;
  std::string current;
  for (const std::string& line : Split(run.output, '\n')) {
    // A header line, brackets included, becomes the key for the lines after it. Blank lines are
    // dropped, so the index of a line within its section is its label number. A section absent
    // from the output reads as an empty list when callers look it up with [], which their checks
    // for emptiness catch.
    if (!line.empty() && line.front() == '[') {
      current = line;
    } else if (!line.empty()) {
      sections[current].push_back(line);
    }
  }
  return sections;
}

TEST(HtsVoiceConverter, RewrittenQuestionsAnswerAsTheOriginalGlobs) {
  if (!fs::exists(BinaryDir() / "language" / "ja_JP.UTF-8" / "sys.dic")) {
    GTEST_SKIP() << "the Japanese language data was not built";
  }
  const CommandResult dump = Python(Converter(), "--questions " + ShellQuote(HtsVoicePath().string()));
  ASSERT_EQ(dump.exitCode, 0);
  struct Question {
    std::string name;
    std::vector<std::string> original;
    bool neverTrue = false;
    size_t feature = 0;
  };
  // Each dump line holds tab-separated columns: the question's name, its original globs and its
  // rewritten patterns, the last two separated by spaces. A missing or empty third column marks a
  // question that the converter found can never be true on the engine's labels.
  std::vector<Question> questions;
  std::string text;
  for (const std::string& line : Split(dump.output, '\n')) {
    const std::vector<std::string> columns = Split(line, '\t');
    ASSERT_GE(columns.size(), 2u) << line;
    Question q{columns[0], Split(columns[1], ' ')};
    const std::string rewritten = columns.size() > 2 ? columns[2] : "";
    q.neverTrue = rewritten.empty();
    if (!q.neverTrue) {
      // Questions that are never true are left out of the compiled text, so the feature index
      // counts the compiled ones before this one. If A is compiled, B is never true and C is the
      // current question, C gets 2 - 1 = 1. The question must not be in the list yet when this is
      // computed.
      q.feature = questions.size() - std::count_if(questions.begin(), questions.end(),
                                                   [](const Question& x) { return x.neverTrue; });
      std::string list = rewritten;
      std::replace(list.begin(), list.end(), ' ', ',');
      text += q.name + " {" + list + "}\n";
    }
    questions.push_back(q);
  }
  // Guards against an almost empty dump, with which the comparison below would pass without
  // testing much.
  ASSERT_GT(questions.size(), 500u);
  LabelAnalyzer analyzer(kLoquenJapaneseLabelTemplate);
  LabelPatternPool pool(analyzer);
  DnnLabelCompiler compiler(analyzer, pool);
  ASSERT_EQ(int(compiler.LoadText(text).GetCode()), 0);

  const char* const sentences[] = {
      "今日は晴れです。", "明日の天気はどうですか？", "午後三時に、駅の前で会いましょう。",
      "この本は二千二十六年に書かれました。", "電車が遅れて、会議に間に合いませんでした。",
      "あなたは誰ですか？", "三百四十五円です。", "雨が降ったら、家で映画を見ます。",
      "東京から大阪まで、新幹線で二時間半かかります。", "はい。", "ちょっと待ってください。",
      "本当に、それでいいのですか？", "私の名前は田中です。", "猫が庭で寝ている。",
      "十二月二十八日の朝、雪が降りました。", "彼は、静かに、ゆっくりと話した。",
      "日本語の音声合成は難しい。", "もう一度言ってくれませんか？", "一、二、三。", "ありがとうございました。",
  };
  size_t answers = 0, differ = 0;
  std::vector<double> features(compiler.GetSize());
  for (const char* sentence : sentences) {
    auto sections = AnalyzedLabels(sentence);
    const auto& hts = sections["[HTS Japanese labels]"];
    const auto& named = sections["[144-field Japanese labels]"];
    // The two sections list the same phonemes in two label forms, and the loop pairs them by
    // index. A differing count would compare labels of different phonemes.
    ASSERT_EQ(hts.size(), named.size()) << sentence;
    ASSERT_FALSE(hts.empty()) << sentence;
    for (size_t i = 0; i < hts.size(); ++i) {
      FixedLengthStringList fields;
      ASSERT_TRUE(analyzer.Analyze(named[i], fields)) << named[i];
      StatusCode status;
      compiler.CompileContext(status, fields, features.data(), 0, features.size());
      ASSERT_TRUE(status.IsSuccess());
      for (const Question& q : questions) {
        // A question holds when at least one of its globs matches the whole label, so the results
        // are joined with "or".
        bool original = false;
        for (const std::string& pattern : q.original) original = original || GlobMatch(pattern, hts[i]);
        // A question that is never true has no feature to read, and its index must not be used. It
        // answers false here, so a match of its original glob on some label counts as a
        // difference.
        const bool rewritten = !q.neverTrue && features[q.feature] == 1.0;
        ++answers;
        if (original != rewritten) {
          ++differ;
          ADD_FAILURE() << q.name << " on " << hts[i] << ": glob " << original << ", rewritten " << rewritten;
          // Stops after the 21st difference, since one wrong rewriting can fail on many labels and
          // flood the output. The failures already recorded keep the test failed.
          if (differ > 20) return;
        }
      }
    }
  }
  RecordProperty("answers", std::to_string(answers));
  EXPECT_EQ(differ, 0u) << "of " << answers << " answers";
}

fs::path EnglishVoice() {
  return SourceDir() / ".deps" / "festvox-us-slt-hts" / "usr" / "share" / "festival" / "voices" / "us" /
         "cmu_us_slt_arctic_hts" / "hts" / "cmu_us_slt_arctic_hts.htsvoice";
}

// The engine's English labels of a text, and the same labels in the English
// HTS voice's form (convert_hts_voice.py --voice-labels).
std::pair<std::vector<std::string>, std::vector<std::string>> EnglishLabels(const TempDir& dir, const std::string& text) {
  const fs::path cli = BinaryDir() / "tools" / "loquen-cli" / "loquen-cli";
  const CommandResult run = RunCommand(ShellQuote(cli.string()) + " analyze --data " +
                                       ShellQuote((BinaryDir() / "language").string()) +
                                       " --locale en_US --labels hts " + ShellQuote(text));
  EXPECT_EQ(run.exitCode, 0) << text;
  std::vector<std::string> engine;
  // Lines count as labels only between the English header and the next header, so other sections
  // of the output are ignored.
  bool inside = false;
  for (const std::string& line : Split(run.output, '\n')) {
    if (!line.empty() && line.front() == '[') {
      inside = line == "[HTS English labels]";
    } else if (inside && !line.empty()) {
      engine.push_back(line);
    }
  }
  std::string joined;
  for (const std::string& line : engine) joined += line + "\n";
  // The labels reach the converter through a file and a shell redirection, as it reads them from
  // standard input. The mapped lines are expected in the same order, one per engine label; the
  // caller checks that the counts agree.
  WriteFileBytes(dir / "engine.lab", joined);
  const CommandResult mapped = Python(Converter(), "--voice-labels < " + ShellQuote((dir / "engine.lab").string()));
  EXPECT_EQ(mapped.exitCode, 0);
  std::vector<std::string> voice;
  for (const std::string& line : Split(mapped.output, '\n')) {
    if (!line.empty()) voice.push_back(line);
  }
  return {engine, voice};
}

// Differs from the Japanese test in which label each side sees: the compiled questions are
// answered on the engine's label, the original globs on the same label mapped to the voice's form.
// A fault in either the mapping or the rewriting therefore shows up as a difference.
TEST(HtsVoiceConverter, RewrittenEnglishQuestionsAnswerAsTheOriginalGlobsOnTheMappedLabels) {
  if (!fs::exists(EnglishVoice()) || !fs::exists(BinaryDir() / "language" / "en_US")) {
    GTEST_SKIP() << "the English HTS voice (scripts/setup.sh) or the English language data is missing";
  }
  const CommandResult dump = Python(Converter(), "--questions " + ShellQuote(EnglishVoice().string()));
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  struct Question {
    std::string name;
    std::vector<std::string> original;
    bool neverTrue = false;
    size_t feature = 0;
  };
  std::vector<Question> questions;
  std::string text;
  size_t features = 0;
  for (const std::string& line : Split(dump.output, '\n')) {
    const std::vector<std::string> columns = Split(line, '\t');
    ASSERT_GE(columns.size(), 2u) << line;
    Question q{columns[0], Split(columns[1], ' ')};
    const std::string rewritten = columns.size() > 2 ? columns[2] : "";
    q.neverTrue = rewritten.empty();
    if (!q.neverTrue) {
      // Advances for compiled questions alone, which keeps the index in step with the order of the
      // lines added to text. After two compiled questions and one that is never true, the next
      // compiled one gets index 2.
      q.feature = features++;
      std::string list = rewritten;
      std::replace(list.begin(), list.end(), ' ', ',');
      text += q.name + " {" + list + "}\n";
    }
    questions.push_back(q);
  }
  ASSERT_GT(questions.size(), 1000u);
  LabelAnalyzer analyzer(kHtsEnglishLabelTemplate);
  LabelPatternPool pool(analyzer);
  DnnLabelCompiler compiler(analyzer, pool);
  ASSERT_EQ(int(compiler.LoadText(text).GetCode()), 0);
  const char* const sentences[] = {
      "The weather is fine today.", "Could you tell me the way to the station?",
      "It costs forty five dollars, doesn't it?", "Yes.", "He spoke quietly, slowly and carefully.",
      "Her first word was bird.", "Thank you very much for your help.",
  };
  size_t answers = 0, differ = 0;
  std::vector<double> values(compiler.GetSize());
  for (const char* sentence : sentences) {
    // A fresh folder for each sentence keeps the label file of one from being read for another.
    TempDir dir;
    const auto [engine, voice] = EnglishLabels(dir, sentence);
    ASSERT_EQ(engine.size(), voice.size()) << sentence;
    ASSERT_FALSE(engine.empty()) << sentence;
    for (size_t i = 0; i < engine.size(); ++i) {
      FixedLengthStringList fields;
      ASSERT_TRUE(analyzer.Analyze(engine[i], fields)) << engine[i];
      StatusCode status;
      compiler.CompileContext(status, fields, values.data(), 0, values.size());
      ASSERT_TRUE(status.IsSuccess());
      for (const Question& q : questions) {
        bool original = false;
        for (const std::string& pattern : q.original) original = original || GlobMatch(pattern, voice[i]);
        const bool rewritten = !q.neverTrue && values[q.feature] == 1.0;
        ++answers;
        if (original != rewritten) {
          ++differ;
          ADD_FAILURE() << q.name << " on " << engine[i] << " (" << voice[i] << "): glob " << original
                        << ", rewritten " << rewritten;
          if (differ > 20) return;
        }
      }
    }
  }
  RecordProperty("answers", std::to_string(answers));
  EXPECT_EQ(differ, 0u) << "of " << answers << " answers";
}

// The build step of the English voice: a missing or damaged package file is
// named with its cause, nothing of the voice is left, and the step succeeds.
TEST(HtsVoiceConverter, TheEnglishBuildStepNamesAMissingOrDamagedFileAndLetsTheBuildGoOn) {
  // All the damaged files are derived from the real voice, so the test cannot run without it.
  if (!fs::exists(EnglishVoice())) GTEST_SKIP() << "the English HTS voice (scripts/setup.sh) is missing";
  const fs::path script = SourceDir() / "tools" / "hts-voice-converter" / "build_english_voice.py";
  const fs::path attribution = SourceDir() / "tools" / "hts-voice-converter" / "ATTRIBUTION_cmu_us_slt_arctic_hts.txt";
  const fs::path packer = BinaryDir() / "tools" / "voice-packer" / "voice-packer";
  const std::string original = ReadFileBytes(EnglishVoice());
  // "changed" keeps the length of the original and alters its last byte alone, so a comparison of
  // sizes could not tell it apart. "short" cuts the file in half.
  const struct {
    const char* fault;
    std::string bytes;  // empty: no file
    const char* message;
  } cases[] = {
      {"missing", "", "is missing"},
      {"short", original.substr(0, original.size() / 2), "damaged or not the packaged one"},
      {"changed", original.substr(0, original.size() - 1) + "!", "damaged or not the packaged one"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path voice = dir / "cmu_us_slt_arctic_hts.htsvoice";
    const fs::path copyright = dir / "copyright";
    WriteFileBytes(copyright, "copyright text\n");
    WriteFileBytes(dir / "voice.key", std::string(32, 'k'));
    if (!c.bytes.empty()) WriteFileBytes(voice, c.bytes);
    const fs::path out = dir / "out";
    // Output of an earlier build is planted first, both a folder and a voice file. The check that
    // the output folder is empty at the end thus shows that stale results were removed, not merely
    // that nothing new was written.
    fs::create_directories(out / "slt");
    WriteFileBytes(out / "slt.voice", "left by an earlier build");
    const CommandResult run = Python(script, ShellQuote(voice.string()) + " " + ShellQuote(copyright.string()) + " " +
                                                 ShellQuote(attribution.string()) + " " + ShellQuote(packer.string()) +
                                                 " " + ShellQuote((dir / "voice.key").string()) + " " +
                                                 ShellQuote(out.string()) + " slt 2>&1");
    // The step reports success although it built no voice, so one unusable download does not stop
    // the whole build. The cause has to be in the output instead, after the path of the file.
    EXPECT_EQ(run.exitCode, 0) << c.fault;
    EXPECT_NE(run.output.find(voice.string() + ": "), std::string::npos) << c.fault << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.fault << ": " << run.output;
    EXPECT_TRUE(fs::is_empty(out)) << c.fault;
  }
}

// Reads raw floats in the machine's own byte order. The division drops an incomplete value at the
// end, so 10 bytes give two floats, and copying with memcpy avoids reading the string's bytes
// through a misaligned float pointer.
std::vector<float> FloatFile(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The reference solutions stay in double precision, so rounding them to float adds nothing to the
// measured error.
std::vector<double> DoubleFile(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

// The voice's own networks (600-frame segments), and networks built for
// segments of 12 and 13 frames, whose solves take 4 frames and 1 frame a loop
// step rather than the voice's 5.
TEST(HtsVoiceConverter, GenerationNetworksGiveTheDenseSolveOfASegment) {
  const fs::path parts = RealVoiceDir() / "parts";
  if (!fs::exists(parts / "CNN1.onnx")) GTEST_SKIP() << "the converted voice was not built";
  for (int frames : {600, 12, 13}) {
    SCOPED_TRACE(frames);
    TempDir dir;
    // Without a length the fixture script works on the voice's own segment size; 12 and 13 are
    // passed as an extra argument and make it build networks of that size.
    const std::string length = frames == 600 ? "" : " " + std::to_string(frames);
    ASSERT_EQ(Python(Fixtures(), "generation " + ShellQuote(parts.string()) + " " + ShellQuote(dir.Path().string()) +
                                     length)
                  .exitCode,
              0);
    for (const char* name : {"cnn1", "cnn2"}) {
      SCOPED_TRACE(name);
      // For 600 frames the network under test is the one in the voice's parts; for the other
      // lengths it is the one the fixture script has just written. The input and the expected
      // output come from the temporary folder in both cases.
      const fs::path modelPath = frames == 600 ? parts / (std::string(name) == "cnn1" ? "CNN1.onnx" : "CNN2.onnx")
                                               : dir / (std::string(name) + ".onnx");
      std::string model = ReadFileBytes(modelPath);
      // CreateSession takes over the buffer through the unique_ptr, so the model's bytes are
      // copied out of the string into an allocation of their own.
      auto bytes = std::make_unique<unsigned char[]>(model.size());
      std::memcpy(bytes.get(), model.data(), model.size());
      OnnxRuntimeWrapper wrapper;
      ASSERT_TRUE(wrapper.CreateSession(std::move(bytes), model.size(), 1, false));
      const std::vector<float> input = FloatFile(dir / (std::string(name) + ".in"));
      const std::vector<double> expected = DoubleFile(dir / (std::string(name) + ".out"));
      // Run gets bare pointers without lengths. The sizes must agree beforehand, or the network
      // would read or write past the ends of the vectors.
      ASSERT_EQ(static_cast<int64_t>(input.size()), wrapper.GetInputSizes().at(0));
      ASSERT_EQ(static_cast<int64_t>(expected.size()), wrapper.GetOutputSizes().at(0));
      std::vector<float> output(expected.size());
      ASSERT_TRUE(wrapper.Run({input.data()}, {output.data()}));
      double worst = 0.0;
      for (size_t i = 0; i < expected.size(); ++i) {
        // The divisor makes the error absolute near zero and relative for large values. An
        // expected 0 allows a deviation just under 1e-6, an expected 99 one just under 1e-4. The
        // largest error over the whole segment decides.
        worst = std::max(worst, std::fabs(output[i] - expected[i]) / (1.0 + std::fabs(expected[i])));
      }
      EXPECT_LT(worst, 1e-6);
    }
  }
}

// The pdf numbers (1-based, per state's tree) hts_engine's trace gives for
// each phoneme, state and stream (0 MCP, 1 LF0, 2 LPF).
std::vector<std::array<std::array<int, 3>, 5>> TracedPdfs(const std::string& trace) {
  std::vector<std::array<std::array<int, 3>, 5>> pdfs;
  // Lines are assigned by the last phoneme, state and stream headings seen. A new phoneme resets
  // both numbers and a new state resets the stream, so a pdf line that stands before a state and a
  // stream heading is ignored instead of being stored under the previous one.
  int state = -1, stream = -1;
  for (const std::string& line : Split(trace, '\n')) {
    if (line.rfind("HMM[", 0) == 0) {
      pdfs.emplace_back();
      state = stream = -1;
    } else if (line.find("  State[") == 0) {
      // hts_engine numbers the emitting states from 2, so "State[2]" to "State[6]" become 0 to 4.
      // stoi stops at the closing bracket.
      state = std::stoi(line.substr(line.find('[') + 1)) - 2;
      stream = -1;
    } else if (line.find("    Stream[") == 0) {
      stream = std::stoi(line.substr(line.find('[') + 1));
    } else if (line.find("PDF index") != std::string::npos && state >= 0 && stream >= 0 && !pdfs.empty()) {
      // The number follows the arrow. If a stream has several such lines, the last one stays.
      pdfs.back()[state][stream] = std::stoi(line.substr(line.find("->") + 2));
    }
  }
  return pdfs;
}

// Expects single spaces: a doubled space gives an empty item, on which stoul throws. An empty line
// gives an empty list.
std::vector<size_t> Numbers(const std::string& line) {
  std::vector<size_t> numbers;
  for (const std::string& item : Split(line, ' ')) numbers.push_back(std::stoul(item));
  return numbers;
}

TEST(HtsVoiceConverter, TheFeedForwardNetworkPicksTheHtsEnginesPdfs) {
  PLLOQUEN2_REQUIRE_TOOL("hts_engine");
  const fs::path parts = RealVoiceDir() / "parts";
  if (!fs::exists(parts / "FFNN.onnx") || !fs::exists(BinaryDir() / "language" / "ja_JP.UTF-8" / "sys.dic")) {
    GTEST_SKIP() << "the converted voice or the Japanese language data was not built";
  }
  TempDir dir;
  ASSERT_EQ(Python(Fixtures(), "tables " + ShellQuote(HtsVoicePath().string()) + " " + ShellQuote(parts.string()) +
                                   " " + ShellQuote(dir.Path().string()))
                .exitCode,
            0);
  const std::vector<float> mcp = FloatFile(dir / "mcp.f32");
  const std::vector<float> lf0 = FloatFile(dir / "lf0.f32");
  const std::vector<float> bap = FloatFile(dir / "bap.f32");
  const std::vector<std::string> offsetLines = Split(ReadFileBytes(dir / "offsets.txt"), '\n');
  // One line per stream in the order MCP, LF0, LPF, which is also the order of the tables below.
  // The entry for a state is the table row where the pdfs of that state's tree begin.
  const std::array<std::vector<size_t>, 3> offsets = {Numbers(offsetLines[0]), Numbers(offsetLines[1]),
                                                      Numbers(offsetLines[2])};
  // Each table is flat and comes with its row width. The widths add up to 210 + 7 + 22 = 239, the
  // number of values the network gives per row.
  const std::array<std::pair<const std::vector<float>*, size_t>, 3> tables = {
      std::pair{&mcp, size_t{210}}, std::pair{&lf0, size_t{7}}, std::pair{&bap, size_t{22}}};

  LabelAnalyzer analyzer(kLoquenJapaneseLabelTemplate);
  LabelPatternPool pool(analyzer);
  DnnLabelCompiler compiler(analyzer, pool);
  ASSERT_EQ(int(compiler.LoadText(ReadFileBytes(parts / "questions.txt")).GetCode()), 0);
  const std::string model = ReadFileBytes(parts / "FFNN.onnx");
  auto bytes = std::make_unique<unsigned char[]>(model.size());
  std::memcpy(bytes.get(), model.data(), model.size());
  OnnxRuntimeWrapper ffnn;
  ASSERT_TRUE(ffnn.CreateSession(std::move(bytes), model.size(), 1, false));
  std::vector<int64_t> shape;
  ASSERT_TRUE(ffnn.GetInputDimensions(0, &shape));
  const size_t segment = static_cast<size_t>(shape[0]);
  const size_t width = static_cast<size_t>(shape[1]);
  // An input row is five state indicators plus the features from index 6 on, which is one value
  // less than the compiler gives. With 106 features it would be 5 + 100 = 105. If the sizes
  // disagreed, the rows cut out of the flat input below would be shifted.
  ASSERT_EQ(width + 1, compiler.GetSize());  // the frame question is not an FFNN input

  size_t rowsChecked = 0;
  for (const char* sentence : {"今日は晴れです。", "明日の天気はどうですか？", "午後三時に、駅の前で会いましょう。"}) {
    SCOPED_TRACE(sentence);
    auto sections = AnalyzedLabels(sentence);
    const auto& hts = sections["[HTS Japanese labels]"];
    const auto& named = sections["[144-field Japanese labels]"];
    std::string labels;
    for (const std::string& line : hts) labels += line + "\n";
    // hts_engine gets the HTS form of the labels, while the network is fed from the 144-field form
    // of the same sentence. The count check after the run ties entry i of the trace to label i.
    WriteFileBytes(dir / "labels.txt", labels);
    ASSERT_EQ(RunCommand("hts_engine -m " + ShellQuote(HtsVoicePath().string()) + " -ot " +
                         ShellQuote((dir / "trace.txt").string()) + " " + ShellQuote((dir / "labels.txt").string()))
                  .exitCode,
              0);
    const auto traced = TracedPdfs(ReadFileBytes(dir / "trace.txt"));
    ASSERT_EQ(traced.size(), named.size());
    // One FFNN row a state: the state indicators, then the question features.
    std::vector<float> input;
    std::vector<double> features(compiler.GetSize());
    for (const std::string& line : named) {
      FixedLengthStringList fields;
      ASSERT_TRUE(analyzer.Analyze(line, fields));
      StatusCode status;
      compiler.CompileContext(status, fields, features.data(), 0, features.size());
      ASSERT_TRUE(status.IsSuccess());
      for (size_t state = 0; state < 5; ++state) {
        // The indicators take the place of the first six compiled features, so the loop after this
        // one starts at 6. The question features depend on the label alone and are the same in all
        // five rows of a phoneme.
        for (size_t j = 0; j < 5; ++j) input.push_back(j == state ? 1.0f : 0.0f);
        for (size_t j = 6; j < features.size(); ++j) input.push_back(static_cast<float>(features[j]));
      }
    }
    const size_t rows = input.size() / width;
    // The network takes a fixed number of rows, so the input goes through in pieces and the last
    // piece is filled up with zeros. With a segment of 64 and 100 rows, the second run holds 36
    // real rows; the padding rows are not compared.
    for (size_t first = 0; first < rows; first += segment) {
      std::vector<float> batch(segment * width, 0.0f);
      const size_t count = std::min(segment, rows - first);
      std::copy(input.begin() + first * width, input.begin() + (first + count) * width, batch.begin());
      std::vector<float> output(segment * 239);
      ASSERT_TRUE(ffnn.Run({batch.data()}, {output.data()}));
      for (size_t r = 0; r < count; ++r) {
        // Rows were added phoneme by phoneme with five states each, so row 13 is state 3 of
        // phoneme 2.
        const size_t phoneme = (first + r) / 5;
        const size_t state = (first + r) % 5;
        const float* row = output.data() + r * 239;
        // Runs on across the streams, which lie side by side in the output row: MCP starts at 0,
        // LF0 at 210 and the third stream at 217.
        size_t column = 0;
        for (size_t stream = 0; stream < 3; ++stream) {
          const auto& [table, rowWidth] = tables[stream];
          // Traced pdf numbers start at 1 within their state's tree, hence the - 1. With an offset
          // of 40, pdf 3 is table row 42.
          const size_t index = offsets[stream][state] + traced[phoneme][state][stream] - 1;
          for (size_t k = 0; k < rowWidth; ++k, ++column) {
            // Compared for exact equality without a tolerance: the network has to pass on the
            // chosen table row unchanged, so picking a neighbouring pdf with close values fails
            // too.
            ASSERT_EQ(row[column], (*table)[index * rowWidth + k])
                << "phoneme " << phoneme << " state " << state << " stream " << stream;
          }
        }
        ++rowsChecked;
      }
    }
  }
  RecordProperty("rows", std::to_string(rowsChecked));
  // Makes sure the loops did compare something: more than 300 rows means more than 60 phonemes
  // over the three sentences.
  EXPECT_GT(rowsChecked, 300u);
}

}  // namespace
}  // namespace plloquen2::test
