/*
 * Writes a record set to a file as tab-separated text, an Excel workbook, an HTML table or rowset
 * XML. exportRecordSet copies the caller's record set and clears the copy's filter. It refuses an
 * empty list, opens a QSaveFile on the target and hands the copy and file to the writer for the
 * chosen format. Each writer walks the copy from moveFirst to isEof, so the copy's cursor is the
 * only shared state they move. A writer's failure cancels the save file and leaves the target as
 * it was; only a full success commits it. The Excel writer builds the workbook in a temporary
 * folder with libxlsxwriter, then copies its bytes into the save file.
 */
#include "report/designer/option/record_set_export.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace ky::designer {

namespace {

// The path is shown with the platform's own separators, so a Windows user sees backslashes in the
// message.
Failure cannotWrite(const QString& fileName, const QString& why) {
    return fail(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), why));
}

// Every format goes through a save file, so a failed export leaves the old
// file (or none) rather than half a new one.
Result<std::unique_ptr<QSaveFile>> openTarget(const QString& fileName) {
    // The QSaveFile writes to a temporary file until commit. If opening fails, the device's error
    // text is returned instead of the file.
    auto file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly)) return cannotWrite(fileName, file->errorString());
    return file;
}

// The target changes only here; a failed commit is reported with the save file's error text.
Status commit(QSaveFile& file) {
    if (!file.commit()) return cannotWrite(file.fileName(), file.errorString());
    return {};
}

// ---- text ------------------------------------------------------------------

// A cell of a tab-separated line: its own tabs and line breaks would split it.
QString textCell(QString text) {
    // CRLF is replaced first so a Windows line break becomes one space rather than two; the loop
    // then spaces out lone CR, LF and tabs, e.g. "a\r\nb\tc" becomes "a b c".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    }
    return text;
}

// Binary values (pictures, documents) have no text form in a table.
QString valueText(const Value& value) { return value.kind() == Value::Kind::Bytes ? QString() : value.toText(); }

Status writeText(RecordSet& rows, QSaveFile& file) {
    // The byte-order mark makes spreadsheet programs and Windows editors read UTF-8.
    file.write("\xEF\xBB\xBF");
    QStringList cells;
    for (int f = 0; f < rows.fieldCount(); ++f) cells << textCell(rows.field(f).name);
    // With every break and tab already spaced out of the cells, each CRLF-ended line is one row
    // with exactly fieldCount tab-joined cells.
    file.write(cells.join(u'\t').toUtf8() + "\r\n");
    // The loop restarts the copy's cursor at the first row; the caller's record set keeps its own
    // position.
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        cells.clear();
        for (int f = 0; f < rows.fieldCount(); ++f) cells << textCell(valueText(rows.valueAt(f)));
        file.write(cells.join(u'\t').toUtf8() + "\r\n");
    }
    return {};
}

// ---- HTML ------------------------------------------------------------------

QString htmlCell(const QString& text) {
    // An empty cell keeps its borders in every browser with a space in it.
    if (text.isEmpty()) return QStringLiteral("&nbsp;");
    // Escaping comes before line breaks become <br>, so the inserted tags are not escaped
    // themselves; CRLF is handled before lone CR and LF so it yields one <br>, not two.
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    html.replace(u'\r', QStringLiteral("<br>"));
    return html;
}

