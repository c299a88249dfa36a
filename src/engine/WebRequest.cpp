/*
 * Collects the settings of one HTTP request, copies them to a curl easy handle in Send and gathers
 * the reply. Send passes the request to WebRequests, whose Poll drives curl; curl then calls
 * OnHeader and OnBody with the data as it arrives. When the transfer ends, Poll calls Finish,
 * which turns curl's code and the HTTP status into a result, and then runs the completion. `sent_`
 * closes the headers and body to changes, and `result_` leaving InProgress is what makes the
 * request done.
 */
#include "engine/WebRequest.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

#include "engine/Log.h"
#include "engine/WebRequests.h"

namespace engine {
namespace {

bool SameWithoutCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from `b` as `a` has.
    // The characters are taken as unsigned since std::tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Line ends are cut at the back only: curl hands over header lines with their CR LF still on.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Query strings can carry tokens; log lines name the address without them.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Make(std::string method, std::string url) {
    return std::make_shared<WebRequest>(Key{}, std::move(method), std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return Make("GET", std::move(url)); }

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = Make("POST", std::move(url));
    request->SetBody(std::move(body));
    if (!contentType.empty()) request->SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

WebRequest::WebRequest(Key, std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    // The driver holds a reference while the request runs, so the easy handle
    // is never attached to the multi handle here.
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    // Freed after the easy handle, which points at this list without copying it. A request never
    // sent has a null list, which curl accepts.
    curl_slist_free_all(headerList_);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) {
        Log::Errorf("web request {}: header \"{}\" set after Send; ignored", WithoutQuery(url_), name);
        return;
    }
    // A NUL counts as a break too: the header goes to curl as a C string, which would end there.
    auto breaksLine = [](std::string_view s) { return s.find_first_of("\r\n", 0) != std::string_view::npos ||
                                                      s.find('\0') != std::string_view::npos; };
    if (name.empty() || breaksLine(name) || breaksLine(value) || name.find(':') != std::string::npos) {
        // Only the name up to its first line break is logged, so the entry stays on one line and
        // the value stays out of the log.
        Log::Errorf("web request {}: refused header \"{}\" (empty name, ':' in the name, or a line break)",
                    WithoutQuery(url_), Trim(name.substr(0, name.find_first_of("\r\n"))));
        return;
    }
    for (auto& [existing, existingValue] : requestHeaders_) {
        // Setting a name again replaces the value but keeps the first spelling and position, so
        // each name is sent once.
        if (SameWithoutCase(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetBody(std::string body) {
    if (sent_) {
        Log::Errorf("web request {}: body set after Send; ignored", WithoutQuery(url_));
        return;
    }
    requestBody_ = std::move(body);
}

void WebRequest::SetTimeout(double seconds) { timeoutSeconds_ = seconds > 0 ? seconds : 0; }

void WebRequest::SetCompletion(Completion completion) { completion_ = std::move(completion); }

// A start that fails shows in the return value and in `result_`, not through the completion, which
// runs only from Poll.
bool WebRequest::Send() {
    if (sent_) {
        Log::Errorf("web request {} {} sent twice; make a new request instead", method_, WithoutQuery(url_));
        return false;
    }
    // Set before anything can fail, so a request whose start failed cannot be sent again either.
    sent_ = true;
    curl_global_init(CURL_GLOBAL_DEFAULT);  // counted by curl; cheap after the first
    CURL* easy = curl_easy_init();
    if (!easy) {
        error_ = "could not create a curl handle";
        result_ = Result::ConnectionError;
        Log::Errorf("web request {} {} failed: {}", method_, WithoutQuery(url_), error_);
        return false;
    }
    easy_ = easy;
    errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
    // An empty buffer tells Finish that curl left no detail of its own.
    errorBuffer_[0] = '\0';

    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Keeps curl from using signals for time-outs, which would act on the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secureRedirectsOnly_ ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // A proxy from the environment never serves this machine's own addresses.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // 2.5 seconds becomes 2500 ms; at 0 the option is left alone.
    if (timeoutSeconds_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_ * 1000.0));

    if (method_ == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else {
        // Replaces only the method word; a body set below still travels as it would for a POST.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    // A POST with no body still sets a size of 0, or curl would ask its read callback for the
    // data.
    if (method_ == "POST" || !requestBody_.empty()) {
        // Curl keeps this pointer rather than a copy, so `requestBody_` must not change until the
        // transfer ends; the `sent_` test in SetBody sees to that. The explicit size lets the body
        // hold NUL bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    }

    for (const auto& [name, value] : requestHeaders_) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // Curl copies the text, so `line` may go out of scope.
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // Servers that ignore "100-continue" would stall every larger POST by a second.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);

    return WebRequests::Start(shared_from_this());
}

void WebRequest::Abort() {
    // An unsent request can still be sent afterwards, and one that has ended keeps its result.
    if (!sent_ || isDone()) return;
    WebRequests::Stop(*this);
    MarkAborted();
}

void WebRequest::MarkAborted() {
    result_ = Result::Aborted;
    error_ = "Request aborted";
    // Also releases whatever the callback captured.
    completion_ = nullptr;
}

std::string WebRequest::EscapeURL(std::string_view text) {
    constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes above 127 give table indexes from 0 to 15 below. For example "a
        // b&é" in UTF-8 becomes "a+b%26%c3%a9".
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            out += '+';
        } else if (byte < 32 || byte > 126 || kEscaped.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// A header that came without a value gives an empty string, an absent one nullopt.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders_)
        if (SameWithoutCase(key, name)) return value;
    return std::nullopt;
}

// Poll calls this once the easy handle has left the multi handle. Curl's code outranks the status:
// a 200 whose body breaks off midway is a ConnectionError, with `responseCode_` still 200.
void WebRequest::Finish(int curlCode) {
    CURL* easy = static_cast<CURL*>(easy_);
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    responseCode_ = code;
    if (curlCode != CURLE_OK) {
        result_ = Result::ConnectionError;
        const char* reason = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        error_ = errorBuffer_[0] ? fmt::format("{}: {}", reason, Trim(errorBuffer_.get())) : reason;
        Log::Errorf("web request {} {} failed: {}", method_, WithoutQuery(url_), error_);
    } else if (responseCode_ >= 400) {
        result_ = Result::ProtocolError;
        // The status line is kept whole, such as "HTTP/1.1 404 Not Found"; the bare number stands
        // in when there is none.
        error_ = statusLine_.empty() ? fmt::format("HTTP {}", responseCode_) : statusLine_;
    } else {
        result_ = Result::Success;
    }
}

// Curl delivers the body in pieces, so each is appended. Returning any count other than the one
// received would make curl fail the transfer.
std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<WebRequest*>(self)->body_.append(data, size * count);
    return size * count;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // Each response of a redirect chain (and an interim 100) starts over.
        request->statusLine_ = std::string(line);
        // After a 302 that leads to a 200, only the headers of the 200 remain.
        request->responseHeaders_.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        // Splits at the first colon, so "Time: 10:20" gives "Time" and "10:20". The blank line
        // that closes the headers has no colon and is dropped.
        request->responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                               std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

}  // namespace engine
