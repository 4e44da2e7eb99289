// Every message the tool prints, called one by one: each prints the text the other tests
// expect, on its own stream, and every function text/messages.h declares has an example.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "capture.h"
#include "texts.h"

namespace {

class Message : public testing::TestWithParam<MessageExample> {};

TEST_P(Message, PrintsTheExpectedTextOnItsStream) {
    const MessageExample& m = GetParam();
    const Captured c = captureOutput([&m] {
        m.print();
        return 0;
    });
    const bool toOut = m.stream == Stream::Out;
    EXPECT_EQ(toOut ? c.out : c.err, m.text);
    EXPECT_EQ(toOut ? c.err : c.out, "");
}

INSTANTIATE_TEST_SUITE_P(Examples, Message, testing::ValuesIn(everyMessage()),
                         [](const testing::TestParamInfo<MessageExample>& example) {
                             return std::string(example.param.name) + example.param.example;
                         });

// What the product declares, read from its header, so that a new message cannot be left out:
// the name of each line "void name(...".
std::set<std::string> declaredMessages() {
    std::set<std::string> names;
    // What prints a message, and the drop program's reasons, which its faces print each in
    // their own way.
    for (const std::string start : {"void ", "std::string textDrop"}) {
        std::ifstream again(WAVSLICE_MESSAGES_H);
        for (std::string line; std::getline(again, line);) {
            const std::size_t open = line.find('(');
            if (line.compare(0, start.size(), start) == 0 && open != std::string::npos) {
                const std::size_t at = start.rfind(' ') + 1;
                names.insert(line.substr(at, open - at));
            }
        }
    }
    return names;
}

// The names of `a` that `b` lacks, one after another.
std::string without(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string names;
    for (const std::string& name : a) {
        if (b.count(name) == 0) {
            names += " " + name;
        }
    }
    return names;
}

TEST(Messages, EveryDeclaredMessageHasAnExample) {
    const std::set<std::string> declared = declaredMessages();
    ASSERT_FALSE(declared.empty()) << "no message declared in " << WAVSLICE_MESSAGES_H;
    std::set<std::string> listed;
    for (const MessageExample& m : everyMessage()) {
        listed.insert(m.name);
    }
    EXPECT_EQ(without(declared, listed), "") << "declared, but without an example in texts.cpp";
    EXPECT_EQ(without(listed, declared), "") << "in texts.cpp, but not declared";
}

}  // namespace