Status writeHtml(RecordSet& rows, QSaveFile& file, const QString& title) {
    // The title is escaped into <title>, and the table collapses its borders so neighbouring cells
    // share one line.
    QString head = QStringLiteral(
                       "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n</head>\n<body>\n"
                       "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\" "
                       "style=\"border-collapse: collapse; margin: 0 auto\">\n<tr>")
                       .arg(title.toHtmlEscaped());
    for (int f = 0; f < rows.fieldCount(); ++f) head += QStringLiteral("<th>") + htmlCell(rows.field(f).name) + QStringLiteral("</th>");
    head += QStringLiteral("</tr>\n");
    // The head and each row are written as soon as they are built, so the whole table is never
    // held as one string.
    file.write(head.toUtf8());
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        QString line = QStringLiteral("<tr>");
        for (int f = 0; f < rows.fieldCount(); ++f)
            line += QStringLiteral("<td>") + htmlCell(valueText(rows.valueAt(f))) + QStringLiteral("</td>");
        line += QStringLiteral("</tr>\n");
        file.write(line.toUtf8());
    }
    file.write("</table>\n</body>\n</html>\n");
    return {};
}

// ---- Excel -----------------------------------------------------------------

Failure workbookFailure(const QString& what, lxw_error error) {
    // lxw_strerror supplies the library's text for the error code; what names the step that
    // failed, such as a field or a row.
    return fail(QStringLiteral("the workbook could not be written (%1): %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// The formats belong to the workbook, so these pointers are valid only until workbook_close or
// lxw_workbook_free.
struct WorkbookFormats {
    lxw_format* header = nullptr;
    lxw_format* cell = nullptr;
    lxw_format* date = nullptr;
    lxw_format* time = nullptr;
    lxw_format* dateTime = nullptr;
};

WorkbookFormats addFormats(lxw_workbook* book, double fontSize) {
    WorkbookFormats formats;
    // A null from workbook_add_format is passed back unchanged; writeExcel checks every pointer
    // before any cell is written.
    const auto add = [&](const char* numberFormat) {
        lxw_format* format = workbook_add_format(book);
        if (!format) return format;
        format_set_font_size(format, fontSize);
        if (numberFormat) format_set_num_format(format, numberFormat);
        return format;
    };
    formats.header = add(nullptr);
    if (formats.header) format_set_bold(formats.header);
    formats.cell = add(nullptr);
    // The order and separators of the system's own date text.
    formats.date = add("yyyy/m/d");
    formats.time = add("h:mm:ss");
    formats.dateTime = add("yyyy/m/d h:mm:ss");
    return formats;
}

// Excel's cell limit; libxlsxwriter refuses longer strings.
constexpr qsizetype kMaxCellText = 32767;

lxw_error writeString(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, QString text, lxw_format* format) {
    // Excel breaks a cell's lines at LF; a CR would stay in the text as a code.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // The limit counts UTF-16 units. If the last kept unit is a high surrogate, its partner would
    // be cut off, so one unit fewer is kept: a pair at indexes 32766 and 32767 leaves 32766 units.
    if (text.size() > kMaxCellText) {
        qsizetype keep = kMaxCellText;
        if (text.at(keep - 1).isHighSurrogate()) --keep;
        text.truncate(keep);
    }
    return worksheet_write_string(sheet, row, col, text.toUtf8().constData(), format);
}

lxw_error writeDate(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Value& value, const WorkbookFormats& formats) {
    const double days = value.get<OleDate>()->days;
    // Excel counts the same days from 1900-03-01 on; before that it has the
    // phantom 1900-02-29, and it has no days before 1900-01-01 (a time alone,
    // day 0, still reads as a time).
    double serial = days;
    // Worked numbers: day 2 becomes serial 1, day 60 becomes 59, and day 61 and later stay as they
    // are. Days in [0,1) keep their fraction and get the time format.
    if (days >= 2 && days < 61) serial = days - 1;
    const QDateTime dateTime = value.get<OleDate>()->toDateTime();
    // Invalid dates, negative days and days in [1,2), which the mapping above gives no serial, are
    // written as the value's own text.
    if (!dateTime.isValid() || days < 0 || (days >= 1 && days < 2)) return writeString(sheet, row, col, value.toText(), formats.cell);
    // Below one day only the clock is shown, an exact midnight shows only the date, and anything
    // else shows both; e.g. 45000.0 gets the date format and 45000.5 the date-and-time one.
    lxw_format* format = days < 1                                  ? formats.time
                         : dateTime.time().msecsSinceStartOfDay() == 0 ? formats.date
                                                                        : formats.dateTime;
    return worksheet_write_number(sheet, row, col, serial, format);
}

lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Value& value, const WorkbookFormats& formats) {
    // Empty, null and binary values write nothing, so the cell stays blank.
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
    case Value::Kind::Bytes:
        return LXW_NO_ERROR;
    case Value::Kind::Bool:
        // Written as a real boolean cell, which the sheet shows as TRUE or FALSE.
        return worksheet_write_boolean(sheet, row, col, *value.get<bool>() ? 1 : 0, formats.cell);
    case Value::Kind::Date:
        return writeDate(sheet, row, col, value, formats);
    case Value::Kind::Text:
        return writeString(sheet, row, col, *value.get<QString>(), formats.cell);
    default:
        break;
    }
    const double number = value.toDouble().value_or(0);
    // Excel keeps 15 digits: longer whole numbers (sample and patient numbers)
    // stay exact as text, and it has no infinities.
    const bool wide = (value.kind() == Value::Kind::Int64 || value.kind() == Value::Kind::Decimal) && std::fabs(number) >= 1e15;
    // E.g. an Int64 1234567890123456 (16 digits) is at least 1e15 and goes out as text, while the
    // same magnitude in a Double kind stays a number, because only Int64 and Decimal are tested.
    if (wide || !std::isfinite(number)) return writeString(sheet, row, col, value.toText(), formats.cell);
    return worksheet_write_number(sheet, row, col, number, formats.cell);
}

Status writeExcel(RecordSet& rows, QSaveFile& file, double fontSize) {
    // Row 0 holds the field names, so the data may use LXW_ROW_MAX - 1 rows; a count equal to
    // LXW_ROW_MAX is already one too many.
    if (rows.recordCount() >= LXW_ROW_MAX)
        return fail(QStringLiteral("a worksheet holds at most %1 rows below the field names; the list has %2")
                        .arg(LXW_ROW_MAX - 1)
                        .arg(rows.recordCount()));
    if (rows.fieldCount() > LXW_COL_MAX)
        return fail(QStringLiteral("a worksheet holds at most %1 columns; the list has %2").arg(LXW_COL_MAX).arg(rows.fieldCount()));
    // Excel's font sizes; a size the caller could not read stays at the default.
    fontSize = std::isnan(fontSize) ? 9 : std::clamp(fontSize, 1.0, 409.0);

    // libxlsxwriter writes to a named file; it is built here and copied into
    // the save file.
    QTemporaryDir work;
    // The folder is removed with everything in it, including the built workbook and the library's
    // spill files, when work leaves scope on any return path.
    if (!work.isValid()) return fail(QStringLiteral("no temporary folder for the workbook: %1").arg(work.errorString()));
    const QString bookPath = work.filePath(QStringLiteral("export.xlsx"));
    // These byte arrays keep the encoded names alive for the whole build, because the library
    // receives them as raw pointers.
    QByteArray bookName = QFile::encodeName(bookPath);
    QByteArray tmpDir = QFile::encodeName(work.path());
    // Rows are written in order, so the sheet need not be held in memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir.data();
    // ZIP64 lets the package grow past the size limits of a plain ZIP archive for very large
    // lists.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(bookName.constData(), &options);
    if (!book) return fail(QStringLiteral("the workbook could not be created"));
    // Every failure before workbook_close goes through abandon so the workbook is freed; after
    // close the book must not be touched again.
    const auto abandon = [book](Failure failure) {
        lxw_workbook_free(book);
        return failure;
    };
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const WorkbookFormats formats = addFormats(book, fontSize);
    if (!sheet || !formats.header || !formats.cell || !formats.date || !formats.time || !formats.dateTime)
        return abandon(fail(QStringLiteral("the workbook could not be created")));

    // Row 0 holds the bold field names. f fits lxw_col_t because fieldCount was already checked
    // against LXW_COL_MAX.
    for (int f = 0; f < rows.fieldCount(); ++f) {
        const auto col = static_cast<lxw_col_t>(f);
        const lxw_error error = writeString(sheet, 0, col, rows.field(f).name, formats.header);
        if (error != LXW_NO_ERROR) return abandon(workbookFailure(QStringLiteral("field name %1").arg(rows.field(f).name), error));
    }
    lxw_row_t row = 1;
    // The sheet row advances together with the cursor, so record n (counting from 1) lands on row
    // n, in the increasing order that constant-memory mode needs.
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext(), ++row) {
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const lxw_error error = writeCell(sheet, row, static_cast<lxw_col_t>(f), rows.valueAt(f), formats);
            if (error != LXW_NO_ERROR)
                return abandon(workbookFailure(QStringLiteral("row %1, field %2").arg(row).arg(rows.field(f).name), error));
        }
    }
    // Closing writes the file and frees the workbook, whatever it returns.
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR) return workbookFailure(QStringLiteral("saving"), error);

    QFile built(bookPath);
    if (!built.open(QIODevice::ReadOnly)) return fail(QStringLiteral("the workbook built cannot be read: %1").arg(built.errorString()));
    QByteArray chunk;
    // The built file is copied in 1 MiB chunks, so a large workbook never has to fit in memory; a
    // short write into the save file stops the copy.
    while (!(chunk = built.read(1 << 20)).isEmpty()) {
        if (file.write(chunk) != chunk.size()) return cannotWrite(file.fileName(), file.errorString());
    }
    // An empty read ends the loop both at the end of the file and on a read error, so the error is
    // checked once afterwards.
    if (built.error() != QFileDevice::NoError) return fail(QStringLiteral("the workbook built cannot be read: %1").arg(built.errorString()));
    return {};
}

