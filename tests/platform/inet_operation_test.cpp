// Reading the FTP operation texts: quoted names, unquoted names with blanks, refused texts.
#include "platform/inet_operation.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

struct OperationCase {
    const char* text;
    const char* verb;
    QStringList args; // empty with error = true
    bool error;
};

class ParseFtpOperationTest : public ::testing::TestWithParam<OperationCase> {};

// Local files that "exist" for the unquoted forms.
bool isLocalFile(const QString& path) {
    return path == QLatin1String("/home/u/my page.htm") || path == QLatin1String("/x/a") ||
           path == QLatin1String("/x/a b");
}

TEST_P(ParseFtpOperationTest, ReadsVerbAndNames) {
    const OperationCase& c = GetParam();
    const FtpOperation op = ParseFtpOperation(QString::fromUtf8(c.text), isLocalFile);
    if (c.error) {
        EXPECT_FALSE(op.error.isEmpty()) << c.text;
        return;
    }
    EXPECT_TRUE(op.error.isEmpty()) << c.text << ": " << op.error.toStdString();
    EXPECT_EQ(op.verb, QLatin1String(c.verb));
    EXPECT_EQ(op.args, c.args) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFtpOperationTest,
    ::testing::Values(
        OperationCase{
            "PUT /a/page.htm www/page.htm", "PUT", {"/a/page.htm", "www/page.htm"}, false},
        OperationCase{"put \"C:/a b.htm\" \"x y.htm\"", "PUT", {"C:/a b.htm", "x y.htm"}, false},
        OperationCase{"SEND  page.htm", "PUT", {"page.htm"}, false},
        // Unquoted blanks, as the page upload writes them: the split whose local part exists.
        OperationCase{"PUT /home/u/my page.htm www/my page.htm",
                      "PUT",
                      {"/home/u/my page.htm", "www/my page.htm"},
                      false},
        OperationCase{"PUT /nowhere/my page.htm my page.htm", "", {}, true},
        OperationCase{"PUT /x/a b c", "", {}, true}, // "/x/a" and "/x/a b" both exist
        OperationCase{
            "RENAME \"tmp 1.htm\" index.htm", "RENAME", {"tmp 1.htm", "index.htm"}, false},
        OperationCase{"RENAME a b c", "", {}, true}, OperationCase{"RENAME a", "", {}, true},
        OperationCase{"CD my folder", "CD", {"my folder"}, false},
        OperationCase{"DIR", "DIR", {}, false}, OperationCase{"CDUP", "CDUP", {}, false},
        OperationCase{"PUT \"a b.htm", "", {}, true}, OperationCase{"PUT \"\" b", "", {}, true},
        OperationCase{"PUT \"a\r\nDELE index.htm\" b", "", {}, true},
        OperationCase{"DELETE index.htm", "", {}, true}, OperationCase{"", "", {}, true}));

} // namespace
} // namespace tiku
