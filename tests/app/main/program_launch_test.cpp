// The built program on the X display: it opens the project named on its
// command line, keeps its title in step with an edit made through a user
// key mapping, lets the splash go, shows a box for a file that is no
// project in front of its window, and quits on SIGINT. Screenshots go to build/gui-snapshots/.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "data/project_tree.h"
#include "data/track.h"
#include "editor/command_ids.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen::test {
namespace {

juce::String run(const juce::StringArray& command) {
  juce::ChildProcess process;
  if (!process.start(command)) return {};
  return process.readAllProcessOutput().trim();
}

bool haveTool(const char* name) { return run({"sh", "-c", juce::String("command -v ") + name}).isNotEmpty(); }

// The id of the first window whose name matches exactly; empty when none.
juce::String findWindow(const juce::String& name) {
  juce::StringArray ids;
  ids.addLines(run({"xdotool", "search", "--name", "^" + name + "$"}));
  ids.removeEmptyStrings();
  return ids.isEmpty() ? juce::String() : ids[0];
}

// The program as a child process with the test's HOME; SIGINT ends it.
class Program {
 public:
  // `home` (when given) replaces the test's HOME for the program.
  explicit Program(const juce::StringArray& arguments, const juce::File& home = {}) {
    const juce::File binary = installationLayout().getChildFile("loqua-editor");
    std::vector<std::string> args{binary.getFullPathName().toStdString()};
    for (const auto& a : arguments) args.push_back(a.toStdString());
    pid = fork();
    if (pid == 0) {
      if (home != juce::File()) setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Program() { stop(); }

  // Whether the program ends by itself within `ms` milliseconds.
  bool endsWithin(int ms) {
    for (int waited = 0; pid > 0 && waited <= ms; waited += 50) {
      int raw = 0;
      if (waitpid(pid, &raw, WNOHANG) == pid) {
        pid = 0;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return true;
      }
      juce::Thread::sleep(50);
    }
    return pid <= 0;
  }

  // Sends SIGINT and waits; the exit status, or -1 when it had to be killed.
  int stop() {
    if (pid <= 0) return status;
    kill(pid, SIGINT);
    for (int i = 0; i < 100; ++i) {
      int raw = 0;
      if (waitpid(pid, &raw, WNOHANG) == pid) {
        pid = 0;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status;
      }
      juce::Thread::sleep(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
    return status = -1;
  }

 private:
  pid_t pid = 0;
  int status = -1;
};

// Where the window is among the root's children in the X server's own
// stacking order (no window manager runs), 0 for the top one as xwininfo
// lists them; -1 when not found.
int placeFromTop(const juce::String& decimalId) {
  const auto hex = "0x" + juce::String::toHexString(decimalId.getLargeIntValue());
  juce::StringArray lines;
  lines.addLines(run({"xwininfo", "-root", "-children"}));
  int place = 0;
  for (const auto& line : lines) {
    const auto trimmed = line.trim();
    if (!trimmed.startsWith("0x")) continue;
    if (trimmed.upToFirstOccurrenceOf(" ", false, false) == hex) return place;
    ++place;
  }
  return -1;
}

// The stacking place of the highest window whose title matches `name`, or -1.
// Every match is looked at: JUCE may replace a window's X window while it
// settles, and the replaced one is gone from the stacking list.
int placeFromTopOfNamed(const juce::String& name) {
  juce::StringArray ids;
  ids.addLines(run({"xdotool", "search", "--name", "^" + name + "$"}));
  ids.removeEmptyStrings();
  int best = -1;
  for (const auto& id : ids) {
    const int place = placeFromTop(id);
    if (place >= 0 && (best < 0 || place < best)) best = place;
  }
  return best;
}

juce::String waitForWindow(const juce::String& name, int timeoutMs = 20000) {
  juce::String id;
  const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
  while ((id = findWindow(name)).isEmpty() && juce::Time::getMillisecondCounter() < end) juce::Thread::sleep(100);
  return id;
}

void screenshot(const juce::String& name) {
  const juce::File folder = juce::File(juce::String(std::getenv("PLLOQUEN2_BINARY_DIR") ? std::getenv("PLLOQUEN2_BINARY_DIR") : "."))
                                .getChildFile("gui-snapshots/program_launch");
  folder.createDirectory();
  run({"import", "-window", "root", folder.getChildFile(name + ".png").getFullPathName()});
}

class ProgramLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xdotool", "import"})
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is missing: run scripts/setup.sh";
    ASSERT_TRUE(installationLayout().getChildFile("loqua-editor").existsAsFile())
        << "build the target loqua-editor first";
  }
};

TEST_F(ProgramLaunch, OpensTheNamedProjectAndMarksItsTitleAfterAnEdit) {
  const juce::File project = testHome().getChildFile("dir with space/p.plqprj");
  project.getParentDirectory().createDirectory();
  LoquenConfig config;
  {
    juce::ApplicationCommandManager commands;
    LoquenProcessor writer(&config, &commands);
    writer.getPluginData().appendSpeechTrack(nullptr, "Named");
    ASSERT_TRUE(writer.saveProject(project));
  }
  // F6 adds a track: a mapping of the user's own, read at start-up.
  {
    juce::XmlElement mappings("KEYMAPPINGS");
    mappings.setAttribute("basedOnDefaults", true);
    auto* mapping = mappings.createNewChildElement("MAPPING");
    mapping->setAttribute("commandId", juce::String::toHexString(CommandIds::addTrack));
    mapping->setAttribute("description", "Add Track");
    mapping->setAttribute("key", juce::KeyPress(juce::KeyPress::F6Key).getTextDescription());
    config.getKeymapFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(mappings.writeTo(config.getKeymapFile()));
  }

  Program program(juce::StringArray(project.getFullPathName()));
  const juce::String window = waitForWindow("p - Kavenor Loqua Editor");
  ASSERT_TRUE(window.isNotEmpty());
  juce::Thread::sleep(500);
  EXPECT_TRUE(findWindow("Welcome to Kavenor Loqua!").isEmpty()) << "the splash stays";
  screenshot("opened");

  // Keys go to the window that has the input focus. The window is looked up
  // by its title on every attempt: JUCE may replace the X window of the
  // main window while it settles, and a busy machine is slow to answer.
  const juce::String editedTitle = "p\\* - Kavenor Loqua Editor";
  bool marked = false;
  for (int attempt = 0; attempt < 10 && !marked; ++attempt) {
    const juce::String current = findWindow("p\\*? - Kavenor Loqua Editor");
    if (current.isNotEmpty()) {
      run({"xdotool", "windowfocus", "--sync", current});
      run({"xdotool", "key", "F6"});
    }
    for (int i = 0; i < 20 && !marked; ++i) {
      marked = findWindow(editedTitle).isNotEmpty();
      if (!marked) juce::Thread::sleep(100);
    }
  }
  EXPECT_TRUE(marked) << "no window titled p* after F6";
  screenshot("edited");

  // A second start by the same user says that the program runs already and
  // ends when the box is closed; the project it names is not opened and the
  // first copy keeps running.
  const juce::File other = testHome().getChildFile("other.plqprj");
  ASSERT_TRUE(project.copyFileTo(other));
  Program second(juce::StringArray(other.getFullPathName()));
  const juce::String box = waitForWindow("Kavenor Loqua Editor", 10000);
  ASSERT_TRUE(box.isNotEmpty()) << "no box about the running copy";
  screenshot("second-copy");
  EXPECT_FALSE(second.endsWithin(300)) << "the second copy ends before the user read why";
  bool ended = false;
  for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
    run({"xdotool", "windowfocus", "--sync", box});
    run({"xdotool", "key", "Return"});
    ended = second.endsWithin(2000);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(findWindow(editedTitle).isNotEmpty()) << "the first copy's edited window is gone";
  EXPECT_TRUE(findWindow("other - Kavenor Loqua Editor").isEmpty());
  EXPECT_EQ(program.stop(), 0);
}

TEST_F(ProgramLaunch, AnotherUsersCopyDoesNotStopThisOne) {
  const juce::File otherHome = testHome().getChildFile("other-user");
  otherHome.createDirectory();
  Program theirs(juce::StringArray(), otherHome);
  ASSERT_TRUE(waitForWindow("\\(New Project\\) - Kavenor Loqua Editor").isNotEmpty());
  Program mine(juce::StringArray{});
  juce::Thread::sleep(1500);
  juce::StringArray ids;
  ids.addLines(run({"xdotool", "search", "--name", "^\\(New Project\\) - Kavenor Loqua Editor$"}));
  ids.removeEmptyStrings();
  for (int i = 0; i < 100 && ids.size() < 2; ++i) {
    juce::Thread::sleep(200);
    ids.clear();
    ids.addLines(run({"xdotool", "search", "--name", "^\\(New Project\\) - Kavenor Loqua Editor$"}));
    ids.removeEmptyStrings();
  }
  EXPECT_EQ(ids.size(), 2) << "both users' copies run";
  EXPECT_TRUE(findWindow("Kavenor Loqua Editor").isEmpty()) << "a box about a running copy";
  EXPECT_EQ(mine.stop(), 0);
  EXPECT_EQ(theirs.stop(), 0);
}

TEST_F(ProgramLaunch, AFileThatIsNoProjectShowsABoxAndTheNewProject) {
  const juce::File bogus = testHome().getChildFile("bogus.plqprj");
  bogus.replaceWithText("no project here");
  Program program(juce::StringArray(bogus.getFullPathName()));
  const auto window = waitForWindow("\\(New Project\\) - Kavenor Loqua Editor");
  EXPECT_TRUE(window.isNotEmpty());
  const auto box = waitForWindow(".*Error.*", 5000);
  EXPECT_TRUE(box.isNotEmpty()) << "no error box";
  if (window.isNotEmpty() && box.isNotEmpty()) {
    // The box is in front of the window it is about, not hidden under it.
    // Both are looked up again until they stand in the stacking list.
    int boxPlace = -1, windowPlace = -1;
    for (int attempt = 0; attempt < 50 && (boxPlace < 0 || windowPlace < 0); ++attempt) {
      if (attempt > 0) juce::Thread::sleep(100);
      boxPlace = placeFromTopOfNamed(".*Error.*");
      windowPlace = placeFromTopOfNamed("\\(New Project\\) - Kavenor Loqua Editor");
    }
    const auto stacking = run({"xwininfo", "-root", "-children"});
    EXPECT_GE(boxPlace, 0) << box << "\n" << stacking;
    EXPECT_GE(windowPlace, 0) << window << "\n" << stacking;
    EXPECT_LT(boxPlace, windowPlace) << window << " " << box << "\n" << stacking;
  }
  screenshot("not-a-project");
  EXPECT_EQ(program.stop(), 0);
}

}  // namespace
}  // namespace loquen::test
