// The built-in Windows-1250 conversion gives glibc iconv's answer for every
// character and every byte, so that a list converts as it always did. The
// one difference: iconv drops the invisible tag characters (U+E0000 to
// U+E007F) from a word, the table refuses them like any other character
// without a Windows-1250 form.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "text/windows1250.h"

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(handle_);
    }
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or false.
    bool convert(std::string input, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* in = input.data();
        std::size_t inLeft = input.size();
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        bool done = iconv(handle_, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
        out.assign(buffer, outPointer);
        return done;
    }

private:
    iconv_t handle_;
};

std::string utf8Of(long codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    return text;
}

}  // namespace

TEST(Windows1250Table, EncodesEveryCharacterAsIconvDoes) {
    Iconv reference("WINDOWS-1250", "UTF-8");
    ASSERT_TRUE(reference.valid());
    int converted = 0;
    for (long codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
        // Between two letters, so that a wrong length of the sequence shows.
        std::string text = "a";
        text += utf8Of(codePoint);
        text += 'b';
        std::string expected;
        bool expectedDone = reference.convert(text, expected);
        std::string got;
        std::size_t failedAt = 99;
        bool done = utf8ToWindows1250(text, got, failedAt);
        if (codePoint >= 0xE0000 && codePoint <= 0xE007F) {
            ASSERT_TRUE(expectedDone && expected == "ab") << std::hex << "U+" << codePoint;
            ASSERT_FALSE(done);
            ASSERT_EQ(failedAt, 1u);
            continue;
        }
        ASSERT_EQ(done, expectedDone) << std::hex << "U+" << codePoint;
        if (done) {
            ASSERT_EQ(got, expected) << std::hex << "U+" << codePoint;
            ASSERT_EQ(failedAt, text.size());
            ++converted;
        } else {
            ASSERT_EQ(failedAt, 1u) << std::hex << "U+" << codePoint;
        }
    }
    EXPECT_EQ(converted, 128 + 123);
}

TEST(Windows1250Table, RefusesWhatIsNotUtf8WhereIconvDoes) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t failedAt;
    };
    const Case cases[] = {
        {"a lone continuation byte", "ab\x80", 2},
        {"a cut sequence at the end", "ab\xC5", 2},
        {"a lead byte before a letter", "a\xC5z", 1},
        {"an overlong slash", "a\xC0\xAF", 1},
        {"an encoded surrogate", "a\xED\xA0\x80", 1},
        {"past U+10FFFF", "a\xF4\x90\x80\x80", 1},
        {"a five-byte form", "a\xF8\x88\x80\x80\x80", 1},
        {"a byte that is never UTF-8", "\xC5\x82\xFF", 2},
    };
    Iconv reference("WINDOWS-1250", "UTF-8");
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        std::string ignored;
        EXPECT_FALSE(reference.convert(sample.text, ignored));
        std::string got;
        std::size_t failedAt = 99;
        EXPECT_FALSE(utf8ToWindows1250(sample.text, got, failedAt));
        EXPECT_EQ(failedAt, sample.failedAt);
    }
}

TEST(Windows1250Table, DecodesEveryByteAsIconvDoes) {
    Iconv reference("UTF-8", "WINDOWS-1250");
    ASSERT_TRUE(reference.valid());
    int withoutCharacter = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        std::string expected;
        if (!reference.convert(text, expected)) {
            expected = "\xEF\xBF\xBD";
            ++withoutCharacter;
        }
        EXPECT_EQ(windows1250ToUtf8(text), expected) << "byte " << byte;
    }
    EXPECT_EQ(withoutCharacter, 5);
    EXPECT_EQ(windows1250ToUtf8("\x81" "a\xB9\x98"), "\xEF\xBF\xBD" "a\xC4\x85\xEF\xBF\xBD");
}
