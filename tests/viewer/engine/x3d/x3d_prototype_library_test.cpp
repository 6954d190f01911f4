// The prototype libraries shipped beside the plan editor, which every exported scene
// refers to, read to their end with the classic lexer.
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(ShippedPrototypeLibrary, LexesToItsEnd)
{
    for (const char* name : {"library.wrl", "library_cs.wrl"}) {
        std::ifstream in(std::string(MIRVALE_TEST_DATA_DIR).append("/../../data/").append(name), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        ASSERT_EQ(text.rfind("#VRML V2.0 utf8\r\n", 0), 0u) << name;
        int prototypes = 0;
        try {
            TX3DLexer lexer(new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, 64), true);
            while (lexer.TokenKind() != tkEndOfStream) {
                if (lexer.DescribeToken() == "keyword \"PROTO\"")
                    ++prototypes;
                lexer.NextToken();
            }
        } catch (const EX3DClassicReadError& error) {
            FAIL() << name << ": " << error.what();
        }
        EXPECT_GT(prototypes, 1200) << name;
    }
}

}  // namespace
