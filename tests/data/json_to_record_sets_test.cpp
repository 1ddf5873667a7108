/*
 * Drives JsonToRPD_Rst through a parse of JSON-like text and checks the record sets it builds.
 * That text has unquoted member names and single-quoted strings. The checks cover keys,
 * descriptions, link columns, field types and values read back row by row. Most tests go through
 * convert, which calls ParseStringToRPDRs once and then collects the non-empty slots from
 * RPDRecordset in index order. Expected positions in recordSets therefore count only filled slots.
 * Failing input is checked in two ways: as the returned message text, or as a thrown ComError.
 */
#include "report/data/json_to_record_sets.h"

#include "platform/com_error.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace ky {
namespace {

// Result of one parse: the message ParseStringToRPDRs returned and the record sets that were
// filled.
struct Converted {
    QString message;
    std::vector<RpdRecordSetPtr> recordSets;  // the non-empty slots
};

// Takes UTF-16 literals so Chinese text and embedded quotes need no encoding step; a fresh
// converter per call keeps one parse's slots out of the next.
Converted convert(const char16_t* json) {
    JsonToRPD_Rst converter;
    Converted out;
    out.message = converter.ParseStringToRPDRs(QString::fromUtf16(json));
    // A slot that holds nothing is dropped, so an index into recordSets counts only the filled
    // ones.
    for (int i = 0; i < converter.RPDRecordsetCount(); ++i)
        if (auto slot = converter.RPDRecordset(i)) out.recordSets.push_back(slot);
    return out;
}

// Column names in field order, used to see the two generated columns and which members got
// columns.
QStringList fieldNames(const RecordSet& rs) {
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i) names.append(rs.field(i).name);
    return names;
}

// moveFirst restarts the cursor, so reading a second column of the same set sees the same rows; a
// value with no numeric reading shows as -99, which no expected list contains.
std::vector<double> column(RecordSet& rs, QStringView name) {
    std::vector<double> values;
    for (rs.moveFirst(); !rs.isEof(); rs.moveNext()) values.push_back(rs.value(name)->toDouble().value_or(-99));
    return values;
}

// One element with two rows: K becomes the key, D the description, RowID counts 1 and 2, and
// ParentRowID is 1 for both.
TEST(JsonToRecordSets, OneMainRecordSetWithGeneratedRowNumbers) {
    const auto c = convert(u"[{K:'main',P:'',D:'Patient',U:'',L:'',F:'',R:[{Name:'Li',Age:30},{Name:'Wang',Age:41}]}]");
    EXPECT_EQ(c.message, QString());
    ASSERT_EQ(c.recordSets.size(), 1u);
    const auto& main = c.recordSets[0];
    EXPECT_EQ(main->key(), QStringLiteral("main"));
    EXPECT_EQ(main->Description(), QStringLiteral("Patient"));
    EXPECT_TRUE(main->IsMain());
    // Rows of an array link by row numbers, whatever U, L and F say.
    EXPECT_EQ(main->LinkParentKey(), QStringLiteral("RowID"));
    EXPECT_EQ(main->LinkChildKey(), QStringLiteral("ParentRowID"));
    EXPECT_EQ(main->LinkFriendKey(), QStringLiteral("RowID"));
    RecordSet& rs = *main->recordSet();
    // The two generated columns come first, then the members in the order the first row lists
    // them.
    EXPECT_EQ(fieldNames(rs), (QStringList{QStringLiteral("RowID"), QStringLiteral("ParentRowID"), QStringLiteral("Name"),
                                          QStringLiteral("Age")}));
    EXPECT_EQ(rs.field(2).type, fieldtype::VarWChar);
    EXPECT_EQ(rs.field(2).definedSize, 255);
    EXPECT_EQ(rs.field(3).type, fieldtype::Double);
    EXPECT_EQ(column(rs, u"RowID"), (std::vector<double>{1, 2}));
    EXPECT_EQ(column(rs, u"ParentRowID"), (std::vector<double>{1, 1}));
    EXPECT_EQ(column(rs, u"Age"), (std::vector<double>{30, 41}));
}

