#include "engine/JsonDocument.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// The library's messages start with "[json.exception.parse_error.101] ".
std::string_view WithoutTag(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        if (std::size_t close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return what;
}

std::string Cut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Never cut inside a UTF-8 sequence.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// Builds the document like the library's own DOM parser, with three
// differences: a depth limit, a message instead of an exception, and members
// of ordered objects appended through an index instead of the ordered map's
// linear search (which made an object of n members cost n squared).
template <typename Json>
class BoundedBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    static constexpr bool kOrdered = std::is_same_v<Json, nlohmann::ordered_json>;

    explicit BoundedBuilder(std::string& error) : error_(error) {}

    Json& root() { return root_; }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        Level& top = stack_.back();
        auto& members = top.value->template get_ref<typename Json::object_t&>();
        if constexpr (kOrdered) {
            // The ordered map is a vector of pairs underneath: append, and
            // find a repeated name through the index instead of a scan.
            auto [it, fresh] = top.index.try_emplace(name, members.size());
            if (fresh) {
                members.emplace_back(std::move(name), nullptr);
                pending_ = &members.back().second;
            } else {
                pending_ = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
            }
        } else {
            pending_ = &members[std::move(name)];
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) {
            error_ = fmt::format("number out of range at byte {} ('{}')", position, Cut(token, JsonDocument::kExcerptBytes));
        } else {
            error_ = Cut(WithoutTag(e.what()), 2 * JsonDocument::kExcerptBytes + 60);
        }
        return false;
    }

private:
    struct Level {
        Json* value;
        std::unordered_map<string_t, std::size_t> index;  // ordered objects only
    };

    // Where the next value goes: the root, the end of an array, or the
    // member just named.
    Json* Place(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *stack_.back().value;
        if (top.is_array()) {
            top.template get_ref<typename Json::array_t&>().push_back(std::move(value));
            return &top.template get_ref<typename Json::array_t&>().back();
        }
        *pending_ = std::move(value);
        return pending_;
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& empty) {
        if (static_cast<int>(stack_.size()) >= JsonDocument::kMaxDepth) {
            error_ = fmt::format("nested deeper than {} levels", JsonDocument::kMaxDepth);
            return false;
        }
        stack_.push_back(Level{Place(std::move(empty)), {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::string& error_;
    Json root_;
    Json* pending_ = nullptr;
    std::vector<Level> stack_;
};

template <typename Json>
std::optional<Json> ParseBounded(std::string_view text, std::string& error) {
    BoundedBuilder<Json> builder(error);
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            if (error.empty()) error = "not valid JSON";
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        // Out of memory, or a library fault the SAX interface does not report.
        error = Cut(WithoutTag(e.what()), 2 * JsonDocument::kExcerptBytes);
        return std::nullopt;
    }
    return std::move(builder.root());
}

template <typename Json>
std::string ExcerptOf(const Json& value) {
    if (value.is_string()) return "\"" + JsonDocument::ExcerptText(value.template get_ref<const std::string&>()) + "\"";
    // A long list is named by its size: printing it first would cost as much
    // as the document.
    if (value.is_array() && value.size() > 8) return fmt::format("a list of {} items", value.size());
    if (value.is_object() && value.size() > 8) return fmt::format("an object of {} members", value.size());
    return Cut(value.dump(-1, ' ', false, Json::error_handler_t::replace), JsonDocument::kExcerptBytes);
}

}  // namespace

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, std::string& error) {
    return ParseBounded<nlohmann::json>(text, error);
}

std::optional<nlohmann::ordered_json> JsonDocument::ParseOrdered(std::string_view text, std::string& error) {
    return ParseBounded<nlohmann::ordered_json>(text, error);
}

std::string JsonDocument::Excerpt(const nlohmann::json& value) { return ExcerptOf(value); }
std::string JsonDocument::Excerpt(const nlohmann::ordered_json& value) { return ExcerptOf(value); }
std::string JsonDocument::ExcerptText(std::string_view text) {
    // Control characters are shown escaped, so an excerpt never breaks its line.
    std::string shown;
    for (char c : text.substr(0, kExcerptBytes + 1)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') shown += "\\n";
        else if (c == '\r') shown += "\\r";
        else if (c == '\t') shown += "\\t";
        else if (byte < 0x20 || byte == 0x7f) shown += fmt::format("\\x{:02x}", byte);
        else shown += c;
    }
    return text.size() > kExcerptBytes ? Cut(shown, kExcerptBytes) : shown;
}

}  // namespace engine
