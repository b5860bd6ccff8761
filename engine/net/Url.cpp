/*
 * Escapes and unescapes text for URLs and form bodies, and joins URL pieces. encodeForm escapes
 * each name and value through percentEncode before it adds its own separators, and decodeForm
 * splits on those separators before it unescapes through percentDecode; that order lets a value
 * holding & or = come back whole. The functions keep no state and work byte by byte.
 */
#include "engine/net/Url.h"

namespace engine {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Gives -1 for anything but a hex digit, which is how percentDecode tells an escape from a stray
// percent sign.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that for bytes from 0x80 up the shift below still gives an index of 0 to
        // 15: 0xC3 becomes %C3.
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) {
            body.push_back('&');
        }
        body.append(percentEncode(name)).append("=").append(percentEncode(value));
    }
    return body;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // %2B gives 2 * 16 + 11 = 43, a plus sign. The loop moves past it, so it stays a plus
            // even where '+' means a blank.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

FormFields decodeForm(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        if (!pair.empty()) {
            // Only the first = splits the pair: a=b=c is the name a with the value b=c.
            const auto eq = pair.find('=');
            if (eq == std::string_view::npos) {
                fields.emplace_back(percentDecode(pair), std::string());
            } else {
                fields.emplace_back(percentDecode(pair.substr(0, eq)), percentDecode(pair.substr(eq + 1)));
            }
        }
        if (amp == std::string_view::npos) {
            break;
        }
        body.remove_prefix(amp + 1);
    }
    return fields;
}

std::string joinUrl(std::string_view base, std::string_view path) {
    // Slashes go from both sides first, so "a//" and "//b" give "a/b"; an empty path still leaves
    // a closing slash.
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::string url(base);
    url.push_back('/');
    url.append(path);
    return url;
}

}  // namespace engine