// Each array member of a row becomes a child keyed parent key, underscore, member name, with its
// description built the same way from D.
TEST(JsonToRecordSets, NestedArraysAndObjectTextsBecomeLinkedChildRecordSets) {
    const auto c = convert(
        u"[{K:'main',D:'Patient',R:[{Name:'Li',Items:[{T:'Hb'},{T:'WBC'}]},{Name:'Wang',Items:[{T:'PLT'}],Note:\"{'a':1}\"}]}]");
    EXPECT_EQ(c.message, QString());
    // main first, then the children in the order they first appear: Items in row 1, Note only in
    // row 2.
    ASSERT_EQ(c.recordSets.size(), 3u);
    EXPECT_EQ(c.recordSets[2]->key(), QStringLiteral("main_Note"));  // the object text, though Note has no column
    const auto& items = c.recordSets[1];
    EXPECT_EQ(items->key(), QStringLiteral("main_Items"));
    EXPECT_EQ(items->ParentRecordsetKey(), QStringLiteral("main"));
    EXPECT_EQ(items->Description(), QStringLiteral("Patient_Items"));
    EXPECT_EQ(items->LinkParentKey(), QStringLiteral("RowID"));
    EXPECT_EQ(items->LinkChildKey(), QStringLiteral("ParentRowID"));
    EXPECT_FALSE(items->IsMain());
    // Hb and WBC come from row 1 and PLT from row 2, so the child repeats its owner's RowID once
    // per child row.
    EXPECT_EQ(column(*items->recordSet(), u"ParentRowID"), (std::vector<double>{1, 1, 2}));  // the owning rows
    // Note, absent from the first row, gets no column.
    EXPECT_EQ(fieldNames(*c.recordSets[0]->recordSet()),
              (QStringList{QStringLiteral("RowID"), QStringLiteral("ParentRowID"), QStringLiteral("Name")}));
}

// A server may number its rows itself: its RowID replaces the generated one,
// and children that come after it link to it (before it, to the generated one).
TEST(JsonToRecordSets, ARowIdMemberReplacesTheNumberChildrenLinkTo) {
    // Row 1's Pre child is read before RowID:70 and links to the generated 1, while its Post child
    // links to 70. Row 2's RowID 2.5 links as 2, and row 3's 3e9 links as 2147483647. Row 3's Post
    // is a single object and still joins the Post set, which gives it three rows.
    const auto c = convert(u"[{K:'m',R:[{Pre:[{T:'a'}],RowID:70,Post:[{T:'b'}]},{RowID:2.5,Post:[{T:'c'}]},"
                           u"{RowID:3e9,Post:{T:'d'}}]}]");
    EXPECT_EQ(c.message, QString());
    ASSERT_EQ(c.recordSets.size(), 3u);
    EXPECT_EQ(column(*c.recordSets[0]->recordSet(), u"RowID"), (std::vector<double>{70, 2.5, 3e9}));
    EXPECT_EQ(column(*c.recordSets[1]->recordSet(), u"ParentRowID"), (std::vector<double>{1}));
    // 2.5 rounds to even; a number beyond 32 bits stops at the largest.
    EXPECT_EQ(column(*c.recordSets[2]->recordSet(), u"ParentRowID"), (std::vector<double>{70, 2, 2147483647}));
}

// R here is a single object, read as one row; Extra gets a column because it is in that row, but
// its object text goes to the child m_Extra.
TEST(JsonToRecordSets, TextReadingAsAnObjectIsAChildNotAValue) {
    const auto c = convert(u"[{K:'m',R:{Name:'Li',Extra:\"{'a':1}\"}}]");
    ASSERT_EQ(c.recordSets.size(), 2u);
    EXPECT_EQ(c.recordSets[1]->key(), QStringLiteral("m_Extra"));
    RecordSet& main = *c.recordSets[0]->recordSet();
    main.moveFirst();
    EXPECT_TRUE(main.value(u"Extra")->isNull());  // the column exists, the value went to the child
}

