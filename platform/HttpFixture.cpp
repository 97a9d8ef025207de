/*
 * Replays scripted answers in place of the network. Install reads them into lists keyed by URL
 * path and registers Answer as the simulator, so Http::Get then calls Answer with each URL. Answer
 * logs the URL and picks the path's next entry. All of it shares the state behind F(), which the
 * dump section reads too.
 */
#include "platform/HttpFixture.h"

#include <map>
#include <memory>

#include "platform/FileIO.h"
#include "platform/Harness.h"
#include "platform/Http.h"
#include "platform/Json.h"

namespace plk {

namespace {
struct Answer {
  bool offline = false;
  // Wins over `offline` when both are set, since Answer tests it first.
  bool silent = false;
  long status = 200;
  std::string body;
};
struct FixtureState {
  std::map<std::string, std::vector<Answer>> answers;
  std::map<std::string, size_t> served;
  std::vector<std::string> requests;
};
FixtureState& F() {
  static FixtureState f;
  return f;
}

std::string PathOf(const std::string& url) {
  size_t scheme = url.find("://");
  size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (start == std::string::npos) return "/";
  size_t end = url.find_first_of("?#", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::optional<HttpResult> Answer(const std::string& url) {
  FixtureState& f = F();
  // Logged before the lookup, so requests without a scripted answer show up too.
  f.requests.push_back(url);
  std::string path = PathOf(url);
  HttpResult r;
  auto it = f.answers.find(path);
  if (it == f.answers.end() || it->second.empty()) {
    r.networkError = true;
    r.error = "Could not connect to the server";
    return r;
  }
  size_t& next = f.served[path];
  // With two answers, requests use index 0, 1, 1 and so on. The elaborated `struct Answer` is
  // needed because the function of the same name hides the type.
  const struct Answer& a = it->second[std::min(next, it->second.size() - 1)];
  ++next;
  if (a.silent) return std::nullopt;
  if (a.offline) {
    r.networkError = true;
    r.error = "Could not connect to the server";
    return r;
  }
  r.status = a.status;
  r.body = a.body;
  if (a.status >= 400) {
    r.httpError = true;
    r.error = "HTTP/1.1 " + std::to_string(a.status);
  }
  return r;
}
}  // namespace

// Needs a non-null `error`, which is written on failure.
bool HttpFixture::Install(const std::string& path, std::string* error) {
  auto text = FileIO::ReadText(path);
  if (!text) return *error = "cannot read " + path, false;
  std::string why;
  auto doc = Json::Parse(*text, &why);
  if (!doc) return *error = path + ": " + why, false;
  const Json* list = doc->Find("answers");
  if (!list || !list->isArray()) return *error = path + ": answers: expected an array", false;
  // Failures above leave an earlier fixture in place. A bad entry below leaves no simulator
  // installed, as that happens only after the loop.
  Reset();
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& a = (*list)[i];
    const Json* p = a.Find("path");
    if (!a.isObject() || !p || !p->isString()) {
      *error = path + ": answers[" + std::to_string(i) + "].path: expected a text";
      return false;
    }
    struct Answer ans;
    if (const Json* v = a.Find("offline")) ans.offline = v->isBool() && v->asBool();
    if (const Json* v = a.Find("silent")) ans.silent = v->isBool() && v->asBool();
    // A status that is not an integer keeps the default 200.
    if (const Json* v = a.Find("status"); v && v->isInt()) ans.status = static_cast<long>(v->asInt());
    if (const Json* v = a.Find("body")) ans.body = v->isString() ? v->asString() : v->Dump();
    F().answers[p->asString()].push_back(std::move(ans));
  }
  Http::SetSimulator(Answer);
  Harness::AddDumpSection("http", [] {
    // Built at dump time, so it lists the requests made up to then.
    Json reqs = Json::Array();
    for (const std::string& u : F().requests) reqs.push_back(u);
    Json d = Json::Object();
    d.Set("requests", std::move(reqs));
    return d;
  });
  return true;
}

const std::vector<std::string>& HttpFixture::Requests() { return F().requests; }

void HttpFixture::Reset() {
  F() = FixtureState{};
  Http::SetSimulator(nullptr);
}

}  // namespace plk
