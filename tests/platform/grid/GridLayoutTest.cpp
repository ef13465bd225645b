/*
 * Tests GridLayout's saved forms: a JSON text, its UTF-16 little-endian byte encoding, and files
 * written and read through them. One parameterised suite changes one attribute at a time on a
 * two-column layout and checks that it survives ToText/FromText and the byte trip. Another builds
 * damaged or out-of-range texts by editing that layout's JSON and expects FromText to refuse each
 * one with a reason. Further tests check that unknown keys are carried through, that WriteFile
 * refuses a layout one past a limit without creating a file, and that a write cut short by a
 * file-size limit leaves the old file unchanged.
 */
#include "DiskFault.h"

#include "platform/grid/GridLayout.h"
#include "platform/system/RuntimeError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The baseline every case starts from: two columns with distinct key, index, position, caption and
// dataField and all other attributes shared.
GridLayout TwoColumns()
{
    GridLayout l;
    GridColumnLayout a;
    a.key = "Numero";
    a.index = 1;
    a.position = 1;
    a.caption = "Nº";
    a.dataField = "Numero";
    // b starts as a copy, so any attribute not set below is equal in both columns.
    GridColumnLayout b = a;
    b.key = "Cliente";
    b.index = 2;
    b.position = 2;
    b.caption = "Cliente";
    b.dataField = "NomeCliente";
    l.columns = {a, b};
    return l;
}

// One round-trip case: a name for gtest and the edit applied to a copy of the baseline.
struct Change
{
    const char *name;
    std::function<void(GridLayout &)> apply;
};

// Lets gtest print the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const Change &c, std::ostream *os)
{
    *os << c.name;
}

class LayoutRoundTrip : public ::testing::TestWithParam<Change>
{
};

// Every attribute a view keeps survives the text form, and the text form really carries it
// (the changed layout differs from the plain one after the trip).
TEST_P(LayoutRoundTrip, AttributeSurvivesTheTextForm)
{
    const GridLayout plain = TwoColumns();
    GridLayout changed = plain;
    GetParam().apply(changed);
    // Guards the case itself: an edit that left the layout equal to the baseline would make the
    // round-trip checks prove nothing.
    ASSERT_NE(changed, plain);
    const auto back = GridLayout::FromText(changed.ToText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, changed);
    EXPECT_NE(*back, plain);
    // The second trip also passes through the byte encoding, which GridLayoutBytes below fixes as
    // UTF-16 little-endian.
    const auto fromBytes = GridLayout::FromText(GridLayout::TextFromBytes(GridLayout::TextToBytes(changed.ToText())));
    ASSERT_TRUE(fromBytes.has_value());
    EXPECT_EQ(*fromBytes, changed);
}

