// Each manual page quotes, in its diagnostics, every text its program prints, exactly as the
// program prints it: the tool's pages the tool's texts, the drop program's pages the drop
// program's own. The pages are rendered as man shows them (groff), so a text that the
// typesetting changes (a hyphen or a quote turned typographic, a line taken for a request)
// does not pass either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// The indentation of a section's text, where the pages show each message in an example
// block of its own.
const std::string kIndent(7, ' ');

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

// The page as `man` shows it on a terminal, without bold or underline.
std::string render(const std::string& page) {
    const std::string command = WAVSLICE_GROFF " -k -Tutf8 -man -P-cbou '" + page + "'";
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

// The lines of a section, from its heading to the next one, right-trimmed.
std::vector<std::string> section(const std::string& rendered, const std::string& heading) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : splitLines(rendered)) {
        const bool isHeading = !line.empty() && line[0] != ' ';
        if (isHeading) {
            inside = line == heading;
        } else if (inside) {
            lines.push_back(rstrip(line));
        }
    }
    return lines;
}

// Whether `text`, without the line feeds around it, stands in `lines` as consecutive lines
// at the section's indentation.
bool quoted(const std::vector<std::string>& lines, const std::string& text) {
    const std::size_t first = text.find_first_not_of('\n');
    const std::size_t last = text.find_last_not_of('\n');
    if (first == std::string::npos) {
        return false;
    }
    std::vector<std::string> wanted = splitLines(text.substr(first, last - first + 1));
    for (std::string& w : wanted) {
        if (!w.empty()) {
            w.insert(0, kIndent);
        }
        w = rstrip(std::move(w));
    }
    for (std::size_t i = 0; i + wanted.size() <= lines.size(); ++i) {
        if (std::equal(wanted.begin(), wanted.end(), lines.begin() + static_cast<long>(i))) {
            return true;
        }
    }
    return false;
}

class ManualPage : public ::testing::TestWithParam<Page> {};

TEST_P(ManualPage, DiagnosticsQuoteEveryTextOfTheirProgram) {
    const std::string path = std::string(WAVSLICE_MAN_DIR) + "/" + GetParam().path;
    const std::vector<std::string> lines = section(render(path), GetParam().diagnostics);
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

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage, ::testing::ValuesIn(kPages), caseName);

}  // namespace
