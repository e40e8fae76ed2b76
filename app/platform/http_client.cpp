/*
 * Runs one blocking libcurl transfer per call. Both get and download go through perform, which
 * checks the address, sets the options and lets curl call onHeader, onBody and onProgress with a
 * shared Transfer. These fill the reply or the file, and the last two can stop the transfer by
 * their return value. Afterwards perform turns curl's result and the state in Transfer into an
 * outcome.
 */
#include "app/platform/http_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace loquen {

namespace HttpClientImpl {

// Lives on perform's stack for one transfer; a null file sends the body to memory, and the
// pointers aren't owned.
struct Transfer {
  HttpReply* reply = nullptr;
  const HttpRequest* request = nullptr;
  std::FILE* file = nullptr;
  HttpProgress* progress = nullptr;
  bool tooLong = false;
  bool writeFailed = false;
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto length = size * count;
  const juce::String line = juce::String::fromUTF8(data, static_cast<int>(length)).trim();
  if (line.startsWithIgnoreCase("HTTP/")) {
    transfer.reply->headers.clear();  // a new reply (after a redirect) starts
  } else if (line.containsChar(':')) {
    transfer.reply->headers.set(line.upToFirstOccurrenceOf(":", false, false).trim(),
                                line.fromFirstOccurrenceOf(":", false, false).trim());
  }
  return length;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto length = size * count;
  // Returning fewer bytes than were offered makes curl end the transfer.
  if (transfer.progress != nullptr && transfer.progress->cancel.load()) return 0;
  if (transfer.file != nullptr) {
    if (std::fwrite(data, 1, length, transfer.file) != length) {
      transfer.writeFailed = true;
      return 0;
    }
  } else {
    // Tested before appending, so the body never grows past the cap: with a cap of 1000 and 900
    // bytes held, a block of 100 fits and one of 101 ends the transfer.
    if (static_cast<std::int64_t>(transfer.reply->body.getSize() + length) > transfer.request->maxBodyBytes) {
      transfer.tooLong = true;
      return 0;
    }
    transfer.reply->body.append(data, length);
  }
  if (transfer.progress != nullptr) transfer.progress->downloaded += static_cast<std::int64_t>(length);
  return length;
}

int onProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.progress != nullptr) {
    // curl gives 0 while the length is unknown; the counter then keeps its value.
    if (total > 0) transfer.progress->total = static_cast<std::int64_t>(total);
    // curl also calls this while no data arrives, so a cancel takes effect during connecting or a
    // stall too.
    if (transfer.progress->cancel.load()) return 1;
  }
  return 0;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

HttpReply perform(const HttpRequest& request, std::FILE* file, HttpProgress* progress) {
  // A local static, so curl's global setup runs once, before the first handle, even with several
  // threads calling.
  static CurlGlobal global;
  HttpReply reply;
  if (!HttpClient::isAllowedAddress(request.url)) {
    reply.outcome = HttpOutcome::refused;
    return reply;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{curl_easy_init(), curl_easy_cleanup};
  if (curl == nullptr) return reply;
  auto* handle = curl.get();

  curl_slist* headerList = nullptr;
  for (const auto& line : juce::StringArray::fromLines(request.extraHeaders))
    if (line.isNotEmpty()) headerList = curl_slist_append(headerList, line.toRawUTF8());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{headerList, curl_slist_free_all};

  Transfer transfer;
  transfer.reply = &reply;
  transfer.request = &request;
  transfer.file = file;
  transfer.progress = progress;

  const auto url = request.url.toStdString();
  // Rounded up to whole seconds, as 1500 ms gives 2; at least 1, because 0 would switch the
  // silence limit off.
  const auto timeoutSeconds = static_cast<long>(juce::jmax(1, (request.connectTimeoutMs + 999) / 1000));
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https,http");
  // Redirects are followed inside curl without another isAllowedAddress call, so this option is
  // what holds them to https.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  // Silence for as long as the connect time-out ends the request.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  const auto caPath = request.caFile.getFullPathName().toStdString();
  if (request.caFile != juce::File()) curl_easy_setopt(handle, CURLOPT_CAINFO, caPath.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024L);
  // Ends early when the announced length is over the cap; onBody covers replies that announce
  // none.
  if (file == nullptr) curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));

  const auto code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  reply.status = static_cast<int>(status);
  curl_off_t length = -1;
  curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  reply.announcedLength = static_cast<std::int64_t>(length);

  // The order matters: a failed file write comes back from curl as a general write error, so its
  // flag is asked before the status. An error status such as 404 still counts as ok. Status 0
  // means that no reply began, so a cancel or time-out gives connectFailed before the status line
  // and bodyFailed after it.
  if (code == CURLE_OK) {
    reply.outcome = HttpOutcome::ok;
  } else if (transfer.writeFailed) {
    reply.outcome = HttpOutcome::fileFailed;
  } else if (status == 0 || code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
             code == CURLE_SSL_CONNECT_ERROR || code == CURLE_PEER_FAILED_VERIFICATION ||
             code == CURLE_SSL_CACERT_BADFILE || code == CURLE_UNSUPPORTED_PROTOCOL) {
    reply.outcome = HttpOutcome::connectFailed;
  } else {
    reply.outcome = HttpOutcome::bodyFailed;
  }
  return reply;
}

}  // namespace HttpClientImpl

juce::String HttpReply::getHeader(const juce::String& name) const {
  return headers.getValue(name, {});  // StringPairArray compares keys ignoring case
}

bool HttpClient::isAllowedAddress(const juce::String& url) {
  if (url.startsWithIgnoreCase("https://")) return true;
  if (!url.startsWithIgnoreCase("http://")) return false;
  const auto rest = url.substring(7);
  const auto authority = rest.upToFirstOccurrenceOf("/", false, false);
  // In name:word@host the text before the first colon isn't the host, so such an authority is
  // refused.
  if (authority.containsChar('@')) return false;
  juce::String host;
  // An IPv6 host contains colons itself, so [::1]:8080 is cut at the bracket and gives ::1.
  if (authority.startsWithChar('['))
    host = authority.substring(1).upToFirstOccurrenceOf("]", false, false);
  else
    host = authority.upToFirstOccurrenceOf(":", false, false);
  return host == "127.0.0.1" || host == "::1";
}

HttpReply HttpClient::get(const HttpRequest& request) { return HttpClientImpl::perform(request, nullptr, nullptr); }

HttpReply HttpClient::download(const HttpRequest& request, const juce::File& target, HttpProgress& progress) {
  // Checked before fopen, which would otherwise create or empty the target for a refused address.
  if (!isAllowedAddress(request.url)) {
    HttpReply reply;
    reply.outcome = HttpOutcome::refused;
    return reply;
  }
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file{
      std::fopen(target.getFullPathName().toRawUTF8(), "wb"), std::fclose};
  if (file == nullptr) {
    HttpReply reply;
    reply.outcome = HttpOutcome::fileFailed;
    return reply;
  }
  auto reply = HttpClientImpl::perform(request, file.get(), &progress);
  // Closing flushes buffered bytes, so a full disk may show only here; release keeps the
  // unique_ptr from closing the file twice, and an earlier failure keeps its outcome.
  if (std::fclose(file.release()) != 0 && reply.outcome == HttpOutcome::ok) reply.outcome = HttpOutcome::fileFailed;
  return reply;
}

}  // namespace loquen
