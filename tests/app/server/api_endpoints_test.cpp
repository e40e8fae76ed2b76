// The endpoint handlers on a live server, driven by curl: every check of the
// two POST bodies in order from one data file, then reading, listing,
// deleting and the WAV data of requests, the full queue, and the voices.

#include "app/server/support/endpoint_test_server.h"
#include "app/support/app_test_support.h"

#include "server/json_bodies.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace loquen::test {
namespace {

namespace json = boost::json;
using LoquenProcessorImpl::HttpServerImplBase;

// Copies the text out for comparison; as_string throws if the value is not a string, which fails
// the test.
std::string str(const json::value& value) { return std::string(value.as_string()); }

// Runs a live server over a small set of voices and an output folder inside the test home. Tests
// go in through curl() and post() as a client would, and reach behind the server with record() to
// put a request into a state. Nothing here synthesises or analyses, so a posted request stays
// queued until a test changes it by hand, and the exact answers below rely on that.
class Endpoints : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
    ASSERT_TRUE(settings.setApiPassword("secret"));
    home = testHome();
    voicesFolder = home.getChildFile("voices");
    server.outputFolder = home.getChildFile("out");
    ASSERT_TRUE(server.outputFolder.createDirectory());
    // Two installed versions of one voice and a voice that is not installed. Clients see the
    // speaker name joined to the language, so yuna becomes yuna_ja_JP, while yuna.voice remains
    // the internal file name.
    server.speakers = {speaker("yuna", {voice("yuna.voice", "1.0", true), voice("yuna.voice", "2.0", true)}),
                       speaker("mute", {voice("mute.voice", "1.0", false)})};
    port = freeLoopbackPort();
    server.start("", port, "127.0.0.1");
    ASSERT_EQ(server.status(), HttpServer::running);
  }

  // An empty file at the place the record names as its install directory is enough for the voice
  // to count as installed. Without it the voice is neither listed nor found, as with mute.
  VoiceInformation_V2 voice(const juce::String& fileName, const juce::String& version, bool installed) {
    VoiceFileRecord folders;
    folders.voiceFolderType2 = voicesFolder;
    folders.vocoderFolderType2 = voicesFolder.getChildFile("vocoder");
    VoiceInformation_V2 record(folders);
    record.fileName = fileName;
    record.version = version;
    // The number of emotions sets the length of the style weights: five here, so answers always
    // carry five weights for these voices.
    record.emotions = {"Normal", "Happy", "Sad", "Angry", "Calm"};
    if (installed) {
      // EXPECT and not ASSERT, since gtest's fatal checks return without a value and cannot be
      // used in a function that returns one. The same holds for post().
      EXPECT_TRUE(record.getInstallDirectory(voicesFolder).getChildFile(fileName).create());
    }
    return record;
  }

  SpeakerInformation_V2 speaker(const juce::String& name, std::vector<VoiceInformation_V2> voices) {
    SpeakerInformation_V2 record;
    record.speakerType = 2;
    record.speakerName = name;
    record.language = "ja_JP";
    // The name in capitals is what the voices endpoint shows as the display name, which lets the
    // tests tell it apart from the speaker name.
    record.localizedInfos = {{"en_US", name.toUpperCase(), ""}};
    record.voices = std::move(voices);
    return record;
  }

  struct Answer {
    int status = 0;
    std::string type;
    std::string body;
    std::string location;
  };

  // Sends one request and splits what curl prints into its parts. The body travels through a file,
  // so quotes in the JSON never meet the shell. An empty body sends neither data nor a content
  // type, which is what GET and DELETE need.
  Answer curl(const std::string& method, const std::string& target, const std::string& body = "") {
    const auto bodyFile = home.getChildFile("body.json");
    bodyFile.replaceWithText(juce::String::fromUTF8(body.data(), static_cast<int>(body.size())));
    const auto headers = home.getChildFile("headers.txt");
    const auto result = runCommand(
        "curl -s --max-time 10 -u 'user@example.org:secret' -X " + method + " -D '" +
        headers.getFullPathName().toStdString() + "'" +
        (body.empty() ? std::string() : " -H 'Content-Type: application/json' --data-binary @'" +
                                            bodyFile.getFullPathName().toStdString() + "'") +
        " -w '\\n%{http_code} %{content_type}' 'http://127.0.0.1:" + std::to_string(port) + target + "'");
    Answer answer;
    // The last line break is the one that curl's -w option adds, so searching from the end keeps
    // any line breaks within the body. For a created request the rest reads "201
    // application/json"; for a 204 the type after the blank is empty.
    const auto cut = result.output.rfind('\n');
    answer.body = result.output.substr(0, cut);
    const auto tail = result.output.substr(cut + 1);
    // If curl gets no answer at all it prints 000, so the status becomes 0, which no test expects.
    answer.status = std::stoi(tail.substr(0, tail.find(' ')));
    answer.type = tail.substr(tail.find(' ') + 1);
    // Header names may come in any letter case. Location stays empty when the answer has none.
    for (const auto& line : juce::StringArray::fromLines(headers.loadFileAsString())) {
      if (line.startsWithIgnoreCase("Location:"))
        answer.location = line.fromFirstOccurrenceOf(":", false, false).trim().toStdString();
    }
    return answer;
  }

  std::string post(const std::string& collection, const std::string& body) {
    const auto answer = curl("POST", "/api/loqua/v1/" + collection, body);
    EXPECT_EQ(answer.status, 201) << body << "\n" << answer.body;
    // An answer without a uuid makes at() throw, so a refused request ends the test here instead
    // of handing on an empty id.
    const auto id = std::string(json::parse(answer.body).at("uuid").as_string());
    EXPECT_EQ(answer.location, "/api/loqua/v1/" + collection + "/" + id);
    return id;
  }

  template <typename Record>
  std::shared_ptr<Record> record(const std::string& id) {
    // Held while the queue is walked, since the server thread may change it. The lock ends with
    // the return; the shared pointer keeps the record alive after that, but callers must take the
    // record's own mutex before they touch its fields.
    std::lock_guard lock(server.requestMutex);
    for (const auto& entry : server.requests)
      if (requestIdText(entry->id) == id) return std::dynamic_pointer_cast<Record>(entry);
    // Null for an unknown id. An id of the other kind of request gives null as well, through the
    // cast.
    return nullptr;
  }

  MemoryApiSettings settings;
  EndpointTestServer server{settings};
  juce::File home;
  juce::File voicesFolder;
  unsigned short port = 0;
};

