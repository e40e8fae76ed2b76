#pragma once

// HTTP Basic credentials of a request, checked against the API password.

#include "settings/api_password.h"
#include "server/http_server.h"

#include <string>
#include <string_view>

namespace loquen {

// Decodes Base64 (RFC 4648 alphabet) leniently: four characters give three
// bytes; decoding stops at the first "=" or at the first character outside
// the alphabet; a last group of two or three characters gives one or two
// bytes, a last single character nothing.
std::string decodeBase64Lenient(std::string_view text);

// The user name and password of an "Authorization" value ("Basic " in any
// letter case, then Base64 of user ":" password). False when the value has
// another scheme or the decoded text holds no ":".
bool parseBasicCredentials(std::string_view headerValue, std::string& userName, std::string& password);

// True when the request carries Basic credentials that the settings accept.
bool checkBasicAuthorization(ApiPasswordStore& settings, const HttpServer::Request& request);

}  // namespace loquen
