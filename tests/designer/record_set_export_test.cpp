// Export of a child data list: the format by file name, and each format read
// back from a small record set with Chinese text, markup characters, a tab,
// line breaks, nulls, a date, a long number and a picture.
#include "report/designer/option/record_set_export.h"

#include "data/record_set_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <map>
#include <optional>

namespace ky::designer {
namespace {

using test::field;
namespace ft = fieldtype;

// Markup characters, quotes and a tab, which each format must either escape or keep in its own
// way.
const QString kMarkup = QStringLiteral("<&> \"a\"\tb");
const QString kTwoLines = QStringLiteral("第一行\r\n第二行");
// Three raw bytes for the picture field. The text export leaves this cell empty, the workbook
// leaves it out, and the XML export writes it as base64.
const QByteArray kPicture("\x01\x02\xFF", 3);
// Days since 1899-12-30 (functions: the parser's own constants are not there
// before main).
OleDate sampled() { return *OleDate::parse(u"2024-03-05 08:07:09"); }
OleDate nextDay() { return *OleDate::parse(u"2024-03-06"); }

// Three rows; "样本 号" is no XML name, "图片" holds bytes. The caller's view
// is narrowed to one row and its cursor stands on it, which the export must
// neither follow nor change.
RecordSet samples() {
    // Only the name field is given a final false flag, and the XML schema reads this back as
    // rs:maybenull false.
    RecordSet records = test::makeRecordSet(
        {field(QStringLiteral("姓名"), ft::VarWChar, 20, false), field(QStringLiteral("结果"), ft::Double),
         field(QStringLiteral("阳性"), ft::Boolean), field(QStringLiteral("采样时间"), ft::Date),
         field(QStringLiteral("备注"), ft::VarWChar, 50), field(QStringLiteral("样本 号"), ft::BigInt),
         field(QStringLiteral("图片"), ft::LongVarBinary)},
        {{QStringLiteral("张三"), 1.5, true, sampled(), kMarkup, 123456789012345678LL, kPicture},
         {QStringLiteral("李四"), Value::null(), false, nextDay(), Value::null(), 7LL, Value::null()},
         {QStringLiteral("王五"), -2.25, Value::null(), Value::null(), kTwoLines, Value::null(), Value::null()}});
    // The filter keeps only the second row, and moveFirst puts the cursor on it. exported() checks
    // that both survive the export.
    EXPECT_TRUE(records.setFilter(QStringLiteral("姓名 = '李四'")));
    records.moveFirst();
    return records;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened records a failure and yields empty bytes, so the content checks
    // then fail as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One cell of a workbook as read back: its type attribute ("" for a number),
// its text and the number format, font size and weight of its style.
struct SheetCell {
    // An empty type marks a number cell. numberFormat stays empty when the style uses a built-in
    // format.
    std::string type, text, numberFormat;
    double fontSize = 0;
    bool bold = false;
};

// unzip -p writes one archive member to standard output. Only a process that fails to start gives
// nullopt, which lets callers skip when unzip is absent. A bad exit code is recorded as a failure,
// but its output is still returned.
std::optional<QByteArray> unzipped(const QString& zip, const char* member) {
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QString::fromLatin1(member)});
    if (!process.waitForStarted(10000)) return std::nullopt;
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << member;
    return process.readAllStandardOutput();
}

// The first worksheet's cells by reference ("B2"), or nothing without unzip.
std::optional<std::map<std::string, SheetCell>> readWorkbook(const QString& path) {
    const auto sheetXml = unzipped(path, "xl/worksheets/sheet1.xml");
    const auto stylesXml = unzipped(path, "xl/styles.xml");
    // Both parts are needed: the sheet for values and the styles for formats and fonts.
    if (!sheetXml || !stylesXml) return std::nullopt;
    pugi::xml_document sheet, styles;
    EXPECT_TRUE(sheet.load_buffer(sheetXml->constData(), static_cast<size_t>(sheetXml->size())));
    EXPECT_TRUE(styles.load_buffer(stylesXml->constData(), static_cast<size_t>(stylesXml->size())));
    const pugi::xml_node styleSheet = styles.document_element();
    std::map<int, std::string> numberFormats;
    // numFmts lists only custom formats. A built-in id finds no entry, and operator[] then yields
    // an empty string, which is why plain numbers read "".
    for (const pugi::xml_node f : styleSheet.child("numFmts").children("numFmt"))
        numberFormats[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    std::vector<pugi::xml_node> fonts, xfs;
    for (const pugi::xml_node f : styleSheet.child("fonts").children("font")) fonts.push_back(f);
    for (const pugi::xml_node x : styleSheet.child("cellXfs").children("xf")) xfs.push_back(x);

    std::map<std::string, SheetCell> cells;
    for (const pugi::xml_node row : sheet.document_element().child("sheetData").children("row")) {
        for (const pugi::xml_node c : row.children("c")) {
            SheetCell& cell = cells[c.attribute("r").value()];
            cell.type = c.attribute("t").value();
            // Inline strings keep their text under is/t, while other cells keep it in v.
            cell.text = c.child("is") ? c.child("is").child("t").text().get() : c.child("v").text().get();
            // A missing s attribute reads as 0, which is the first cell format.
            const auto xf = static_cast<size_t>(c.attribute("s").as_int());
            // An index past the list leaves the style fields at their defaults.
            if (xf >= xfs.size()) continue;
            cell.numberFormat = numberFormats[xfs[xf].attribute("numFmtId").as_int()];
            const auto font = static_cast<size_t>(xfs[xf].attribute("fontId").as_int());
            if (font >= fonts.size()) continue;
            cell.fontSize = fonts[font].child("sz").attribute("val").as_double();
            // Bold means the font has a b child at all, whatever its attributes.
            cell.bold = static_cast<bool>(fonts[font].child("b"));
        }
    }
    return cells;
}

class RecordSetExport : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Exports the samples and checks the caller's record set is as it was.
    QByteArray exported(ExportFormat format, const QString& name, double fontSize = 9) {
        const RecordSet records = samples();
        // The export takes the const record set and still writes every row, even though the caller
        // sees only one.
        const Status status = exportRecordSet(records, path(name), format, fontSize);
        EXPECT_TRUE(status) << status.error().toStdString();
        EXPECT_EQ(records.filter(), QStringLiteral("姓名 = '李四'"));
        EXPECT_EQ(records.recordCount(), 1);
        // Position 1 is the only row of the filtered view, where moveFirst left the cursor.
        EXPECT_EQ(records.absolutePosition(), 1);
        return readAll(path(name));
    }

    QTemporaryDir dir_;
};

TEST(ExportFormatOf, ByTheExtensionIgnoringCase) {
    const struct {
        const char16_t* name;
        std::optional<ExportFormat> format;
    } cases[] = {
        {u"a.txt", ExportFormat::Text},       {u"A.TXT", ExportFormat::Text},
        {u"b.xlsx", ExportFormat::Excel},     {u"b.Xls", ExportFormat::Excel},
        {u"c.htm", ExportFormat::Html},       {u"c.HTML", ExportFormat::Html},
        {u"/数据/报告.Xml", ExportFormat::Xml}, {u"d.tar.xml", ExportFormat::Xml},
        {u"e.csv", std::nullopt},             {u"noext", std::nullopt},
        {u"a.txt.bak", std::nullopt},         {u"dir.txt/file", std::nullopt},
        {u".txt/", std::nullopt},             {u"", std::nullopt},
    };
    // Only the last suffix counts, matched without regard to case. d.tar.xml gives XML and
    // a.txt.bak gives nothing, and .xls also picks the workbook. A suffix on a directory, a
    // trailing slash, csv or an empty name give no format.
    for (const auto& c : cases) EXPECT_EQ(exportFormatOf(QString::fromUtf16(c.name)), c.format) << QString::fromUtf16(c.name).toStdString();
}

TEST_F(RecordSetExport, TextIsOneTabSeparatedLinePerRowInUtf8WithBom) {
    const QByteArray bytes = exported(ExportFormat::Text, QStringLiteral("list.txt"));
    // The three bytes are the UTF-8 byte order mark, which is cut off before decoding.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Removing every CRLF pair must leave no LF behind, so no line ends in a bare LF.
    EXPECT_FALSE(bytes.mid(3).replace("\r\n", "").contains('\n'));  // every line ends in CRLF
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // chopped(2) drops the last CRLF so the split yields no empty final line. The header plus
    // three rows gives four lines.
    const QStringList lines = QString::fromUtf8(bytes.mid(3).chopped(2)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);  // the filter is cleared on the copy: every row
    EXPECT_EQ(lines[0], QStringLiteral("姓名\t结果\t阳性\t采样时间\t备注\t样本 号\t图片"));
    // Tabs and line breaks inside values become spaces; nulls and bytes are empty.
    EXPECT_EQ(lines[1], QStringLiteral("张三\t1.5\tTrue\t2024/3/5 8:07:09\t<&> \"a\" b\t123456789012345678\t"));
    // Booleans print as True and False, and a date at midnight prints without its time. A null
    // number leaves an empty field between tabs.
    EXPECT_EQ(lines[2], QStringLiteral("李四\t\tFalse\t2024/3/6\t\t7\t"));
    // The CRLF inside the note becomes a single space, not two.
    EXPECT_EQ(lines[3], QStringLiteral("王五\t-2.25\t\t\t第一行 第二行\t\t"));
}

TEST_F(RecordSetExport, HtmlIsOneCentredBorderedTableWithEscapedValues) {
    const QString html = QString::fromUtf8(exported(ExportFormat::Html, QStringLiteral("list.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_EQ(html.count(QStringLiteral("<table")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("border=\"1\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("align=\"center\"")));
    // One header row plus three data rows, and seven header cells for the seven fields.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);
    EXPECT_EQ(html.count(QStringLiteral("<th>")), 7);
    EXPECT_TRUE(html.contains(QStringLiteral("<th>样本 号</th>")));
    // Markup characters and quotes are escaped, while the tab is kept as it is.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;&amp;&gt; &quot;a&quot;\tb</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<&>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>第一行<br>第二行</td>")));
    // A null cell holds a non-breaking space entity, unlike the empty field of the text export.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>李四</td><td>&nbsp;</td><td>False</td><td>2024/3/6</td>")));
}

TEST_F(RecordSetExport, XmlIsTheRecordSetsPersistenceWithSchemaAndRows) {
    const QByteArray bytes = exported(ExportFormat::Xml, QStringLiteral("list.xml"));
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    ASSERT_TRUE(parsed) << parsed.description();
    const pugi::xml_node root = doc.document_element();
    // The root is xml, declaring the four prefixes s, dt, rs and z that the schema and row
    // elements below use.
    EXPECT_STREQ(root.name(), "xml");
    EXPECT_STREQ(root.attribute("xmlns:s").value(), "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
    EXPECT_STREQ(root.attribute("xmlns:dt").value(), "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    EXPECT_STREQ(root.attribute("xmlns:rs").value(), "urn:schemas-microsoft-com:rowset");
    EXPECT_STREQ(root.attribute("xmlns:z").value(), "#RowsetSchema");

    const pugi::xml_node rowType = root.child("s:Schema").child("s:ElementType");
    ASSERT_TRUE(rowType);
    const struct {
        const char *name, *realName, *type, *maxLength;
    } schema[] = {
        {"姓名", nullptr, "string", "20"},     {"结果", nullptr, "float", "8"},    {"阳性", nullptr, "boolean", "2"},
        {"采样时间", nullptr, "dateTime", "16"}, {"备注", nullptr, "string", "50"}, {"c5", "样本 号", "i8", "8"},
        {"图片", nullptr, "bin.base64", ""},
    };
    // number is raised before the comparison, so rs:number runs from 1 to 7 in field order.
    int number = 0;
    for (const pugi::xml_node attribute : rowType.children("s:AttributeType")) {
        ASSERT_LT(number, 7);
        const auto& expected = schema[number++];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(attribute.attribute("name").value(), expected.name);
        // Only the field whose name is not a valid XML name is written as c5, with its real name
        // kept in rs:name. No other field has rs:name.
        EXPECT_STREQ(attribute.attribute("rs:name").value(), expected.realName ? expected.realName : "");
        EXPECT_EQ(attribute.attribute("rs:number").as_int(), number);
        const pugi::xml_node type = attribute.child("s:datatype");
        EXPECT_STREQ(type.attribute("dt:type").value(), expected.type);
        // maxLength follows the type: 8 for the double and the big integer, 2 for the boolean, 16
        // for the date, the declared size for strings, and none for bytes.
        EXPECT_STREQ(type.attribute("dt:maxLength").value(), expected.maxLength);
    }
    EXPECT_EQ(number, 7);
    // The name field was made non-nullable, so it has no rs:nullable and its datatype says
    // maybenull false.
    EXPECT_FALSE(rowType.find_child_by_attribute("s:AttributeType", "name", "姓名").attribute("rs:nullable"));
    EXPECT_STREQ(rowType.find_child_by_attribute("s:AttributeType", "name", "姓名").child("s:datatype").attribute("rs:maybenull").value(), "false");
    EXPECT_STREQ(rowType.find_child_by_attribute("s:AttributeType", "name", "图片").child("s:datatype").attribute("rs:long").value(), "true");

    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node row : root.child("rs:data").children("z:row")) rows.push_back(row);
    // All three rows are written, even though the caller's view held one.
    ASSERT_EQ(rows.size(), 3u);
    const std::map<std::string, std::string> first = {
        {"姓名", "张三"}, {"结果", "1.5"},      {"阳性", "True"}, {"采样时间", "2024-03-05T08:07:09"},
        {"备注", kMarkup.toStdString()}, {"c5", "123456789012345678"}, {"图片", "AQL/"},
    };
    std::map<std::string, std::string> read;
    // The attributes are read into a map, so the check ignores their order.
    for (const pugi::xml_attribute a : rows[0].attributes()) read[a.name()] = a.value();
    EXPECT_EQ(read, first);
    // Nulls are left out.
    read.clear();
    for (const pugi::xml_attribute a : rows[1].attributes()) read[a.name()] = a.value();
    // Null values are left out. The date-only value is still written with a 00:00:00 time part.
    EXPECT_EQ(read, (std::map<std::string, std::string>{{"姓名", "李四"}, {"阳性", "False"}, {"采样时间", "2024-03-06T00:00:00"}, {"c5", "7"}}));
    EXPECT_EQ(QString::fromUtf8(rows[2].attribute("备注").value()), kTwoLines);  // line breaks survive attribute normalisation
}

TEST_F(RecordSetExport, ExcelWorkbookHoldsTypedCellsInTheGivenFontSize) {
    const QByteArray bytes = exported(ExportFormat::Excel, QStringLiteral("list.xls"), 12);
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));  // a .xls name still gets an xlsx workbook
    // More than 2000 bytes rules out an empty or cut-short package before its parts are read.
    ASSERT_GT(bytes.size(), 2000);
    auto read = readWorkbook(path(QStringLiteral("list.xls")));
    if (!read) GTEST_SKIP() << "unzip is not installed: the workbook's parts are not read";
    auto& cells = *read;