TEST_F(Endpoints, PostBodiesAreCheckedInOrderAsTheDataFileSays) {
  const auto out = server.outputFolder;
  const auto elsewhere = home.getChildFile("elsewhere");
  ASSERT_TRUE(elsewhere.createDirectory());
  // A folder with the name of a WAV file: a destination that exists but cannot be written as a
  // file.
  ASSERT_TRUE(out.getChildFile("folder.wav").createDirectory());
  // The header has NUL bytes inside, so its length comes from sizeof, less the closing NUL: 16
  // bytes.
  const char wavHeader[] = "RIFF\x24\0\0\0WAVEfmt ";
  ASSERT_TRUE(out.getChildFile("old.wav").replaceWithData(wavHeader, sizeof wavHeader - 1));
  ASSERT_TRUE(out.getChildFile("text.wav").replaceWithText("not a wav file"));
  ASSERT_TRUE(out.getChildFile("sub").createDirectory());
  // createSymbolicLink is called on the target and takes the link's place as its argument:
  // link-out lies in the output folder and leads to elsewhere, and linked.wav leads to old.wav.
  ASSERT_TRUE(elsewhere.createSymbolicLink(out.getChildFile("link-out"), true));
  ASSERT_TRUE(out.getChildFile("old.wav").createSymbolicLink(out.getChildFile("linked.wav"), true));

  // The script is given the real folders under the names out and elsewhere, because the data file
  // cannot know where the test home lies.
  const auto result = runClient("endpoint_table.py",
                                "'" PLLOQUEN2_SERVER_DATA_DIR "/post_cases.json' " + std::to_string(port) +
                                    " 'user@example.org:secret' 'out=" + out.getFullPathName().toStdString() +
                                    "' 'elsewhere=" + elsewhere.getFullPathName().toStdString() + "'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // Whatever the cases asked for, nothing may have been created outside the output folder, not
  // even through link-out.
  EXPECT_EQ(elsewhere.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
  // Still 16 bytes: no case emptied or replaced the existing file, directly or through linked.wav.
  EXPECT_EQ(out.getChildFile("old.wav").getSize(), static_cast<juce::int64>(sizeof wavHeader - 1));
}

TEST_F(Endpoints, ASpeechSynthesisReadsBackAsPostedAndClampedUntilItIsDeleted) {
  // The smallest body shows the defaults: the audio device as destination, and empty names for a
  // voice that was not chosen.
  const auto plain = post("speech-syntheses", R"({"language":"ja_JP","text":"hello"})");
  auto answer = curl("GET", "/api/loqua/v1/speech-syntheses/" + plain);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.type, "application/json");
  // Compared as text and not as parsed JSON, so the order of the keys is checked as well.
  EXPECT_EQ(answer.body, R"({"destination":"audio_device","language":"ja_JP","progress_percentage":0,"state":"queued",)"
                         R"("text":"hello","uuid":")" + plain + R"(","voice_name":"","voice_version":"","analyzed_text":""})");

  const auto tuned = post("speech-syntheses",
                          R"({"language":"ja_JP","text":"x","destination":"file","output_file_path":")" +
                              server.outputFolder.getChildFile("a.wav").getFullPathName().toStdString() +
                              R"(","voice_name":"yuna_ja_JP","voice_version":"1.0","phoneme_durations":[],)"
                              R"("global_parameters":{"speed":10,"pitch":-1000,"volume":1,"style_weights":[0.5,1]}})");
  answer = curl("GET", "/api/loqua/v1/speech-syntheses/" + tuned);
  // Values out of range are clamped and not refused: speed 10 becomes 5.000 and pitch -1000
  // becomes -600.000, while volume 1 is kept. The two style weights given are filled up with zeros
  // to the voice's five.
  EXPECT_EQ(answer.body,
            R"({"can_overwrite_file":false,"destination":"file","output_file_path":")" +
                server.outputFolder.getChildFile("a.wav").getFullPathName().toStdString() +
                R"(","language":"ja_JP","progress_percentage":0,"state":"queued","text":"x","uuid":")" + tuned +
                R"(","voice_name":"yuna_ja_JP","voice_version":"1.0","global_parameters":{"pitch":-600.000,)"
                R"("speed":5.000,"volume":1.000,"style_weights":[0.500,1.000,0.000,0.000,0.000]},)"
                R"("requested_phoneme_durations":[],"analyzed_text":""})");
  {
    // The block ends the lock before the next curl call. A handler that needs this mutex would
    // otherwise wait until curl gives up after 10 seconds.
    const auto tunedRecord = record<HttpServerImplBase::UtteranceRequest>(tuned);
    const std::lock_guard lock(tunedRecord->mutex);
    EXPECT_EQ(tunedRecord->resolvedVoiceLibraryName, "yuna.voice");
  }

  // A built sentence shows its results.
  {
    // Fills in by hand what a synthesis would leave behind, so the answer can be checked without
    // any voice data.
    auto built = record<HttpServerImplBase::UtteranceRequest>(plain);
    std::lock_guard lock(built->mutex);
    built->state = HttpServerImplBase::ApiRequest::running;
    built->duration = 1.25;
    built->phonemes = {"sil", "a", "sil"};
    built->phonemeDurations = {0.1, 0.2, 0.3};
    built->speed = 1.0;
  }
  answer = curl("GET", "/api/loqua/v1/speech-syntheses/" + plain);
  const auto object = json::parse(answer.body).as_object();
  // Parsing turns the number into a plain double; serializeJson writes it again with three
  // decimals, so 1.25 is compared as 1.250.
  EXPECT_EQ(serializeJson(object.at("duration")), "1.250");
  EXPECT_EQ(serializeJson(object.at("phonemes")), R"(["sil","a","sil"])");
  // Only the speed was set on the record, so pitch, volume and weights are left out instead of
  // being shown as zero.
  EXPECT_EQ(serializeJson(object.at("global_parameters")), R"({"speed":1.000})");
  // This request was posted without phoneme durations, so the key is missing; the tuned one sent
  // an empty list and got an empty list back. Absent and empty are kept apart.
  EXPECT_FALSE(object.contains("requested_phoneme_durations"));

  // Both kinds of request share one queue, so the speech list has to filter this one out.
  const auto analysis = post("text-analyses", R"({"language":"ja_JP","text":"t"})");
  answer = curl("GET", "/api/loqua/v1/speech-syntheses");
  EXPECT_EQ(answer.body.find(analysis), std::string::npos);
  // The array is copied on purpose: a reference would point into the parsed value, which is gone
  // after this statement.
  const auto items = json::parse(answer.body).at("items").as_array();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(str(items[0].at("uuid")), plain);
  EXPECT_EQ(str(items[1].at("uuid")), tuned);

  answer = curl("DELETE", "/api/loqua/v1/speech-syntheses/" + plain);
  EXPECT_EQ(answer.status, 204);
  EXPECT_EQ(answer.body, "");
  // Deleting twice is no success the second time. The WAV path has its own wording, chosen below
  // by the suffix.
  for (const auto& [method, suffix] : std::vector<std::pair<std::string, std::string>>{
           {"DELETE", ""}, {"GET", ""}, {"GET", "/wav"}}) {
    answer = curl(method, "/api/loqua/v1/speech-syntheses/" + plain + suffix);
    EXPECT_EQ(answer.status, 404) << method << suffix;
    const std::string what = suffix.empty() ? R"(\" was not found.)" : R"(\" or its WAV endpoint was not found.)";
    EXPECT_EQ(answer.body, R"({"status":404,"title":"Not Found","detail":"Speech synthesis request \")" + plain + what +
                               R"("})")
        << method << suffix;
  }
}

