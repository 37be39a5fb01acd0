// The error answers' texts by status.
#include "httpserver/answer_texts.h"

#include "httpserver/http_request.h"

namespace httpserver::texts {

// Builds "<status> <text>": 404 gives "404 " and kNotFound's text. Statuses without their own text
// take reasonPhrase's, so 500 gives "500 Internal Server Error"; a status it does not know ends in
// a bare space.
std::string errorText(int status) {
  const char* text = nullptr;
  switch (status) {
    case 400: text = kBadRequest; break;
    case 404: text = kNotFound; break;
    case 405: text = kMethodNotAllowed; break;
    case 408: text = kRequestTimeout; break;
    case 411: text = kLengthRequired; break;
    case 413: text = kTooLarge; break;
    case 421: text = kMisdirected; break;
    case 431: text = kHeadTooLarge; break;
    case 503: text = kBusy; break;
    default: text = reasonPhrase(status); break;
  }
  return std::to_string(status) + " " + text;
}

}  // namespace httpserver::texts
