#include "app/length.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/utf16.h"
#include "text/messages.h"

namespace {

constexpr std::int64_t kLongest = 2147483647;

// A line as the length's forms read it: the full-width forms of ASCII (U+FF01-U+FF5E) as
// ASCII, letters in lower case, and every white space, the ideographic space among them,
// as ' '.
std::u16string normalized(const std::string& line) {
    // A byte that starts no UTF-8 sequence is U+FFFD, which no form of a length holds.
    std::u16string text = utf16FromUtf8(line);
    for (char16_t& c : text) {
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<char16_t>(c - 0xFF01 + u'!');
        }
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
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

// A length summed exactly: whole seconds, and the decimal digits of a second past them.
struct Sum {
    std::int64_t whole = 0;
    std::vector<int> fraction;  // tenths first
};

// A number as typed, "90" or "1.5": its whole part (which stops growing once it is past any
// length) and the digits after its point.
struct Number {
    std::int64_t whole = 0;
    std::u16string fraction;
};

bool readDecimal(const std::u16string& t, std::size_t* i, Number* n) {
    std::size_t digits = 0;
    if (!readNumber(t, i, &n->whole, &digits)) {
        return false;
    }
    if (*i + 1 < t.size() && t[*i] == u'.' && isDigit(t[*i + 1])) {
        for (++*i; *i < t.size() && isDigit(t[*i]); ++*i) {
            n->fraction += t[*i];
        }
    }
    return true;
}

// Adds `n` units of `unit` seconds to `*sum`. The fraction is multiplied digit by digit, so
// that no number of digits after the point overflows, nor loses the one that is not 0.
void add(Sum* sum, const Number& n, std::int64_t unit) {
    sum->whole += n.whole * unit;
    std::vector<int> part(n.fraction.size());
    std::int64_t carry = 0;
    for (std::size_t k = part.size(); k-- > 0;) {
        const std::int64_t v = (n.fraction[k] - u'0') * unit + carry;
        part[k] = static_cast<int>(v % 10);
        carry = v / 10;
    }
    sum->whole += carry;
    if (sum->fraction.size() < part.size()) {
        sum->fraction.resize(part.size(), 0);
    }
    int up = 0;
    for (std::size_t k = sum->fraction.size(); k-- > 0;) {
        const int v = sum->fraction[k] + (k < part.size() ? part[k] : 0) + up;
        sum->fraction[k] = v % 10;
        up = v / 10;
    }
    sum->whole += up;
}

// Seconds alone ("600", "1.5"), or numbers with units, larger units first, each once:
// "1時間30分", "1h30m", "1.5時間", "90秒", "1時間 5秒". Half an hour or a minute ("1時間半",
// "10分半") and "間" after minutes or seconds ("10分間") end the length.
bool readUnits(const std::u16string& t, Sum* sum) {
    struct Unit {
        std::u16string name;
        std::int64_t seconds;
        int rank;   // hours, minutes, seconds
        bool half;  // may take "半"
        bool kan;   // may take "間"
    };
    // "min" and "sec" before "m" and "s", which begin them.
    const Unit units[] = {{u"時間", 3600, 0, true, false}, {u"h", 3600, 0, false, false},
                          {u"分", 60, 1, true, true},      {u"min", 60, 1, false, false},
                          {u"m", 60, 1, false, false},     {u"秒", 1, 2, false, true},
                          {u"sec", 1, 2, false, false},    {u"s", 1, 2, false, false}};
    std::size_t i = 0;
    int next = 0;  // the first rank still allowed
    bool first = true;
    *sum = Sum();
    while ((i = pastSpaces(t, i)) < t.size()) {
        Number n;
        if (!readDecimal(t, &i, &n)) {
            return false;
        }
        i = pastSpaces(t, i);
        if (i == t.size()) {
            // A number without a unit is seconds, but only on its own.
            add(sum, n, 1);
            return first;
        }
        const Unit* unit = nullptr;
        for (const Unit& u : units) {
            if (u.rank >= next && t.compare(i, u.name.size(), u.name) == 0) {
                unit = &u;
                break;
            }
        }
        if (unit == nullptr) {
            return false;
        }
        add(sum, n, unit->seconds);
        i += unit->name.size();
        next = unit->rank + 1;
        first = false;
        if (i < t.size() && ((unit->half && t[i] == u'半') || (unit->kan && t[i] == u'間'))) {
            // Half of a decimal ("1.5時間半") is no way to say anything.
            if (t[i] == u'半' && !n.fraction.empty()) {
                return false;
            }
            sum->whole += t[i] == u'半' ? unit->seconds / 2 : 0;
            return pastSpaces(t, i + 1) == t.size();
        }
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
    Sum sum;
    const bool read = text.find(u':') != std::u16string::npos ? readClock(text, &sum.whole)
                                                              : readUnits(text, &sum);
    if (!read) {
        return LengthAnswer::NotALength;
    }
    if (std::any_of(sum.fraction.begin(), sum.fraction.end(), [](int d) { return d != 0; })) {
        return LengthAnswer::NotWholeSeconds;
    }
    const std::int64_t total = sum.whole;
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
            msgDropLengthWhy(textDropNoSeconds());
            break;
        case LengthAnswer::NotALength:
            msgDropLengthWhy(textDropNotALength());
            break;
        case LengthAnswer::Zero:
            msgDropLengthWhy(textDropLengthZero());
            break;
        case LengthAnswer::TooLong:
            msgDropLengthWhy(textDropLengthTooLong());
            break;
        case LengthAnswer::NotWholeSeconds:
            msgDropLengthWhy(textDropLengthNotWholeSeconds());
            break;
        case LengthAnswer::Accepted:
            break;
    }
}