// ---- XML -------------------------------------------------------------------

// XML 1.0 carries no control characters but tab and line breaks, and no
// unpaired surrogates; such characters are left out.
QString xmlSafe(const QString& text) {
    // Units from 0x20 up are allowed except U+FFFE and U+FFFF; below 0x20 only tab, LF and CR are
    // allowed. Surrogates are judged separately, as pairs.
    const auto allowed = [](char16_t c) { return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == u'\t' || c == u'\n' || c == u'\r'; };
    // The first pass only checks, so clean text is returned as it is and no copy is built.
    const auto clean = [&] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isSurrogate()) {
                if (!(c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())) return false;
                ++i;
            } else if (!allowed(c.unicode())) {
                return false;
            }
        }
        return true;
    };
    if (clean()) return text;
    QString kept;
    kept.reserve(text.size());
    // The second pass keeps valid surrogate pairs together and drops lone surrogates and
    // disallowed units, e.g. "a\x01b" becomes "ab".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
        } else if (!c.isSurrogate() && allowed(c.unicode())) {
            kept += c;
        }
    }
    return kept;
}

// These are the code point ranges of XML 1.0's name-start characters, with the colon left out.
bool isNameStart(char32_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) ||
           (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Name characters add hyphen, dot, digits, the middle dot and the combining ranges to the start
// characters.
bool isNameChar(char32_t c) {
    return isNameStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

// A name an attribute can carry as it is (no colon: that would be a prefix).
bool isXmlName(const QString& name) {
    // Names holding anything xmlSafe would drop are refused first. The rest are judged by code
    // point, so a character outside the BMP counts once.
    if (name.isEmpty() || xmlSafe(name) != name) return false;
    const QList<uint> points = name.toUcs4();
    if (!isNameStart(points.front())) return false;
    return std::all_of(points.begin() + 1, points.end(), [](uint c) { return isNameChar(c); });
}

// The attribute names of the rows: the field's own name when XML allows it,
// else c0, c1, ... by the field's place (the real name goes in rs:name).
std::vector<QString> attributeNames(const RecordSet& rows) {
    // Valid field names claim themselves in a first pass, so a generated name never takes one a
    // later field uses. E.g. fields "c1" and "1x": "c1" is kept, and "1x", at place 1, becomes
    // "c1_1" because c1 is taken.
    std::vector<QString> names(static_cast<size_t>(rows.fieldCount()));
    std::set<QString> used;
    for (int f = 0; f < rows.fieldCount(); ++f) {
        if (isXmlName(rows.field(f).name)) {
            names[static_cast<size_t>(f)] = rows.field(f).name;
            used.insert(rows.field(f).name);
        }
    }
    for (int f = 0; f < rows.fieldCount(); ++f) {
        QString& name = names[static_cast<size_t>(f)];
        if (!name.isEmpty()) continue;
        name = QStringLiteral("c%1").arg(f);
        // Appends _1, _2, ... until the name is free, then reserves it for the fields after it.
        for (int n = 1; used.contains(name); ++n) name = QStringLiteral("c%1_%2").arg(f).arg(n);
        used.insert(name);
    }
    return names;
}

// How a field type is declared in the schema.
struct XmlDataType {
    const char* type;
    // rs:dbtype, written only when set.
    const char* dbtype = nullptr;
    int maxLength = 0;  // for fixed-size types
    // rs:precision, written only when above 0.
    int precision = 0;
};

// Maps the record set's field type to the schema's dt:type, an optional rs:dbtype, a fixed size
// and a precision; types not listed are declared as plain strings.
XmlDataType xmlDataType(int type) {
    namespace ft = fieldtype;
    switch (type) {
    case ft::TinyInt: return {"i1", nullptr, 1, 3};
    case ft::UnsignedTinyInt: return {"ui1", nullptr, 1, 3};
    case ft::SmallInt: return {"i2", nullptr, 2, 5};
    case ft::UnsignedSmallInt: return {"ui2", nullptr, 2, 5};
    case ft::Integer: return {"int", nullptr, 4, 10};
    case ft::UnsignedInt: return {"ui4", nullptr, 4, 10};
    case ft::BigInt: return {"i8", nullptr, 8, 19};
    case ft::UnsignedBigInt: return {"ui8", nullptr, 8, 20};
    case ft::Single: return {"r4", nullptr, 4, 7};
    case ft::Double: return {"float", nullptr, 8, 15};
    case ft::Currency: return {"number", "currency", 8, 19};
    case ft::Decimal: return {"number", "decimal", 19, 28};
    case ft::Numeric: return {"number", "numeric", 19, 28};
    case ft::Boolean: return {"boolean", nullptr, 2};
    case ft::Date: return {"dateTime", "variantdate", 16};
    case ft::DbDate: return {"date", nullptr, 6};
    case ft::DbTime: return {"time", nullptr, 6};
    case ft::DbTimeStamp: return {"dateTime", "timestamp", 16, 19};
    case ft::Guid: return {"uuid", nullptr, 16};
    case ft::Binary: case ft::VarBinary: case ft::LongVarBinary: return {"bin.base64"};
    case ft::Char: case ft::VarChar: case ft::LongVarChar: return {"string", "str"};
    case ft::BStr: return {"string", "bstr"};
    default: return {"string"};
    }
}

// Declares one field as an s:AttributeType: its attribute name, the real name when it differs, its
// 1-based place and nullability, then an s:datatype child.
void writeSchemaField(QXmlStreamWriter& xml, const FieldInfo& field, const QString& attributeName, int number) {
    namespace ft = fieldtype;
    xml.writeStartElement(QStringLiteral("s:AttributeType"));
    xml.writeAttribute(QStringLiteral("name"), attributeName);
    // Only generated names carry rs:name. The real name passes through xmlSafe because it may hold
    // characters an attribute cannot carry.
    if (attributeName != field.name) xml.writeAttribute(QStringLiteral("rs:name"), xmlSafe(field.name));
    xml.writeAttribute(QStringLiteral("rs:number"), QString::number(number));
    if (field.nullable) xml.writeAttribute(QStringLiteral("rs:nullable"), QStringLiteral("true"));
    xml.writeAttribute(QStringLiteral("rs:writeunknown"), QStringLiteral("true"));

    const XmlDataType data = xmlDataType(field.type);
    xml.writeEmptyElement(QStringLiteral("s:datatype"));
    xml.writeAttribute(QStringLiteral("dt:type"), QString::fromLatin1(data.type));
    if (data.dbtype) xml.writeAttribute(QStringLiteral("rs:dbtype"), QString::fromLatin1(data.dbtype));
    const FieldCategory category = fieldCategory(field.type);
    // Text and binary fields take their length from the field's defined size, other types from
    // xmlDataType. A text or binary field with no positive defined size is marked long and gets no
    // maxLength.
    const bool sized = category == FieldCategory::Text || category == FieldCategory::Binary;
    const bool isLong = sized && (field.definedSize <= 0 || field.type == ft::LongVarChar || field.type == ft::LongVarWChar ||
                                  field.type == ft::LongVarBinary);
    if (sized && field.definedSize > 0)
        xml.writeAttribute(QStringLiteral("dt:maxLength"), QString::number(field.definedSize));
    else if (!sized && data.maxLength > 0)
        xml.writeAttribute(QStringLiteral("dt:maxLength"), QString::number(data.maxLength));
    if (data.precision > 0) xml.writeAttribute(QStringLiteral("rs:precision"), QString::number(data.precision));
    // A type is fixed-length when xmlDataType gives it a size, or when it is Char, WChar or
    // Binary; so Integer is fixed and VarChar is not.
    const bool fixed = data.maxLength > 0 || field.type == ft::Char || field.type == ft::WChar || field.type == ft::Binary;
    if (fixed) xml.writeAttribute(QStringLiteral("rs:fixedlength"), QStringLiteral("true"));
    if (isLong) xml.writeAttribute(QStringLiteral("rs:long"), QStringLiteral("true"));
    // field.nullable drives both rs:nullable on the AttributeType and rs:maybenull here.
    if (!field.nullable) xml.writeAttribute(QStringLiteral("rs:maybenull"), QStringLiteral("false"));
    xml.writeEndElement();
}

// A value as the XML data types write it; nothing for null.
std::optional<QString> xmlValue(const Value& value, int fieldType) {
    // Null and empty values return nothing, so writeXml leaves the attribute off that row.
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return std::nullopt;
    case Value::Kind::Bytes:
        // Binary data goes out as Base64, matching its bin.base64 declaration.
        return QString::fromLatin1(value.get<QByteArray>()->toBase64());
    case Value::Kind::Date: {
        const QDateTime dateTime = value.get<OleDate>()->toDateTime();
        // An invalid date falls back to the value's own text.
        if (!dateTime.isValid()) return value.toText();
        if (fieldType == fieldtype::DbDate) return dateTime.date().toString(Qt::ISODate);
        const QTime time = dateTime.time();
        // Milliseconds appear only when nonzero, e.g. 10:05:00 or 10:05:00.250. A DbDate gets only
        // the ISO date, a DbTime only the clock, and every other type both, joined by T.
        const QString clock = time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
        if (fieldType == fieldtype::DbTime) return clock;
        return dateTime.date().toString(Qt::ISODate) + u'T' + clock;
    }
    default:
        // Other kinds go through toText and xmlSafe, so control characters are dropped.
        return xmlSafe(value.toText());
    }
}

Status writeXml(RecordSet& rows, QSaveFile& file) {
    // QXmlStreamWriter escapes attribute text itself and writes straight into the save file. An
    // indent of -1 means one tab per level.
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartElement(QStringLiteral("xml"));
    // The namespace declarations and element names follow the rowset persistence layout and are
    // written exactly as given.
    xml.writeAttribute(QStringLiteral("xmlns:s"), QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"));
    xml.writeAttribute(QStringLiteral("xmlns:dt"), QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"));
    xml.writeAttribute(QStringLiteral("xmlns:rs"), QStringLiteral("urn:schemas-microsoft-com:rowset"));
    xml.writeAttribute(QStringLiteral("xmlns:z"), QStringLiteral("#RowsetSchema"));

    const std::vector<QString> names = attributeNames(rows);
    xml.writeStartElement(QStringLiteral("s:Schema"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(QStringLiteral("s:ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    // Field numbers in the schema start at 1.
    for (int f = 0; f < rows.fieldCount(); ++f) writeSchemaField(xml, rows.field(f), names[static_cast<size_t>(f)], f + 1);
    xml.writeEmptyElement(QStringLiteral("s:extends"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement();  // s:ElementType
    xml.writeEndElement();  // s:Schema

    xml.writeStartElement(QStringLiteral("rs:data"));
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        // Each row is an empty z:row. Its attributes are added right after writeEmptyElement,
        // before the next element closes it.
        xml.writeEmptyElement(QStringLiteral("z:row"));
        for (int f = 0; f < rows.fieldCount(); ++f) {
            if (auto text = xmlValue(rows.valueAt(f), rows.field(f).type)) xml.writeAttribute(names[static_cast<size_t>(f)], *text);
        }
    }
    xml.writeEndElement();  // rs:data
    xml.writeEndElement();  // xml
    // QXmlStreamWriter reports a device error only through hasError, so one check at the end
    // covers every write.
    if (xml.hasError()) return cannotWrite(file.fileName(), file.errorString());
    return {};
}

}  // namespace

std::optional<ExportFormat> exportFormatOf(const QString& fileName) {
    // Only the last suffix counts, so "a.tar.txt" is Text and a name without a dot gives nothing.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"txt") return ExportFormat::Text;
    if (suffix == u"xlsx" || suffix == u"xls") return ExportFormat::Excel;
    if (suffix == u"htm" || suffix == u"html") return ExportFormat::Html;
    if (suffix == u"xml") return ExportFormat::Xml;
    return std::nullopt;
}

Status exportRecordSet(const RecordSet& records, const QString& fileName, ExportFormat format, double fontSize) {
    // Clearing the filter and moving the cursor act on this copy, and a failed setFilter is
    // returned as it is.
    RecordSet rows = records;
    if (!rows.filter().isEmpty()) {
        if (Status cleared = rows.setFilter(QString()); !cleared) return cleared;
    }
    // This check runs after the filter is cleared, so a list filtered down to no rows is still
    // exported when it has rows at all.
    if (rows.fieldCount() == 0 || rows.recordCount() == 0) return fail(kNothingToExport);

    auto target = openTarget(fileName);
    if (!target) return fail(target.error());
    // target owns the save file; file is only a reference to it and is valid until return.
    QSaveFile& file = *target.value();
    Status written;
    switch (format) {
    case ExportFormat::Text: written = writeText(rows, file); break;
    // A .xls name still gets the current workbook format: the name is the
    // caller's choice, and libxlsxwriter writes no other.
    case ExportFormat::Excel: written = writeExcel(rows, file, fontSize); break;
    // The HTML title is the file name without its folder or last suffix, e.g. "lab.results.html"
    // gives "lab.results".
    case ExportFormat::Html: written = writeHtml(rows, file, QFileInfo(fileName).completeBaseName()); break;
    case ExportFormat::Xml: written = writeXml(rows, file); break;
    }
    if (!written) {
        // cancelWriting discards the temporary, so the target, or its absence, stays as it was.
        file.cancelWriting();
        return written;
    }
    return commit(file);
}

}  // namespace ky::designer
