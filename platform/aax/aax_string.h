// AAX_CString: the text type that crosses our AAX interface layer (names, value texts, identifiers).
//
// A thin value type over std::string. Callers: host and plug-in threads alike; every operation that
// changes the text may allocate, so it is not for the audio thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AAX_CString {
public:
    AAX_CString() = default;
    AAX_CString(const char* text) : text_(text ? text : "") {}  // NOLINT: implicit like a C string
    AAX_CString(std::string text) : text_(std::move(text)) {}   // NOLINT

    const char* Get() const { return text_.c_str(); }
    const std::string& StdString() const { return text_; }
    uint32_t Length() const { return uint32_t(text_.size()); }
    bool Empty() const { return text_.empty(); }

    void Set(std::string_view text) { text_.assign(text.data(), text.size()); }
    void Clear() { text_.clear(); }
    void Append(std::string_view text) { text_.append(text.data(), text.size()); }
    // Keeps the first length characters.
    void Truncate(uint32_t length) {
        if (length < text_.size()) text_.resize(length);
    }
    // True when the text ends with suffix (and suffix is not empty).
    bool EndsWith(std::string_view suffix) const {
        return !suffix.empty() && text_.size() >= suffix.size() &&
               std::string_view(text_).substr(text_.size() - suffix.size()) == suffix;
    }

    bool operator==(const AAX_CString& other) const { return text_ == other.text_; }
    bool operator!=(const AAX_CString& other) const { return text_ != other.text_; }

private:
    std::string text_;
};