    const struct {
        const char *ref, *type, *text, *numberFormat;
    } cases[] = {
        {"A1", "inlineStr", "姓名", ""},
        {"F1", "inlineStr", "样本 号", ""},
        {"A2", "inlineStr", "张三", ""},
        {"B2", "", "1.5", ""},
        {"C2", "b", "1", ""},
        {"E2", "inlineStr", "<&> \"a\"\tb", ""},
        {"F2", "inlineStr", "123456789012345678", ""},  // past 15 digits: kept exact as text
        {"C3", "b", "0", ""},
        {"D3", "", "45357", "yyyy/m/d"},  // dates as day numbers
        {"F3", "", "7", ""},
        {"B4", "", "-2.25", ""},
        {"E4", "inlineStr", "第一行\n第二行", ""},  // a cell breaks its lines at LF alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        // Each listed cell must be present exactly once.
        ASSERT_EQ(cells.count(c.ref), 1u);
        const SheetCell& cell = cells[c.ref];
        EXPECT_EQ(cell.type, c.type);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.numberFormat, c.numberFormat);
        EXPECT_EQ(cell.fontSize, 12);
        // ref[1] is the row digit. These references have one-letter columns and single-digit rows,
        // so only A1 and F1 count as header cells.
        EXPECT_EQ(cell.bold, c.ref[1] == '1');  // the field names
    }
    // A date with a time gets the date-and-time format, while D3, at midnight, got the date-only
    // format.
    EXPECT_EQ(cells["D2"].numberFormat, "yyyy/m/d h:mm:ss");
    // The value matches the system's own day count to within 1e-9. From day 61 on, the two counts
    // agree, as the next test shows.
    EXPECT_NEAR(std::stod(cells["D2"].text), sampled().days, 1e-9);
    // Nulls and bytes leave the cell out.
    for (const char* empty : {"B3", "E3", "G2", "C4", "D4"}) EXPECT_EQ(cells.count(empty), 0u) << empty;
}

