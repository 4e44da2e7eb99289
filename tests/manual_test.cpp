// Each manual page quotes, in its diagnostics, every text its program prints, exactly as the
// program prints it: the tool's pages the tool's texts, the drop program's pages the drop
// program's own. The pages are rendered as man shows them (groff), so a text that the
// typesetting changes (a hyphen or a quote turned typographic, a line taken for a request)
// does not pass either. And each page, as man shows it on a terminal of 80 columns, fits
// them, and breaks no line right after an opening 「.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support.h"
#include "texts.h"

namespace {

// The members are read through GetParam(), which cppcheck does not follow.
struct Page {
    const char* name;         // cppcheck-suppress unusedStructMember
    const char* path;         // cppcheck-suppress unusedStructMember ; below the source's man/
    const char* diagnostics;  // cppcheck-suppress unusedStructMember
    Manual program;           // cppcheck-suppress unusedStructMember
};
WAVSLICE_PRINT_BY_NAME(Page)

const Page kPages[] = {
    {"English", "wavslice.1", "DIAGNOSTICS", Manual::Tool},
    {"Japanese", "ja/wavslice.1", "診断", Manual::Tool},
    {"DropEnglish", "wavslice-drop.1", "DIAGNOSTICS", Manual::Drop},
    {"DropJapanese", "ja/wavslice-drop.1", "診断", Manual::Drop},
};

// The terminal man writes for: MANWIDTH=80 leaves groff its own line length, 78 ens, and
// nothing may reach past the 80th column.
constexpr std::size_t kColumns = 80;

std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines.push_back(s.substr(start, nl - start));
    }
    if (start < s.size()) {
        lines.push_back(s.substr(start));
    }
    return lines;
}

std::string rstrip(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The page as `man` shows it on a terminal of 80 columns, without bold or underline.
std::string render(const std::string& page) {
    const std::string command = WAVSLICE_GROFF " -k -Tutf8 -man -rLL=78n -P-cbou '" + page + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start: " << command;
        return {};
    }
    std::string text;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) {
        text.append(block, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return text;
}

// The titles of the page's sections (.SH), as they stand at the left margin: an example may
// stand there too where it needs every column.
std::set<std::string> headings(const std::string& page) {
    std::ifstream in(page);
    std::set<std::string> titles;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            std::string title = line.substr(4);
            title.erase(std::remove(title.begin(), title.end(), '"'), title.end());
            titles.insert(title);
        }
    }
    return titles;
}

// The lines of a section, from its heading to the next one, right-trimmed.
std::vector<std::string> section(const std::string& rendered, const std::set<std::string>& titles,
                                 const std::string& heading) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : splitLines(rendered)) {
        if (titles.count(line) > 0) {
            inside = line == heading;
        } else if (inside) {
            lines.push_back(rstrip(line));
        }
    }
    return lines;
}

// Whether `text`, without the line feeds around it, stands in `lines` as consecutive lines,
// all indented alike: by the section's indentation, or less where a line needs the room.
bool quoted(const std::vector<std::string>& lines, const std::string& text) {
    const std::size_t first = text.find_first_not_of('\n');
    const std::size_t last = text.find_last_not_of('\n');
    if (first == std::string::npos) {
        return false;
    }
    std::vector<std::string> wanted = splitLines(text.substr(first, last - first + 1));
    for (std::string& w : wanted) {
        w = rstrip(std::move(w));
    }
    for (std::size_t i = 0; i + wanted.size() <= lines.size(); ++i) {
        const std::string& top = lines[i];
        if (top.size() < wanted[0].size() ||
            top.compare(top.size() - wanted[0].size(), std::string::npos, wanted[0]) != 0) {
            continue;
        }
        const std::string indent = top.substr(0, top.size() - wanted[0].size());
        if (indent.find_first_not_of(' ') != std::string::npos) {
            continue;
        }
        bool all = true;
        for (std::size_t k = 0; k < wanted.size() && all; ++k) {
            all = lines[i + k] == (wanted[k].empty() ? "" : indent + wanted[k]);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// The columns a line takes on a terminal: two for an East Asian wide or full-width character,
// one for any other.
std::size_t columns(const std::string& line) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length && i + k < line.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3Fu);
        }
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                          (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                          (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                          (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
                          (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string pagePath(const Page& page) {
    return std::string(WAVSLICE_MAN_DIR) + "/" + page.path;
}

class ManualPage : public ::testing::TestWithParam<Page> {};

TEST_P(ManualPage, DiagnosticsQuoteEveryTextOfTheirProgram) {
    const std::string path = pagePath(GetParam());
    const std::vector<std::string> lines =
        section(render(path), headings(path), GetParam().diagnostics);
    ASSERT_FALSE(lines.empty()) << path << " has no section " << GetParam().diagnostics;
    for (const MessageExample& m : everyMessage()) {
        if (m.manual != GetParam().program) {
            continue;
        }
        EXPECT_TRUE(quoted(lines, m.text))
            << path << ", " << GetParam().diagnostics << ": " << m.name << " " << m.example
            << " is not quoted as the program prints it:\n"
            << m.text;
    }
}

// A line past the 80th column wraps on the terminal and breaks an example's layout.
TEST_P(ManualPage, FitsEightyColumns) {
    const std::string path = pagePath(GetParam());
    const std::vector<std::string> lines = splitLines(render(path));
    ASSERT_FALSE(lines.empty()) << path;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(columns(lines[i]), kColumns)
            << path << ", line " << i + 1 << " as man shows it:\n"
            << lines[i];
    }
}

// 「 opens a quote, and a reader looks for its first word on the same line.
TEST_P(ManualPage, NoLineEndsWithAnOpeningBracket) {
    const std::string path = pagePath(GetParam());
    const std::vector<std::string> lines = splitLines(render(path));
    ASSERT_FALSE(lines.empty()) << path;
    const std::string open = "「";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = rstrip(lines[i]);
        EXPECT_FALSE(line.size() >= open.size() &&
                     line.compare(line.size() - open.size(), open.size(), open) == 0)
            << path << ", line " << i + 1 << " ends with 「:\n"
            << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage, ::testing::ValuesIn(kPages), caseName);

}  // namespace