TEST_F(Endpoints, WavDataIsServedOnlyForASucceededMemoryRequestAndAgainOnEachGet) {
  const auto memory = post("speech-syntheses", R"({"language":"ja_JP","text":"m","destination":"memory"})");
  const auto device = post("speech-syntheses", R"({"language":"ja_JP","text":"d"})");
  const auto target = "/api/loqua/v1/speech-syntheses/" + memory + "/wav";
  auto answer = curl("GET", target);
  // The request exists and will have WAV data once it succeeds, so the answer is a conflict that
  // names the present state, not 404.
  EXPECT_EQ(answer.status, 409);
  EXPECT_EQ(answer.body, R"({"status":409,"title":"Conflict","detail":"WAV endpoint for request \")" + memory +
                             R"(\" is currently unavailable. The request is not in the \"succeeded\" state.","state":"queued"})");
  auto served = record<HttpServerImplBase::UtteranceRequest>(memory);
  // The server thread reads the record under its mutex.
  const auto setState = [&served](std::int32_t state, const std::string* wav = nullptr) {
    // State and data change under one lock, so the server never sees a succeeded request whose
    // data is not there yet.
    const std::lock_guard lock(served->mutex);
    served->state = state;
    if (wav != nullptr) served->wavData = *wav;
  };
  setState(HttpServerImplBase::ApiRequest::failed);
  EXPECT_EQ(str(json::parse(curl("GET", target).body).at("state")), "failed");
  // The length is given because the bytes contain NULs; without it the string would end after
  // RIFF.
  const std::string wav("RIFF\0\0\0\0WAVE-bytes", 17);
  setState(HttpServerImplBase::ApiRequest::succeeded, &wav);
  // The second round shows that serving the data does not use it up.
  for (int i = 0; i < 2; ++i) {
    answer = curl("GET", target);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.type, "audio/wav");
    EXPECT_EQ(answer.body, wav);
  }
  // A request for the audio device never has WAV data, so this is 404 even while it is queued,
  // where the memory request gave 409.
  answer = curl("GET", "/api/loqua/v1/speech-syntheses/" + device + "/wav");
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(str(json::parse(answer.body).at("detail")),
            "Speech synthesis request \"" + device + "\" or its WAV endpoint was not found.");
}