// Edits land on the second column ("Cliente"), so the first column stays as it was in the
// baseline.
GridColumnLayout &C(GridLayout &l)
{
    return l.columns[1];
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, LayoutRoundTrip,
    ::testing::Values(
        Change{"key", [](GridLayout &l) { C(l).key = "Outra"; }},
        Change{"position", [](GridLayout &l) { C(l).position = 1; l.columns[0].position = 2; }},
        Change{"caption_with_accents_and_quotes", [](GridLayout &l) { C(l).caption = "Ção \"x\" 'y' \r\n€"; }},
        Change{"description", [](GridLayout &l) { C(l).description = "Nome do cliente"; }},
        Change{"width_in_twips", [](GridLayout &l) { C(l).width = 2345.5; }},
        Change{"hidden", [](GridLayout &l) { C(l).visible = false; }},
        Change{"data_field", [](GridLayout &l) { C(l).dataField = "X.Nome"; }},
        Change{"data_type", [](GridLayout &l) { C(l).dataType = GridDataType::Date; }},
        Change{"check_box", [](GridLayout &l) { C(l).dataType = GridDataType::Boolean; }},
        Change{"value_list", [](GridLayout &l) {
                   // Mixes integer and string values, and one entry with an empty third string.
                   C(l).valueList = {{"Aberto", QVariant(qlonglong(0)), "ABERTO"},
                                     {"Fechado", QVariant(qlonglong(1)), "FECHADO"},
                                     {"Texto", QVariant(QString("A")), ""}};
               }},
        Change{"value_list_as_icons", [](GridLayout &l) { C(l).valueListIcons = true; }},
        Change{"format", [](GridLayout &l) { C(l).format = "#,##0.00"; }},
        Change{"group_prefix", [](GridLayout &l) { C(l).groupPrefix = "Cliente: "; }},
        Change{"total_function", [](GridLayout &l) { C(l).totalFunction = 2; }},
        Change{"total_format", [](GridLayout &l) { C(l).totalFormat = "0.0"; }},
        Change{"group_format", [](GridLayout &l) { C(l).groupFormat = "dd-mm-yyyy"; }},
        Change{"header_alignment", [](GridLayout &l) { C(l).headerAlignment = 1; }},
        Change{"text_alignment", [](GridLayout &l) { C(l).textAlignment = 2; }},
        Change{"filter_text", [](GridLayout &l) { C(l).filterText = "(1\r2\rABC\r\r-1)"; }},
        Change{"sql_qualifier", [](GridLayout &l) { C(l).sqlQualifier = "(SELECT 1)"; }},
        Change{"extra_text", [](GridLayout &l) { C(l).extraText = "T"; }},
        Change{"frozen_columns", [](GridLayout &l) { l.frozenColumns = 2; }},
        Change{"card_view", [](GridLayout &l) { l.cardView = true; }},
        Change{"totals_row", [](GridLayout &l) { l.totalsRow = 2; }},
        Change{"grid_lines", [](GridLayout &l) { l.gridLines = 2; }},
        Change{"headers_hidden", [](GridLayout &l) { l.headersVisible = false; }},
        Change{"row_height", [](GridLayout &l) { l.rowHeight = 600; }},
        Change{"header_height", [](GridLayout &l) { l.headerHeight = 285; }},
        Change{"header_font", [](GridLayout &l) { l.headerFont = {"Arial", 12, true, true, true, true, 700, 1}; }},
        Change{"data_font", [](GridLayout &l) { l.dataFont = {"Courier", 10.5, false, true, false, false, 400, 0}; }},
        Change{"colours", [](GridLayout &l) { l.dataColor = 255; l.headerColor = qint32(0x80000008); l.backColor = 0xFFFF; }},
        Change{"tag", [](GridLayout &l) { l.tag = "LISTA"; }},
        Change{"setting32", [](GridLayout &l) { l.gridSetting32 = -7; }},
        Change{"groups_by_key", [](GridLayout &l) { l.groups = {{2, "Cliente", -1}, {1, "Numero", 1}}; }},
        Change{"sort_keys", [](GridLayout &l) { l.sortKeys = {{1, "Numero", -1}}; }},
        Change{"format_styles", [](GridLayout &l) { l.styles = {{"VISTO", 0xFFFF, 0, 1}, {"VER", 0xC0C0C0, -1, -1}}; }},
        Change{"printer_strings", [](GridLayout &l) {
                   l.print.printerStrings = {"\rTitulo", QString(40, '1'), "Direita"};
               }},
        Change{"footer_texts", [](GridLayout &l) { l.print.footerTexts = {"Emitido : 01-02-2024", "A\rB", "c"}; }},
        Change{"page", [](GridLayout &l) {
                   l.print.orientation = 2;
                   l.print.paperSize = 8;
                   l.print.marginTop = 1360;
                   l.print.footerDistance = 100;
                   l.print.pageSettings = {1, -2, 3, 4};
                   l.print.pageSetting32 = 99;
               }}),
    [](const ::testing::TestParamInfo<Change> &p) { return std::string(p.param.name); });

TEST(GridLayoutText, KeysOfALaterVersionAreKept)
{
    // Unknown keys are added at the three nesting levels: root, the first column and print.
    QJsonObject root = QJsonDocument::fromJson(TwoColumns().ToText().toUtf8()).object();
    root.insert("futureSetting", 5);
    QJsonArray cols = root.value("columns").toArray();
    QJsonObject c0 = cols.at(0).toObject();
    c0.insert("futureColumn", "x");
    // Qt JSON containers hand out copies, so each edited object is written back into its parent or
    // the edit would be lost.
    cols[0] = c0;
    root.insert("columns", cols);
    QJsonObject p = root.value("print").toObject();
    p.insert("futurePrint", true);
    root.insert("print", p);
    // A parse followed by a re-serialise; the checks below find all three unknown values
    // unchanged.
    const auto l = GridLayout::FromText(QString::fromUtf8(QJsonDocument(root).toJson()));
    ASSERT_TRUE(l.has_value());
    const QJsonObject again = QJsonDocument::fromJson(l->ToText().toUtf8()).object();
    EXPECT_EQ(again.value("futureSetting").toInt(), 5);
    EXPECT_EQ(again.value("columns").toArray().at(0).toObject().value("futureColumn").toString(), "x");
    EXPECT_TRUE(again.value("print").toObject().value("futurePrint").toBool());
}

// One refusal case: a name and a function that builds text which FromText must reject.
struct Bad
{
    const char *name;
    std::function<QString()> text;
};

void PrintTo(const Bad &b, std::ostream *os)
{
    *os << b.name;
}

