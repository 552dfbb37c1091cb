// Names and text as DXF files hold them: layer and block names every reader takes, values kept on their
// line, Windows-1252 bytes with CR LF and no byte-order mark, and the file's own name cleaned, never its
// folders.
#include "dxf/dxf_text.h"
#include "rules/ansi_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DxfText, NamesFromUserTextAreValidDxfNames) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Box Parts"), QStringLiteral("Box Parts")},
        {QStringLiteral("Shelf/Holes"), QStringLiteral("Shelf_Holes")},
        {QStringLiteral("a<b>c\\d\"e:f;g?h*i|j=k`l"), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k_l")},
        {QStringLiteral("  padded  "), QStringLiteral("padded")},
        {QStringLiteral("tab\there"), QStringLiteral("tab_here")},
        {QStringLiteral("K\u00fcche-\u20ac"), QStringLiteral("K\u00fcche-\u20ac")},
        {QStringLiteral("\u6771\u4eac"), QStringLiteral("__")},
        {QStringLiteral("smile\U0001F600"), QStringLiteral("smile_")},
        {QStringLiteral("C1\u0085control"), QStringLiteral("C1_control")},
        {QStringLiteral("   "), QStringLiteral("_")},
        {QString(), QString()},
        {QString(300, u'x'), QString(255, u'x')},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(DxfName(text), name) << text.toStdString();
}

TEST(DxfText, ValuesStayOnTheirLine) {
    EXPECT_EQ(DxfLine(QStringLiteral("one\r\ntwo\tthree")), QStringLiteral("one  two three"));
    EXPECT_EQ(DxfLine(QStringLiteral("K\u00fcche")), QStringLiteral("K\u00fcche"));
}

TEST(DxfText, FilesAreWindows1252WithCrLf) {
    const QByteArray bytes =
        DxfFileBytes({QStringLiteral(" 999"), QStringLiteral("\u00c4 \u20ac \u2019 \u6771 \U0001F600"),
                      QStringLiteral("EOF")});
    EXPECT_EQ(bytes, QByteArray(" 999\r\n\xc4 \x80 \x92 ? ?\r\nEOF\r\n"));
    // Never a byte-order mark, even for text that would start like one in UTF-8.
    EXPECT_EQ(DxfFileBytes({QStringLiteral("\u00ef\u00bb\u00bfx")}), QByteArray("\xef\xbb\xbfx\r\n"));
    EXPECT_EQ(DxfFileBytes({QStringLiteral("\ufeffx")}), QByteArray("?x\r\n"));
    EXPECT_EQ(DxfFileBytes({}), QByteArray());

    EXPECT_TRUE(isAnsiCharacter(u'\u00e9'));
    EXPECT_TRUE(isAnsiCharacter(u'\u20ac'));
    EXPECT_FALSE(isAnsiCharacter(u'\u0081'));
    EXPECT_FALSE(isAnsiCharacter(U'\U0001F600'));
}

TEST(DxfText, OnlyTheFilesOwnNameIsCleaned) {
    EXPECT_EQ(DxfSavePath(QStringLiteral("/jobs/Kitchen \"A\"/Cab\\1 \"x\".dxf")),
              QStringLiteral("/jobs/Kitchen \"A\"/Cab_1 x.dxf"));
    EXPECT_EQ(DxfSavePath(QStringLiteral("plain.dxf")), QStringLiteral("plain.dxf"));
}

} // namespace