TEST_F(Endpoints, ATextAnalysisShowsItsMarkupOnlyOnceSucceeded) {
  const auto id = post("text-analyses", R"({"language":"ja_JP","text":"今日"})");
  auto answer = curl("GET", "/api/loqua/v1/text-analyses/" + id);
  EXPECT_EQ(answer.body, R"({"progress_percentage":0,"state":"queued","text":"今日","uuid":")" + id + R"("})");
  auto analysed = record<HttpServerImplBase::TextAnalysisRequest>(id);
  {
    // The server thread reads the record under its mutex.
    const std::lock_guard lock(analysed->mutex);
    analysed->analyzedText = "<plml/>";
    // Only the state is set, yet the answer below shows 100 percent: the progress of a succeeded
    // request follows from its state.
    analysed->state = HttpServerImplBase::ApiRequest::succeeded;
  }
  answer = curl("GET", "/api/loqua/v1/text-analyses/" + id);
  EXPECT_EQ(answer.body,
            R"({"progress_percentage":100,"state":"succeeded","text":"今日","uuid":")" + id + R"(","analyzed_text":"<plml/>"})");
  // Posted between the two analyses, so the list must skip it and still keep the order of posting.
  post("speech-syntheses", R"({"language":"ja_JP","text":"s"})");
  const auto second = post("text-analyses", R"({"language":"en_US","text":"b"})");
  const auto items = json::parse(curl("GET", "/api/loqua/v1/text-analyses").body).at("items").as_array();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(str(items[1].at("uuid")), second);
  // The first item has succeeded and has its markup, but the list leaves it out; only a read of
  // the single request shows it.
  EXPECT_FALSE(items[0].as_object().contains("analyzed_text"));
  EXPECT_EQ(curl("DELETE", "/api/loqua/v1/text-analyses/" + id).status, 204);
  EXPECT_EQ(curl("DELETE", "/api/loqua/v1/text-analyses/" + id).body,
            R"({"status":404,"title":"Not Found","detail":"Text analysis request \")" + id + R"(\" was not found."})");
}