TEST_F(RecordSetExport, ExcelDatesCountAsExcelDoesAndTextFitsACell) {
    // Day numbers the system and Excel share, the days before 1900-03-01
    // Excel counts one higher, and days it cannot show (kept as text).
    const struct {
        double days;
        const char *type, *text, *numberFormat;
    } cases[] = {
        {45356.5, "", "45356.5", "yyyy/m/d h:mm:ss"},
        {61, "", "61", "yyyy/m/d"},
        {60, "", "59", "yyyy/m/d"},
        {2, "", "1", "yyyy/m/d"},
        {0.25, "", "0.25", "h:mm:ss"},  // a time alone
        {1.5, "inlineStr", "1899/12/31 12:00:00", ""},
        {-3, "inlineStr", "1899/12/27", ""},
    };
    std::vector<std::vector<Value>> rows;
    // Each row holds one date and an empty text. Only the first row's text is made long below.
    for (const auto& c : cases) rows.push_back({OleDate{c.days}, QString()});
    rows[0][1] = QString(40000, u'长');  // over Excel's 32767 characters a cell
    const RecordSet records = test::makeRecordSet({field(QStringLiteral("D"), ft::Date), field(QStringLiteral("T"), ft::LongVarWChar)}, rows);
    const QString name = path(QStringLiteral("dates.xlsx"));
    // A NaN font size stands for a size that is not a number.
    const Status status = exportRecordSet(records, name, ExportFormat::Excel, std::nan(""));
    ASSERT_TRUE(status) << status.error().toStdString();
    auto read = readWorkbook(name);
    if (!read) GTEST_SKIP() << "unzip is not installed: the workbook's parts are not read";
    auto& cells = *read;

    // Row 1 holds the field names, so the data starts at row 2.
    int row = 2;
    // Traced through the cases: 61 is written as 61, while 60 and 2 become 59 and 1. 0.25, with no
    // whole days, gets the time-only format. 1.5 and -3 come out as text cells with no number
    // format.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        const SheetCell& cell = cells["A" + std::to_string(row++)];
        EXPECT_EQ(cell.type, c.type);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.numberFormat, c.numberFormat);
        EXPECT_EQ(cell.fontSize, 9);  // a size that is no number gives the default
    }
    // The 40000 characters are cut to exactly 32767. Each one is a single UTF-16 unit, so size
    // counts characters.
    EXPECT_EQ(QString::fromUtf8(cells["B2"].text).size(), 32767);
}

