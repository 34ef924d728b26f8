/*
 * Runs parseLanguageFile on a list of whole file contents and compares the entries it stores with
 * those expected. The cases pin down where a line ends, where the key stops, which blanks are
 * trimmed, and how comments, byte-order marks and the backslash-n escape are treated. Every case
 * parses into a fresh LanguageTable, so no entry carries over into the next.
 */
#include "game/localization/LanguageTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lantern {
namespace {

using Entries = std::map<std::string, std::string>;

// Each case is a whole file; every row of the language-file grammar is one case.
TEST(LanguageTable, ParsesFilesByTheGrammar) {
    using namespace std::string_literals;
    // A std::string, so that `+` can join it to the literals below; two plain literals cannot be
    // added.
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string file;
        Entries expected;
    };
    // Literals holding NUL bytes need the `s` suffix, since a plain literal would end at the first
    // NUL when converted. No escape exists for the backslash itself: in `\\n` the first backslash
    // stays and the second forms a line break with the n.
    const Case cases[] = {
        {"empty file", "", {}},
        {"blank lines only", "\n\r\n\n", {}},
        {"comment", "#TITLE=x", {}},
        {"no '='", "Menu", {}},
        {"key trimmed, text keeps its leading space", "TITLE = Main menu", {{"TITLE", " Main menu"}}},
        {"later key replaces earlier", "TITLE = Main menu\nTITLE=Menu", {{"TITLE", "Menu"}}},
        {"first '=' splits", "A=b=c", {{"A", "b=c"}}},
        {"spaces and tabs around the key", "  KEY  =v\n\tTAB\t=w", {{"KEY", "v"}, {"TAB", "w"}}},
        {"inner spaces stay in the key", "MY KEY=v", {{"MY KEY", "v"}}},
        {"empty key", "=v", {{"", "v"}}},
        {"empty key and text", "=", {{"", ""}}},
        {"'#' after spaces is a key", "  #key=v", {{"#key", "v"}}},
        {"spaces kept in text", "K=  two  spaces  ", {{"K", "  two  spaces  "}}},
        {"CR LF line ends", "A=1\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"lone LF line ends, last line unterminated", "A=1\nB=2", {{"A", "1"}, {"B", "2"}}},
        {"lone CR is no line end", "A=1\rB=2\rC=3", {{"A", "1\rB=2\rC=3"}}},
        {"CR-only file with a leading comment is all comment", "#x\rA=1\rB=2", {}},
        {"CR before CR LF stays in the text", "A=1\r\r\nB=2\r", {{"A", "1\r"}, {"B", "2\r"}}},
        {"backslash-n is a line break", "TITLE=One\\nTwo", {{"TITLE", "One\nTwo"}}},
        {"other backslashes stay", "P=C:\\temp\\x \\t \\\\n end\\", {{"P", "C:\\temp\\x \\t \\\n end\\"}}},
        {"backslash-n in a key stays", "A\\nB=v", {{"A\\nB", "v"}}},
        {"byte-order mark dropped", bom + "TITLE=x", {{"TITLE", "x"}}},
        {"byte-order mark before a comment", bom + "#C=x\nD=y", {{"D", "y"}}},
        {"byte-order mark later stays", "A=1\n" + bom + "B=2", {{"A", "1"}, {bom + "B", "2"}}},
        {"NUL bytes are ordinary bytes", "A\0B=c\0d"s, {{"A\0B"s, "c\0d"s}}},
        {"UTF-8 texts", "HOME=Página de início", {{"HOME", "Página de início"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LanguageTable table;
        parseLanguageFile(c.file, table);
        // Copied into an ordered map, so the comparison does not depend on the order in which the
        // table yields its entries.
        EXPECT_EQ(Entries(table.begin(), table.end()), c.expected);
    }
}

} // namespace
} // namespace lantern
