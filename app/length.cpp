#include "app/length.h"

#include <algorithm>
#include <cstddef>

#include "platform/utf16.h"
#include "text/messages.h"

namespace {

constexpr std::int64_t kLongest = 2147483647;

// A line as the length's forms read it: the full-width forms of ASCII (U+FF01-U+FF5E) as
// ASCII, and every white space, the ideographic space among them, as ' '.
std::u16string normalized(const std::string& line) {
    // A byte that starts no UTF-8 sequence is U+FFFD, which no form of a length holds.
    std::u16string text = utf16FromUtf8(line);
    for (char16_t& c : text) {
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<char16_t>(c - 0xFF01 + u'!');
        } else if (c == u'\u3000' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' ||
                   c == u'\r') {
            c = u' ';
        }
    }
    return text;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::size_t pastSpaces(const std::u16string& t, std::size_t i) {
    while (i < t.size() && t[i] == u' ') {
        ++i;
    }
    return i;
}

// Reads the digits at `*i` into `*value`, which stops growing once it is past any length;
// false where there is no digit.
bool readNumber(const std::u16string& t, std::size_t* i, std::int64_t* value, std::size_t* digits) {
    *value = 0;
    *digits = 0;
    for (; *i < t.size() && isDigit(t[*i]); ++*i, ++*digits) {
        *value = std::min<std::int64_t>(*value * 10 + (t[*i] - u'0'), kLongest + 1);
    }
    return *digits > 0;
}

// "10:00" (minutes and seconds) or "1:30:00" (hours too); each part after the first of one
// or two digits below 60.
bool readClock(const std::u16string& t, std::int64_t* total) {
    std::size_t i = 0;
    std::int64_t parts[3] = {0, 0, 0};
    int count = 0;
    for (;;) {
        std::size_t digits = 0;
        if (count == 3 || !readNumber(t, &i, &parts[count], &digits) ||
            (count > 0 && (digits > 2 || parts[count] >= 60))) {
            return false;
        }
        ++count;
        if (i == t.size()) {
            break;
        }
        if (t[i] != u':') {
            return false;
        }
        ++i;
    }
    if (count < 2) {
        return false;
    }
    *total = count == 2 ? parts[0] * 60 + parts[1] : (parts[0] * 60 + parts[1]) * 60 + parts[2];
    return true;
}

// Seconds alone ("600"), or numbers with units, larger units first, each once: "1時間30分",
// "10分", "90秒", "1時間 5秒".
bool readUnits(const std::u16string& t, std::int64_t* total) {
    struct Unit {
        std::u16string name;
        std::int64_t seconds;
    };
    const Unit units[] = {{u"時間", 3600}, {u"分", 60}, {u"秒", 1}};
    std::size_t i = 0;
    std::size_t next = 0;  // the first unit still allowed
    *total = 0;
    while ((i = pastSpaces(t, i)) < t.size()) {
        std::int64_t value = 0;
        std::size_t digits = 0;
        if (!readNumber(t, &i, &value, &digits)) {
            return false;
        }
        i = pastSpaces(t, i);
        if (i == t.size()) {
            // A number without a unit is seconds, but only on its own.
            *total = value;
            return next == 0;
        }
        std::size_t u = next;
        while (u < 3 && t.compare(i, units[u].name.size(), units[u].name) != 0) {
            ++u;
        }
        if (u == 3) {
            return false;
        }
        *total += value * units[u].seconds;
        i += units[u].name.size();
        next = u + 1;
    }
    return true;
}

}  // namespace

LengthAnswer dropReadLength(const std::string& line, std::int32_t* seconds) {
    std::u16string text = normalized(line);
    const std::size_t start = pastSpaces(text, 0);
    std::size_t end = text.size();
    while (end > start && text[end - 1] == u' ') {
        --end;
    }
    text = text.substr(start, end - start);
    if (text.empty()) {
        return LengthAnswer::Empty;
    }
    std::int64_t total = 0;
    const bool read =
        text.find(u':') != std::u16string::npos ? readClock(text, &total) : readUnits(text, &total);
    if (!read) {
        return LengthAnswer::NotALength;
    }
    if (total == 0) {
        return LengthAnswer::Zero;
    }
    if (total > kLongest) {
        return LengthAnswer::TooLong;
    }
    *seconds = static_cast<std::int32_t>(total);
    return LengthAnswer::Accepted;
}

void dropExplainAnswer(LengthAnswer answer) {
    switch (answer) {
        case LengthAnswer::Empty:
            msgDropNoSeconds();
            break;
        case LengthAnswer::NotALength:
            msgDropNotALength();
            break;
        case LengthAnswer::Zero:
            msgDropLengthZero();
            break;
        case LengthAnswer::TooLong:
            msgDropLengthTooLong();
            break;
        case LengthAnswer::Accepted:
            break;
    }
}