// Each member's first-row value decides its type and size. A 300-character text becomes
// LongVarWChar instead of VarWChar. A base64: prefix gives binary decoded to bytes, and null falls
// back to long text.
TEST(JsonToRecordSets, ColumnTypesFollowTheFirstRow) {
    const QString longText(300, u'x');
    const QString json = QStringLiteral("[{K:'m',R:[{n:1.5,b:true,t:'short',l:'%1',bin:'base64:aGVsbG8=',nothing:null}]}]").arg(longText);
    JsonToRPD_Rst converter;
    ASSERT_EQ(converter.ParseStringToRPDRs(json), QString());
    RecordSet& rs = *converter.RPDRecordset(0)->recordSet();
    // Expected type and defined size per member, with 0 for the fixed-size kinds.
    const struct {
        const char16_t* name;
        int type;
        int size;
    } expected[] = {{u"n", fieldtype::Double, 0},          {u"b", fieldtype::Boolean, 0},
                    {u"t", fieldtype::VarWChar, 255},      {u"l", fieldtype::LongVarWChar, 536870910},
                    {u"bin", fieldtype::LongVarBinary, 1073741823}, {u"nothing", fieldtype::LongVarWChar, 536870910}};
    for (const auto& e : expected) {
        const int i = rs.fieldIndex(e.name);
        ASSERT_GE(i, 0) << QString::fromUtf16(e.name).toStdString();
        EXPECT_EQ(rs.field(i).type, e.type) << QString::fromUtf16(e.name).toStdString();
        EXPECT_EQ(rs.field(i).definedSize, e.size) << QString::fromUtf16(e.name).toStdString();
    }
    // The decoded bytes and the full 300-character text read back whole from the long kinds.
    rs.moveFirst();
    EXPECT_EQ(rs.value(u"bin").value(), Value(QByteArray("hello")));
    EXPECT_EQ(rs.value(u"l").value(), Value(longText));
}

// Empty text, a top-level object and a lone string each return their own message instead of
// throwing, and the texts are compared exactly.
TEST(JsonToRecordSets, MessagesAndNamesAreExact) {
    EXPECT_EQ(convert(u"").message, QStringLiteral("空字符，无法解析"));
    EXPECT_EQ(convert(u"{K:'m',R:[]}").message,
              QStringLiteral("给定的JSON字符不符合预期格式（必须为数组形式，且由七项组成，并大小写敏感）"));
    EXPECT_EQ(convert(u"'text'").message, QStringLiteral("Invalid JSON"));
    // Member names are case-sensitive: k is not K.
    const auto lower = convert(u"[{k:'m',R:{a:1}}]");
    ASSERT_EQ(lower.recordSets.size(), 1u);
    EXPECT_EQ(lower.recordSets[0]->key(), QString());
    // An element without rows adds nothing.
    EXPECT_TRUE(convert(u"[{K:'m',R:'not rows'}]").recordSets.empty());
}

// Once the first row fixes a column, a later value it cannot take throws ComError instead of
// returning a message. This covers 300 characters into a 255 VarWChar, a number into a Boolean
// column, and a top-level element that is not an object.
TEST(JsonToRecordSets, ValuesTheColumnsCannotTakeFailTheWholeCall) {
    JsonToRPD_Rst converter;
    const QString tooLong = QStringLiteral("[{K:'m',R:[{t:'a'},{t:'%1'}]}]").arg(QString(300, u'x'));
    EXPECT_THROW(converter.ParseStringToRPDRs(tooLong), ComError);
    EXPECT_THROW(converter.ParseStringToRPDRs(QStringLiteral("[{K:'m',R:[{b:true},{b:1}]}]")), ComError);
    EXPECT_THROW(converter.ParseStringToRPDRs(QStringLiteral("[{K:'m',R:[]}, 5]")), ComError);
}

// The rows before the bare word are kept, the element after it is dropped, and the call still
// returns.
TEST(JsonToRecordSets, AnUnknownWordEndsItsArrayInsteadOfHanging) {
    const auto c = convert(u"[{K:'m',R:[{a:1},{a:2}]}, negative, {K:'n',R:{b:1}}]");
    EXPECT_EQ(c.message, QString());  // errors while still returning an array are not reported
    ASSERT_EQ(c.recordSets.size(), 1u);
    EXPECT_EQ(c.recordSets[0]->recordSet()->recordCount(), 2);
    // Text that starts like an array but holds an unknown word parses without a message.
    const auto text = convert(u"[{K:'m',R:{v:'[trueish]'}}]");  // text read as an array: a child with no rows
    EXPECT_EQ(text.message, QString());
}

}  // namespace
}  // namespace ky