TEST_F(Endpoints, AQueueOfAHundredUnfinishedRequestsRefusesWithAndWithoutForce) {
  // Filled directly through enqueueRequest, without a curl run for each request. All hundred
  // remain queued, so none of them is finished.
  for (int i = 0; i < 100; ++i) {
    auto queued = std::make_shared<HttpServerImplBase::TextAnalysisRequest>();
    queued->id = newRequestId();
    ASSERT_TRUE(server.enqueueRequest(queued, false));
  }
  // Forcing makes room only by dropping a finished request, and there is none, so both bodies get
  // the same refusal on both collections.
  for (const char* body : {R"({"language":"ja_JP","text":"a"})", R"({"language":"ja_JP","text":"a","force_enqueue":true})"}) {
    for (const char* collection : {"speech-syntheses", "text-analyses"}) {
      const auto answer = curl("POST", std::string("/api/loqua/v1/") + collection, body);
      EXPECT_EQ(answer.status, 409) << collection << body;
      EXPECT_EQ(answer.body, R"({"status":409,"title":"Conflict","detail":"Request queue is full"})");
    }
  }
  {
    // The server thread changes the queue under its mutex, each record under its own.
    const std::lock_guard queueLock(server.requestMutex);
    // Taken after the queue's mutex, which also keeps front() valid. Both locks end with the
    // block, before the next request needs the queue.
    const std::lock_guard lock(server.requests.front()->mutex);
    server.requests.front()->state = HttpServerImplBase::ApiRequest::failed;
  }
  // With one failed request in the queue, the forced post is accepted.
  EXPECT_EQ(curl("POST", "/api/loqua/v1/text-analyses", R"({"language":"ja_JP","text":"a","force_enqueue":true})").status, 201);
  const std::lock_guard queueLock(server.requestMutex);
  // One finished request went and the new one came, so the size is still 100 and not 101.
  EXPECT_EQ(server.requests.size(), 100u);
}