class LayoutRefused : public ::testing::TestWithParam<Bad>
{
};

// Serialises the baseline, lets edit change the parsed root, and serialises again, so each bad
// text differs from a valid one only in the edited key.
QString WithRoot(const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject root = QJsonDocument::fromJson(TwoColumns().ToText().toUtf8()).object();
    edit(root);
    return QString::fromUtf8(QJsonDocument(root).toJson());
}

// Sets one key on the first column. The column and the array are copies, so both are stored back
// into root.
QString WithColumn(const char *key, const QJsonValue &v)
{
    return WithRoot([&](QJsonObject &root) {
        QJsonArray cols = root.value("columns").toArray();
        QJsonObject c = cols.at(0).toObject();
        c.insert(key, v);
        cols[0] = c;
        root.insert("columns", cols);
    });
}

TEST_P(LayoutRefused, TextIsNotTakenAtAll)
{
    QString why;
    EXPECT_FALSE(GridLayout::FromText(GetParam().text(), &why).has_value());
    // A refusal must also explain itself through why.
    EXPECT_FALSE(why.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutRefused,
    ::testing::Values(Bad {"empty", [] { return QString(); }}, Bad {"blank", [] { return QString("   "); }},
                      Bad {"another_programs_layout", [] { return QString("GridEX Layout\x01\x02 Columns=3 ..."); }},
                      Bad {"json_of_another_program", [] { return QString("{\"columns\":[]}"); }},
                      Bad {"truncated",
                           [] {
                               // Half of a valid text leaves the JSON unterminated.
                               const QString whole = TwoColumns().ToText();
                               return whole.left(whole.size() / 2);
                           }},
                      Bad {"later_version", [] { return WithRoot([](QJsonObject &r) { r.insert("version", 2); }); }},
                      Bad {"huge_width", [] { return WithColumn("width", 1e300); }},
                      Bad {"negative_width", [] { return WithColumn("width", -5); }},
                      Bad {"fractional_index", [] { return WithColumn("index", 1.5); }},
                      Bad {"index_beyond_limit", [] { return WithColumn("index", 100000); }},
                      Bad {"repeated_index", [] { return WithColumn("index", 2); }},
                      Bad {"qualifier_not_text", [] { return WithColumn("qualifier", QJsonArray {1}); }},
                      Bad {"caption_too_long", [] { return WithColumn("caption", QString(100000, 'x')); }},
                      Bad {"five_group_levels",
                           [] {
                               return WithRoot([](QJsonObject &r) {
                                   QJsonArray g;
                                   for (int i = 0; i < 5; ++i)
                                       g.append(QJsonObject {{"column", 1}, {"order", 1}});
                                   r.insert("groups", g);
                               });
                           }},
                      Bad {"sort_order_zero",
                           [] {
                               return WithRoot([](QJsonObject &r) {
                                   r.insert("sortKeys", QJsonArray {QJsonObject {{"column", 1}, {"order", 0}}});
                               });
                           }},
                      Bad {"grid_lines_out_of_range",
                           [] { return WithRoot([](QJsonObject &r) { r.insert("gridLines", 7); }); }}),
    [](const ::testing::TestParamInfo<Bad> &p) { return std::string(p.param.name); });

TEST(GridLayoutBytes, AreUtf16LittleEndianTwoPerCharacter)
{
    // A (U+0041), ç (U+00E7) and € (U+20AC) each become two bytes, low byte first: 6 bytes in all.
    const QByteArray b = GridLayout::TextToBytes(QStringLiteral("Aç€"));
    EXPECT_EQ(b, QByteArray("\x41\x00\xE7\x00\xAC\x20", 6));
    EXPECT_EQ(GridLayout::TextFromBytes(b), QStringLiteral("Aç€"));
}

TEST(GridLayoutFile, WritesAndReadsBackAndRefusesAForeignFile)
{
    QTemporaryDir dir;
    GridLayout l = TwoColumns();
    // A non-ASCII caption also makes the trip through the file.
    l.columns[0].caption = "Número";
    const QString path = dir.filePath("vista.CFS");
    ASSERT_TRUE(l.WriteFile(path));
    const auto back = GridLayout::ReadFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, l);

    QFile foreign(dir.filePath("outro.CFS"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // Bytes that are not a layout; ReadFile must refuse them and fill why.
    foreign.write("\xD0\xCF\x11\xE0 not a layout");
    foreign.close();
    QString why;
    EXPECT_FALSE(GridLayout::ReadFile(foreign.fileName(), &why).has_value());
    // A missing file is refused the same way.
    EXPECT_FALSE(GridLayout::ReadFile(dir.filePath("missing.CFS"), &why).has_value());
}

// What the writer writes the reader reads: at each limit the layout saves and loads back
// equal; one past it the save is refused with the reason, and nothing is written.
struct Limit
{
    const char *name;
    std::function<void(GridLayout &)> apply;
    const char *reason; // "" for a layout that saves
};

void PrintTo(const Limit &l, std::ostream *os)
{
    *os << l.name;
}

// n columns whose key and dataField are C1..Cn and whose caption is "Coluna i", added through
// AddColumn.
GridLayout ManyColumns(int n)
{
    GridLayout l;
    for (int i = 1; i <= n; ++i)
        l.AddColumn(QStringLiteral("C%1").arg(i), QStringLiteral("Coluna %1").arg(i), QStringLiteral("C%1").arg(i));
    return l;
}

class LayoutLimits : public ::testing::TestWithParam<Limit>
{
};

TEST_P(LayoutLimits, SavedOnlyWhenTheReaderTakesIt)
{
    GridLayout l = TwoColumns();
    GetParam().apply(l);
    QTemporaryDir dir;
    const QString path = dir.filePath("vista.CFS");
    QString why;
    const bool saved = l.WriteFile(path, &why);
    // An empty reason means the case must save and read back equal.
    if (QLatin1String(GetParam().reason).isEmpty()) {
        ASSERT_TRUE(saved) << why.toStdString();
        const auto back = GridLayout::ReadFile(path, &why);
        ASSERT_TRUE(back.has_value()) << why.toStdString();
        EXPECT_EQ(*back, l);
        // BytesToStore must agree with WriteFile: it does not throw for a layout that saves, and
        // throws RuntimeError for one that is refused.
        EXPECT_NO_THROW(l.BytesToStore());
        return;
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(QFile::exists(path));
    // The message is the path, then ": the view cannot be saved: ", then the reason.
    EXPECT_TRUE(why.startsWith(path + QStringLiteral(": the view cannot be saved: "))) << why.toStdString();
    EXPECT_TRUE(why.contains(QLatin1String(GetParam().reason))) << why.toStdString();
    EXPECT_THROW(l.BytesToStore(), RuntimeError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutLimits,
    ::testing::Values(
        Limit {"filter_at_the_limit", [](GridLayout &l) { l.columns[0].filterText = QString(32 * 1024, u'a'); }, ""},
        Limit {"filter_of_40000_characters", [](GridLayout &l) { l.columns[0].filterText = QString(40000, u'a'); },
               "column.filter is too long"},
        Limit {"columns_at_the_limit", [](GridLayout &l) { l = ManyColumns(GridLayout::MaxColumns); }, ""},
        Limit {"604_columns", [](GridLayout &l) { l = ManyColumns(604); }, "layout.columns has too many entries"},
        Limit {"filter_with_a_nul",
               [](GridLayout &l) { l.columns[1].filterText = QStringLiteral("Cli") + QChar(0) + "ente"; }, ""},
        Limit {"caption_over_two_lines", [](GridLayout &l) { l.columns[1].caption = "Cliente\r\nfinal\tA"; }, ""}),
    [](const ::testing::TestParamInfo<Limit> &p) { return std::string(p.param.name); });

TEST(GridLayoutText, AKeyHoldingANulIsRefusedRatherThanLosingTheCaption)
{
    const QString good = TwoColumns().ToText();
    ASSERT_TRUE(GridLayout::FromText(good).has_value());
    QString damaged = good;
    // Escapes a NUL into the key name. A reader that stopped at the NUL would see "cap" and drop
    // the caption without a word; the test requires a refusal that names a control character.
    damaged.replace(QStringLiteral("\"caption\""), QStringLiteral("\"cap\\u0000tion\""));
    ASSERT_NE(damaged, good);
    QString why;
    EXPECT_FALSE(GridLayout::FromText(damaged, &why).has_value());
    EXPECT_TRUE(why.contains(QStringLiteral("control character"))) << why.toStdString();
}

TEST(GridLayoutFile, AWriteRefusedPartWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vista.CFS");
    ASSERT_TRUE(TwoColumns().WriteFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();
    // 200 columns make a text far larger than the old file.
    GridLayout big = ManyColumns(200);
    QString why;
    {
        // A file-size limit only 10 bytes above the old file's size, in force only inside this
        // block, makes the larger write fail part way. The system reports that failure as "File
        // too large".
        FileSizeLimit limit(rlim_t(old.size() + 10));
        EXPECT_FALSE(big.WriteFile(path, &why));
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte-for-byte equal, so a failed write must not have cut or overwritten the file in place.
    EXPECT_EQ(f.readAll(), old);
    EXPECT_TRUE(why.startsWith(path + QStringLiteral(": "))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("File too large"))) << why.toStdString();
}

} // namespace