TEST_F(RecordSetExport, NothingToExportFailsWithoutWritingAFile) {
    // noRows has a field but no rows, and noFields has neither, opened empty.
    RecordSet noRows = test::makeRecordSet({field(QStringLiteral("姓名"), ft::VarWChar, 20)}, {});
    RecordSet noFields;
    noFields.open();
    for (const ExportFormat format : {ExportFormat::Text, ExportFormat::Excel, ExportFormat::Html, ExportFormat::Xml}) {
        for (const RecordSet* records : {&noRows, &noFields}) {
            // All eight attempts use the same path, so the final check covers every format and
            // both record sets.
            const Status status = exportRecordSet(*records, path(QStringLiteral("empty.out")), format);
            ASSERT_FALSE(status);
            EXPECT_EQ(status.error(), QStringLiteral("列表没有数据可以导出"));
        }
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty.out"))));
}

TEST_F(RecordSetExport, AnUnwritablePlaceFailsNamingTheFile) {
    const RecordSet records = samples();
    // The missing folder is never created, so every format fails when it opens the target.
    const QString name = path(QStringLiteral("missing/list.txt"));
    for (const ExportFormat format : {ExportFormat::Text, ExportFormat::Excel, ExportFormat::Html, ExportFormat::Xml}) {
        const Status status = exportRecordSet(records, name, format);
        ASSERT_FALSE(status);
        // The message contains the path with native separators, as shown to the user.
        EXPECT_TRUE(status.error().contains(QDir::toNativeSeparators(name))) << status.error().toStdString();
    }
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(RecordSetExport, AFailedExportLeavesTheOldFile) {
    const QString name = path(QStringLiteral("old.xlsx"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // More columns than a worksheet holds: the workbook fails after the target was opened.
    std::vector<FieldInfo> fields;
    // 16385 columns, one past the 16384 that the error message must name.
    for (int i = 0; i < 16385; ++i) fields.push_back(field(QStringLiteral("F%1").arg(i), ft::Integer));
    const RecordSet wide = test::makeRecordSet(fields, {{1}});
    const Status status = exportRecordSet(wide, name, ExportFormat::Excel);
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.error().contains(QStringLiteral("16384"))) << status.error().toStdString();
    // The old bytes are unchanged even though this failure comes after the target was opened.
    EXPECT_EQ(readAll(name), QByteArray("old"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xlsx")});  // no temporary left behind
}

}  // namespace
}  // namespace ky::designer
