#pragma once

// Runs tests/support/web_service_standin.py on loopback for one test: fresh
// random reply keys, a control file the test changes between requests and
// the server's request log.

#include "voices/ostrel_api_client.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace loquen::test {

class WebServiceStandin {
 public:
  explicit WebServiceStandin(bool tls = false) {
    folder = juce::File::createTempFile("standin");
    folder.createDirectory();
    filesFolder = folder.getChildFile("files");
    filesFolder.createDirectory();
    for (int i = 0; i < OstrelApiClient::replyKeyCount; ++i) {
      juce::MemoryBlock key(32);
      juce::Random::getSystemRandom().fillBitsRandomly(key.getData(), key.getSize());
      keys.add(juce::String::toHexString(key.getData(), static_cast<int>(key.getSize()), 0));
    }
    control = new juce::DynamicObject;
    juce::Array<juce::var> keyList;
    for (const auto& key : keys) keyList.add(key);
    control->setProperty("keys", keyList);
    writeControl();
    juce::StringArray command{"python3", scriptPath(), "--root", filesFolder.getFullPathName(), "--control",
                              controlFile().getFullPathName(), "--log", logFile().getFullPathName()};
    if (tls) {
      makeCertificate();
      command.addArray(juce::StringArray{"--cert", folder.getChildFile("server.pem").getFullPathName(), "--key",
                                         folder.getChildFile("server.key").getFullPathName()});
    }
    if (!process.start(command, juce::ChildProcess::wantStdOut)) {
      ADD_FAILURE() << "python3 is missing (scripts/setup.sh installs it)";
      return;
    }
    juce::String firstLine;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (!firstLine.containsChar('\n') && juce::Time::getMillisecondCounter() < deadline) {
      char c = 0;  // one byte at a time: the pipe read blocks until it fills the buffer
      if (process.readProcessOutput(&c, 1) <= 0) break;
      firstLine += juce::String::charToString(static_cast<juce::juce_wchar>(c));
    }
    port = firstLine.trim().getIntValue();
    if (port <= 0) ADD_FAILURE() << "the stand-in did not start: " << firstLine;
  }

  ~WebServiceStandin() {
    process.kill();
    folder.deleteRecursively();
  }

  juce::String origin() const { return juce::String(tlsOn() ? "https" : "http") + "://127.0.0.1:" + juce::String(port); }
  juce::String apiBase() const { return origin() + "/api/v1"; }

  void set(const juce::String& key, const juce::var& value) {
    control->setProperty(key, value);
    writeControl();
  }
  void setFault(const juce::String& pathPrefix, const juce::String& fault) {
    faults->setProperty(pathPrefix, fault);
    control->setProperty("faults", juce::var(faults.get()));
    writeControl();
  }
  void clearFaults() {
    faults = new juce::DynamicObject;
    control->setProperty("faults", juce::var(faults.get()));
    writeControl();
  }

  // A client set up for this server.
  void configure(OstrelApiClient& client) const {
    client.setBaseUrl(apiBase());
    client.setReplyKeys(keys);
    if (tlsOn()) client.setCaFile(caFile());
  }

  // The logged requests, oldest first.
  juce::Array<juce::var> requests() const {
    juce::Array<juce::var> out;
    for (const auto& line : juce::StringArray::fromLines(logFile().loadFileAsString()))
      if (line.isNotEmpty()) out.add(juce::JSON::parse(line));
    return out;
  }
  static juce::String header(const juce::var& request, const juce::String& name) {
    if (auto* headers = request["headers"].getDynamicObject())
      for (const auto& property : headers->getProperties())
        if (property.name.toString().equalsIgnoreCase(name)) return property.value.toString();
    return {};
  }
  static bool hasHeader(const juce::var& request, const juce::String& name) {
    if (auto* headers = request["headers"].getDynamicObject())
      for (const auto& property : headers->getProperties())
        if (property.name.toString().equalsIgnoreCase(name)) return true;
    return false;
  }

  juce::File caFile() const { return folder.getChildFile("ca.pem"); }

  juce::StringArray keys;
  juce::File folder;
  juce::File filesFolder;
  int port = 0;

 private:
  bool tlsOn() const { return folder.getChildFile("server.pem").existsAsFile(); }
  juce::File controlFile() const { return folder.getChildFile("control.json"); }
  juce::File logFile() const { return folder.getChildFile("requests.jsonl"); }
  void writeControl() {
    const auto temporary = folder.getChildFile("control.json.tmp");
    temporary.replaceWithText(juce::JSON::toString(juce::var(control.get())));
    temporary.moveFileTo(controlFile());
  }
  static juce::String scriptPath() {
    return juce::SystemStats::getEnvironmentVariable("PLLOQUEN2_SOURCE_DIR", ".") +
           "/tests/support/web_service_standin.py";
  }
  void makeCertificate() {
    const auto run = [this](const juce::String& command) {
      const auto full = "cd '" + folder.getFullPathName() + "' && " + command + " >/dev/null 2>&1";
      if (std::system(full.toRawUTF8()) != 0) ADD_FAILURE() << "openssl failed: " << command;
    };
    run("openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA");
    run("openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1");
    run("printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && openssl x509 -req -in server.csr -CA ca.pem "
        "-CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile ext.cnf");
  }

  juce::DynamicObject::Ptr control;
  juce::DynamicObject::Ptr faults{new juce::DynamicObject};
  juce::ChildProcess process;
};

}  // namespace loquen::test