TEST_F(Endpoints, VoicesAreListedAndOneVoiceCarriesItsStylesAndCachedWeights) {
  server.setStyleWeights({1.0, 0.0, 0.25, 0.0, 0.0});
  // Only the two installed versions appear, each as an item of its own; mute is left out.
  auto answer = curl("GET", "/api/loqua/v1/voices");
  EXPECT_EQ(answer.body,
            R"({"items":[{"display_names":[{"language":"en_US","name":"YUNA"}],"languages":["ja_JP"],"voice_name":"yuna_ja_JP","voice_version":"1.0"},)"
            R"({"display_names":[{"language":"en_US","name":"YUNA"}],"languages":["ja_JP"],"voice_name":"yuna_ja_JP","voice_version":"2.0"}]})");
  const std::string one =
      R"({"display_names":[{"language":"en_US","name":"YUNA"}],"languages":["ja_JP"],"voice_name":"yuna_ja_JP","voice_version":"2.0",)"
      R"("default_style_weights":[1.000,0.000,0.250,0.000,0.000],"style_names":["Normal","Happy","Sad","Angry","Calm"]})";
  EXPECT_EQ(curl("GET", "/api/loqua/v1/voices/yuna_ja_JP/2.0").body, one);
  // The name is decoded, and a further path segment and a query after the version are ignored, so
  // the answer is the same as before.
  EXPECT_EQ(curl("GET", "/api/loqua/v1/voices/yuna%5Fja_JP/2.0/more?x=1").body, one);
  // The style weights are loaded once for both reads of version 2.0.
  EXPECT_EQ(server.loads.load(), 1) << "the second request reads the cache";
  const std::string notInstalled = "No installed voice has that name and version.";
  const std::string noVoice = "The path does not name a voice and its version.";
  // Names are case-sensitive, and a voice that is known but not installed gets the same answer as
  // an unknown one. A path without a version, or with nothing after the collection, gets the other
  // text.
  for (const auto& [target, detail] : std::vector<std::pair<std::string, std::string>>{
           {"/api/loqua/v1/voices/Yuna_ja_JP/2.0", notInstalled},
           {"/api/loqua/v1/voices/yuna_ja_JP", noVoice},
           {"/api/loqua/v1/voices/yuna_ja_JP/3.0", notInstalled},
           {"/api/loqua/v1/voices/mute_ja_JP/1.0", notInstalled},
           {"/api/loqua/v1/voices/", noVoice}}) {
    answer = curl("GET", target);
    EXPECT_EQ(answer.status, 404) << target;
    EXPECT_EQ(answer.body, R"({"status":404,"title":"Not Found","detail":")" + detail + R"("})") << target;
  }
  // The endpoint reports what was set here, so the test needs no sound hardware.
  server.setAudioDeviceInfo("Test Output", "Test Output");
  EXPECT_EQ(curl("GET", "/api/loqua/v1/audio-devices/default").body,
            R"({"device_name":"Test Output","device_type":"Test Output"})");
}

}  // namespace
}  // namespace loquen::test
