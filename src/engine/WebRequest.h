#pragma once
// One HTTP request, driven by curl's multi interface from the frame loop: it
// never blocks and uses no thread of ours. Build it, set headers, body and
// time-out, Send, then read the outcome once `isDone()` holds, or let the
// completion callback tell you.
//
//   auto request = engine::WebRequest::Get(url);
//   request->SetTimeout(10);
//   request->SetCompletion([](engine::WebRequest& r) { if (r.succeeded()) Use(r.text()); });
//   request->Send();
//
// A sent request is kept alive by the driver (WebRequests) until it ends, so
// the caller may drop its handle. Only http and https are spoken, redirects
// included, so an address that came from a downloaded document cannot read
// local files.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct curl_slist;

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Key {};  // only the factories make requests, so each is shared-owned

public:
    enum class Result {
        InProgress,       // not sent, or sent and not ended
        Success,          // a response with a status below 400
        ConnectionError,  // no response: refused, unreachable, timed out, bad address
        ProtocolError,    // a response with a status of 400 or more
        Aborted,
    };
    using Header = std::pair<std::string, std::string>;
    using Completion = std::function<void(WebRequest&)>;

    // Any method ("PUT", "DELETE", ...); the body, when set, is sent with it.
    static std::shared_ptr<WebRequest> Make(std::string method, std::string url);
    static std::shared_ptr<WebRequest> Get(std::string url);
    // An empty `contentType` leaves curl's form type in place.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType = {});

    // The form encoding of a query value: a space becomes '+'; control
    // bytes, bytes above 126 (each byte of a UTF-8 character) and the
    // characters @&;:<>=?"'/\!#%+$,{}|^[]` become '%' and two lower-case hex
    // digits; everything else, dots and dashes included, is kept. Curl's
    // curl_easy_escape is not this encoding: it writes upper-case digits,
    // escapes a space as %20 and also escapes characters such as ( ) * ~
    // that this one keeps, so the service would see different text.
    static std::string EscapeURL(std::string_view text);

    WebRequest(Key, std::string method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Before Send. A header whose name or value holds a line break (or a
    // name with ':') is refused with an error line: it would forge headers.
    void SetRequestHeader(std::string name, std::string value);
    void SetBody(std::string body);
    // The whole request, connection included; 0 waits as long as curl does.
    void SetTimeout(double seconds);
    // Follows redirects to https addresses only (a redirect elsewhere fails
    // the request): for requests whose headers carry a secret, which curl
    // would otherwise send again, in clear, to an http address.
    void SetSecureRedirectsOnly(bool secureOnly) { secureRedirectsOnly_ = secureOnly; }
    // Runs once when the request ends by itself (success or failure), from
    // the frame loop; not after Abort.
    void SetCompletion(Completion completion);

    // False (with an error line) when sent before.
    bool Send();
    // Ends a running request at once: isDone, result Aborted.
    void Abort();

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    bool succeeded() const { return result_ == Result::Success; }
    // 0 when no response came.
    long responseCode() const { return responseCode_; }
    // The response body (what arrived, for a failed request).
    const std::string& text() const { return body_; }
    // Empty on success; curl's reason for a connection error, the status line
    // for a protocol error.
    const std::string& error() const { return error_; }
    // Headers of the final response (after redirects), in the order received.
    const std::vector<Header>& responseHeaders() const { return responseHeaders_; }
    // The first header of that name, compared without case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

private:
    friend class WebRequests;

    void Finish(int curlCode);
    void MarkAborted();
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::vector<Header> requestHeaders_;
    double timeoutSeconds_ = 0;
    bool secureRedirectsOnly_ = false;
    Completion completion_;

    void* easy_ = nullptr;  // CURL*, kept out of this header
    curl_slist* headerList_ = nullptr;
    bool sent_ = false;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string statusLine_;
    std::string body_;
    std::string error_;
    std::vector<Header> responseHeaders_;
    std::unique_ptr<char[]> errorBuffer_;
};

}  // namespace engine
